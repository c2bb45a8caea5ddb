#include "functions/string_list.h"

using inisections::NamePartLength;

std::string_view TStringList::namePart(std::size_t slot) const {
  const std::string_view line = slots_[slot];
  return line.substr(0, NamePartLength(line));
}

bool TStringList::hasKey(std::size_t slot) {
  other_.Make(namePart(slot));
  return other_.Key() == keys_.Key();
}

void TStringList::Clear() {
  slots_.clear();
  deleted_.clear();
  holes_ = 0;
  index_.Clear();
  indexed_ = false;
  sharedNames_ = false;
}

void TStringList::Add(std::string item) {
  slots_.push_back(std::move(item));
  deleted_.push_back(false);
  if (indexed_) indexLine(slots_.size() - 1);
}

const std::vector<std::string>& TStringList::Lines() {
  pack();
  return slots_;
}

void TStringList::SetValue(std::string_view name, std::string_view value) {
  buildIndex();
  // A name part never holds "=", so a name that does matches no line. A
  // plain name (ASCII, no "=") is its own name part and needs no scan.
  const bool plain = keys_.MakePlain(name);
  const bool matchable = plain || NamePartLength(name) == std::string_view::npos;
  if (!plain && matchable) keys_.Make(name);
  // A line whose name part has the same bytes has the same key.
  const std::size_t found = matchable ? index_.Find(keys_.Hash(),
                                                    [this, name](std::size_t slot) {
                                                      return namePart(slot) == name || hasKey(slot);
                                                    })
                                      : npos;

  if (value.empty()) {
    if (found != npos) forgetLine(found);
    return;
  }
  std::string line;
  line.reserve(name.size() + 1 + value.size());
  line.append(name).push_back('=');
  line.append(value);
  if (found != npos) {
    slots_[found] = std::move(line);
    return;
  }
  // The new line's name part is the name itself, unless a double-byte lead
  // byte at its end takes the "=" as its trail byte.
  const bool namePartIsName = plain || (matchable && NamePartLength(line) == name.size());
  slots_.push_back(std::move(line));
  deleted_.push_back(false);
  if (namePartIsName) {
    // The lookup above found no line of this key.
    index_.InsertAbsent(keys_.Hash(), slots_.size() - 1);
  } else {
    indexLine(slots_.size() - 1);
  }
}

void TStringList::Reserve(std::size_t lines) {
  slots_.reserve(lines);
  deleted_.reserve(lines);
}

void TStringList::pack() {
  if (holes_ == 0) return;
  std::size_t kept = 0;
  for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
    if (deleted_[slot]) continue;
    if (kept != slot) slots_[kept] = std::move(slots_[slot]);
    ++kept;
  }
  slots_.resize(kept);
  deleted_.assign(kept, false);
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
  index_.Reserve(slots_.capacity());
  sharedNames_ = false;
  indexed_ = true;
  for (std::size_t slot = 0; slot < slots_.size(); ++slot)
    if (!deleted_[slot]) indexLine(slot);
}

void TStringList::indexLine(std::size_t slot) {
  const std::string_view line = slots_[slot];
  const std::size_t nameLength = NamePartLength(line);
  if (nameLength == std::string_view::npos) return;
  keys_.Make(line.substr(0, nameLength));
  indexLineByKey(slot);
}

void TStringList::indexLineByKey(std::size_t slot) {
  if (!index_.Insert(keys_.Hash(), slot, [this](std::size_t other) { return hasKey(other); }))
    sharedNames_ = true;
}

// keys_ holds the key of the line's name part: the name that found it.
void TStringList::forgetLine(std::size_t slot) {
  index_.Erase(keys_.Hash(), [this](std::size_t other) { return hasKey(other); });
  deleted_[slot] = true;
  ++holes_;
  if (!sharedNames_) return;
  for (std::size_t later = slot + 1; later < slots_.size(); ++later) {
    if (deleted_[later]) continue;
    const std::string_view other = slots_[later];
    if (NamePartLength(other) != std::string_view::npos && hasKey(later)) {
      indexLineByKey(later);
      return;
    }
  }
}
