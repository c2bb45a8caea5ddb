#include "functions/string_list.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/test_points.h"

using inisections::NamePartLength;

namespace {

// The first block holds a small section's lines; later ones grow with the
// list, up to a size where a block's unused end no longer matters.
constexpr std::size_t kFirstBlockBytes = 512;
constexpr std::size_t kLargestBlockBytes = std::size_t{1} << 20;

// Whether two texts share a byte.
bool overlap(std::string_view a, std::string_view b) {
  const std::less<const char*> before;
  return !a.empty() && !b.empty() && before(a.data(), b.data() + b.size()) &&
         before(b.data(), a.data() + a.size());
}

}  // namespace

void TStringList::addBlock(std::size_t bytes) {
  std::unique_ptr<char[]> block(new char[bytes]);
  blocks_.push_back(TBlock{std::move(block), bytes});
  free_ = blocks_.back().bytes.get();
  freeBytes_ = bytes;
  blockBytes_ += bytes;
}

char* TStringList::room(std::size_t bytes) {
  if (bytes > freeBytes_) {
    // Each block half the bytes of those before it, so that the unused end
    // of the last one is at most a third of the whole.
    const std::size_t next = std::clamp(blockBytes_ / 2, kFirstBlockBytes, kLargestBlockBytes);
    addBlock(std::max(bytes, next));
  }
  char* at = free_;
  free_ += bytes;
  freeBytes_ -= bytes;
  return at;
}

std::string_view TStringList::newLine(std::string_view name, std::string_view value, TBytes bytes) {
  const std::size_t length = name.size() + 1 + value.size();
  // The byte between the two views is read only once it is known to lie
  // between them.
  if (bytes == TBytes::Lasting && !value.empty() && value.data() == name.data() + name.size() + 1 &&
      name.data()[name.size()] == '=') {
    return std::string_view(name.data(), length);
  }
  char* at = room(length);
  if (!name.empty()) std::memcpy(at, name.data(), name.size());
  at[name.size()] = '=';
  if (!value.empty()) std::memcpy(at + name.size() + 1, value.data(), value.size());
  return std::string_view(at, length);
}

std::string_view TStringList::namePart(std::size_t slot) const {
  const std::string_view text = lines_[slot];
  return text.substr(0, NamePartLength(text));
}

bool TStringList::owns(std::string_view line) const {
  const std::less_equal<const char*> notAfter;
  for (const TBlock& block : blocks_) {
    const char* begin = block.bytes.get();
    if (notAfter(begin, line.data()) && notAfter(line.data() + line.size(), begin + block.size))
      return true;
  }
  return false;
}

bool TStringList::hasKey(std::size_t slot) {
  other_.Make(namePart(slot));
  return other_.Key() == keys_.Key();
}

void TStringList::Clear() {
  blocks_.clear();
  free_ = nullptr;
  freeBytes_ = 0;
  blockBytes_ = 0;
  lines_.clear();
  deleted_.clear();
  holes_ = 0;
  index_.Clear();
  indexed_ = false;
  sharedNames_ = false;
  pending_ = 0;
}

void TStringList::Add(std::string_view item, TBytes bytes) {
  checkPending();
  if (bytes == TBytes::Lasting) {
    lines_.push_back(item);
  } else {
    char* at = room(item.size());
    if (!item.empty()) std::memcpy(at, item.data(), item.size());
    lines_.emplace_back(at, item.size());
  }
  if (indexed_) indexLine(lines_.size() - 1);
}

std::string_view TStringList::operator[](std::size_t index) {
  pack();
  return lines_[index];
}

const std::vector<std::string_view>& TStringList::Lines() {
  pack();
  return lines_;
}

// checkPending sets lines again through SetValue with no hint, which puts
// no line in the batch: the recursion is one level deep.
// NOLINTNEXTLINE(misc-no-recursion)
void TStringList::SetValue(std::string_view name, std::string_view value, TBytes bytes,
                           std::size_t hint, std::optional<std::uint32_t> foldedHash) {
  buildIndex();
  const bool atEnd = !value.empty() && hint == lines_.size();
  if (atEnd && foldedHash && inisections::NameKeys::KeyIsFolded(name)) {
    appendPending(name, value, bytes, *foldedHash);
    return;
  }
  // A name part never holds "=", so a name that does matches no line. A
  // plain name (ASCII, no "=") is its own name part and needs no scan.
  bool plain = keys_.MakePlain(name);
  if (plain && atEnd) {
    appendPending(name, value, bytes, keys_.Hash());
    return;
  }
  // A line that the hint names and the comparison confirms, where none of
  // the lines not yet looked up has the name's key's hash, is the line a
  // lookup would find whatever those lines meet (it is none of them, as it
  // has that hash): they wait.
  bool confirmed = false;
  if (pending_ != 0) {
    const std::uint32_t* hashes = pendingHashes_;
    confirmed = plain && std::find(hashes, hashes + pending_, keys_.Hash()) == hashes + pending_ &&
                isLineOf(hint, name);
    if (!confirmed) {
      checkPending();
      plain = keys_.MakePlain(name);  // the check made other keys
    }
  }
  const bool matchable = plain || NamePartLength(name) == std::string_view::npos;
  if (!plain && matchable) keys_.Make(name);
  const auto sameName = [this, name](std::size_t slot) {
    // A line whose name part has the same bytes has the same key.
    return namePart(slot) == name || hasKey(slot);
  };
  std::size_t found = npos;
  if (matchable) {
    if (confirmed || isLineOf(hint, name)) {
      found = hint;
    } else {
      if (plain && !value.empty()) {
        // A plain name is its new line's name part: the line's slot is
        // stored in the probe that looks for an equal one.
        const std::size_t slot = lines_.size();
        found = index_.FindOrInsert(keys_.Hash(), slot, sameName);
        if (found == slot) {
          if (hint != slot && hint != npos) inisections::test_points::MergeHintMissed();
          lines_.push_back(newLine(name, value, bytes));
          return;
        }
      } else {
        found = index_.Find(keys_.Hash(), sameName);
      }
      // A hint at the end expects no line of an equal name.
      if (hint != npos && (found != npos || hint != lines_.size()))
        inisections::test_points::MergeHintMissed();
    }
  }

  if (value.empty()) {
    if (found != npos) forgetLine(found);
    return;
  }
  if (found != npos) {
    replaceLine(found, name, value);
    return;
  }
  lines_.push_back(newLine(name, value, bytes));
  // The new line's name part is the name itself, unless a double-byte lead
  // byte at its end takes the "=" as its trail byte.
  if (matchable && NamePartLength(lines_.back()) == name.size()) {
    // The lookup above found no line of this key.
    index_.InsertAbsent(keys_.Hash(), lines_.size() - 1);
  } else {
    indexLine(lines_.size() - 1);
  }
}

// NOLINTNEXTLINE(misc-no-recursion): see SetValue.
void TStringList::appendPending(std::string_view name, std::string_view value, TBytes bytes,
                                std::uint32_t hash) {
  lines_.push_back(newLine(name, value, bytes));
  index_.Prefetch(hash);
  pendingHashes_[pending_] = hash;
  pendingNames_[pending_] = name.size();
  if (++pending_ == kPendingLines) checkPending();
}

// NOLINTNEXTLINE(misc-no-recursion): see SetValue.
void TStringList::checkPending() {
  const std::size_t count = pending_;
  pending_ = 0;
  const std::size_t first = lines_.size() - count;
  std::size_t checked = 0;
  for (; checked < count; ++checked) {
    const std::size_t slot = first + checked;
    const std::string_view name = lines_[slot].substr(0, pendingNames_[checked]);
    const std::size_t found =
        index_.FindOrInsert(pendingHashes_[checked], slot, [this, name](std::size_t other) {
          keys_.Make(name);
          return hasKey(other);
        });
    if (found != slot) break;
  }
  if (checked == count) return;
  // The hint was wrong: the name meets an earlier line. It and the lines
  // after it are set again as they came, each looked up; the bytes of their
  // lines last as long as the list, so the new lines may be views of them.
  inisections::test_points::MergeHintMissed();
  const std::size_t slot = first + checked;
  std::vector<std::string_view> later(lines_.begin() + static_cast<std::ptrdiff_t>(slot),
                                      lines_.end());
  std::vector<std::size_t> names(pendingNames_ + checked, pendingNames_ + count);
  lines_.resize(slot);
  for (std::size_t j = 0; j < later.size(); ++j)
    SetValue(later[j].substr(0, names[j]), later[j].substr(names[j] + 1), TBytes::Lasting);
}

// Where two lines share a name (Add, or a name holding "=", made them), the
// first of them is the one found, which only the index knows.
bool TStringList::isLineOf(std::size_t slot, std::string_view name) {
  if (sharedNames_ || slot >= lines_.size() || deleted(slot)) return false;
  const std::string_view line = lines_[slot];
  const std::size_t length = NamePartLength(line);
  if (length == std::string_view::npos) return false;
  const std::string_view part = line.substr(0, length);
  if (part == name) return true;
  other_.Make(part);
  return other_.Key() == keys_.Key();
}

// The line an equal name found takes the name as now spelled and the value,
// in its place.
void TStringList::replaceLine(std::size_t slot, std::string_view name, std::string_view value) {
  std::string_view& old = lines_[slot];
  const std::size_t length = name.size() + 1 + value.size();
  // A line that fits the old one's bytes takes them, where they are the
  // list's own and neither name nor value is a view of them.
  if (length <= old.size() && !overlap(name, old) && !overlap(value, old) && owns(old)) {
    // The bytes are the list's own, handed out as read-only views.
    char* at = const_cast<char*>(old.data());
    std::memcpy(at, name.data(), name.size());
    at[name.size()] = '=';
    std::memcpy(at + name.size() + 1, value.data(), value.size());
    old = std::string_view(at, length);
  } else {
    old = newLine(name, value);
  }
}

void TStringList::Reserve(std::size_t lines, std::size_t bytes) {
  lines_.reserve(lines);
  if (bytes > freeBytes_) addBlock(bytes);
}

void TStringList::ReleaseIndex() {
  checkPending();
  index_ = inisections::NameIndex();
  indexed_ = false;
}

void TStringList::pack() {
  checkPending();
  if (holes_ == 0) return;
  std::size_t kept = 0;
  for (std::size_t slot = 0; slot < lines_.size(); ++slot) {
    if (deleted(slot)) continue;
    lines_[kept++] = lines_[slot];
  }
  lines_.resize(kept);
  deleted_.clear();
  holes_ = 0;
  if (indexed_) {
    indexed_ = false;
    buildIndex();
  }
}

void TStringList::buildIndex() {
  if (indexed_) return;
  index_.Clear();
  // Sized for the lines reserved, so that filling the list never rehashes.
  index_.Reserve(lines_.capacity());
  sharedNames_ = false;
  indexed_ = true;
  for (std::size_t slot = 0; slot < lines_.size(); ++slot)
    if (!deleted(slot)) indexLine(slot);
}

void TStringList::indexLine(std::size_t slot) {
  const std::string_view text = lines_[slot];
  const std::size_t nameLength = NamePartLength(text);
  if (nameLength == std::string_view::npos) return;
  keys_.Make(text.substr(0, nameLength));
  indexLineByKey(slot);
}

void TStringList::indexLineByKey(std::size_t slot) {
  if (!index_.Insert(keys_.Hash(), slot, [this](std::size_t other) { return hasKey(other); }))
    sharedNames_ = true;
}

// keys_ holds the key of the line's name part: the name that found it.
void TStringList::forgetLine(std::size_t slot) {
  index_.Erase(keys_.Hash(), [this](std::size_t other) { return hasKey(other); });
  if (slot >= deleted_.size()) deleted_.resize(slot + 1, false);
  deleted_[slot] = true;
  ++holes_;
  if (!sharedNames_) return;
  for (std::size_t later = slot + 1; later < lines_.size(); ++later) {
    if (deleted(later)) continue;
    if (NamePartLength(lines_[later]) != std::string_view::npos && hasKey(later)) {
      indexLineByKey(later);
      return;
    }
  }
}
