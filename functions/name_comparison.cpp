#include "functions/name_comparison.h"

#include <cstring>
#include <stdexcept>

#include "codepage/characters.h"
#include "common/name_words.h"
#include "platform/platform.h"

namespace inisections {

namespace {

// Per byte, what it stands for in the key of a plain name; -1 for "=", for
// every byte above 0x7F and for any the platform does not fold by its
// table. Null where the platform folds no name by a table.
struct PlainFolds {
  PlainFolds() {
    const int* ascii = AsciiSortKeyFolds();
    if (ascii == nullptr) return;
    lowerCase = true;
    for (int c = 0; c < 0x80; ++c) {
      rows[c] = static_cast<short>(c == '=' ? -1 : ascii[c]);
      const int lower = c >= 'A' && c <= 'Z' ? c + 32 : c;
      if (c != '=' && ascii[c] != lower) lowerCase = false;
    }
    for (int c = 0x80; c < 0x100; ++c) rows[c] = -1;
    usable = true;
  }
  short rows[0x100] = {};
  bool usable = false;
  // Whether the table only makes ASCII capitals small, as it does in every
  // locale but a few (Turkish "I"): a name is then folded a word at a time.
  bool lowerCase = false;
};

// Nonzero when the word holds a byte above 0x7F or an "=", which no plain
// name holds.
std::uint64_t unplainBytes(std::uint64_t word) {
  return (word & words::kHigh) | words::ByteHits(word, '=');
}

const PlainFolds& plainFolds() {
  static const PlainFolds folds;
  return folds;
}

}  // namespace

bool FoldsAsAscii(std::string_view name) {
  if (!plainFolds().lowerCase) return false;
  const std::size_t n = name.size();
  if (n < 8) return unplainBytes(words::LoadTail(name.data(), n)) == 0;
  // The last word overlaps the one before it; a byte looked at twice
  // changes nothing.
  std::uint64_t other = unplainBytes(words::Load(name.data() + n - 8));
  for (std::size_t i = 0; i + 8 < n; i += 8) other |= unplainBytes(words::Load(name.data() + i));
  return other == 0;
}

std::string NameKey(std::string_view name) {
  NameKeys keys;
  keys.Make(name);
  return std::string(keys.Key());
}

// A key's hash leaves out the zero byte that ends every key, so that the key
// of a plain name hashes as the name's words do with their capitals folded.
std::uint32_t NameKeyHash(std::string_view key) {
  if (!key.empty() && key.back() == '\0') key.remove_suffix(1);
  return words::Hash<false>(key.data(), key.size());
}

char* NameKeys::room(std::size_t bytes) {
  if (buffer_.size() < bytes) buffer_.resize(bytes < 64 ? 64 : bytes + bytes / 2);
  return &buffer_[0];
}

bool NameKeys::MakePlain(std::string_view name) {
  const PlainFolds& folds = plainFolds();
  if (!folds.usable || name.empty()) return false;
  const std::size_t n = name.size();
  // The key is the folded name and a zero byte: n + 1 bytes, written here a
  // word at a time, the last one zero-padded.
  char* out = room(n + 8);
  if (folds.lowerCase) {
    std::uint64_t h = words::HashStart(n);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      const std::uint64_t word = words::Load(name.data() + i);
      if (unplainBytes(word) != 0) return false;
      const std::uint64_t folded = words::FoldCapitals(word);
      std::memcpy(out + i, &folded, 8);
      h = words::Mix(h, folded);
    }
    const std::uint64_t word = words::LoadTail(name.data() + i, n - i);
    // The padding's zero bytes are neither high nor "=".
    if (unplainBytes(word) != 0) return false;
    const std::uint64_t folded = words::FoldCapitals(word);
    std::memcpy(out + i, &folded, 8);
    if (i < n) h = words::Mix(h, folded);
    length_ = n + 1;
    hash_ = words::HashFinish(h);
    return true;
  }
  const auto* s = reinterpret_cast<const unsigned char*>(name.data());
  for (std::size_t i = 0; i < n; ++i) {
    const short row = folds.rows[s[i]];
    if (row < 0) return false;
    out[i] = static_cast<char>(row);
  }
  out[n] = '\0';
  length_ = n + 1;
  hash_ = NameKeyHash(Key());
  return true;
}

void NameKeys::Make(std::string_view name) {
  if (MakePlain(name)) return;
  length_ = 0;
  if (!name.empty()) {
    const DWORD flags = LCMAP_SORTKEY | NORM_IGNORECASE;
    const int length = static_cast<int>(name.size());
    // Most names' keys fit a small buffer; only longer ones ask for the size.
    char small[256];
    int made = LCMapStringA(LOCALE_USER_DEFAULT, flags, name.data(), length, small, sizeof small);
    if (made > 0) {
      std::memcpy(room(static_cast<std::size_t>(made)), small, static_cast<std::size_t>(made));
    } else {
      const int needed = LCMapStringA(LOCALE_USER_DEFAULT, flags, name.data(), length, nullptr, 0);
      if (needed <= 0) throw std::runtime_error("no sort key for a name");
      made = LCMapStringA(LOCALE_USER_DEFAULT, flags, name.data(), length,
                          room(static_cast<std::size_t>(needed)), needed);
      if (made != needed) throw std::runtime_error("no sort key for a name");
    }
    length_ = static_cast<std::size_t>(made);
  }
  hash_ = NameKeyHash(Key());
}

std::size_t NamePartLength(std::string_view line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return equals;
  // Lead bytes of double-byte characters are never ASCII: a name part of
  // ASCII bytes alone ends at the first "=".
  bool ascii = true;
  for (std::size_t i = 0; i < equals && ascii; ++i)
    ascii = static_cast<unsigned char>(line[i]) < 0x80;
  if (ascii) return equals;
  const auto* s = reinterpret_cast<const unsigned char*>(line.data());
  for (std::size_t i = 0; i < line.size();) {
    if (s[i] == '=') return i;
    i += codepage::CharacterLength(IsDBCSLeadByte(s[i]) != 0, s + i, line.size() - i);
  }
  return std::string_view::npos;
}

}  // namespace inisections
