#include "functions/name_comparison.h"

#include <cstring>
#include <stdexcept>

#include "platform/platform.h"

namespace inisections {

namespace {

constexpr std::uint64_t kHashBasis = 14695981039346656037ull;
constexpr std::uint64_t kHashPrime = 1099511628211ull;

// FNV-1a over eight bytes at a time, folded to 32 bits: a sort key is made
// of whole bytes, and most are short. MakePlain runs the same steps as it
// folds.
inline std::uint64_t hashWord(std::uint64_t h, std::uint64_t word) {
  h = (h ^ word) * kHashPrime;
  return h ^ (h >> 29);
}
inline std::uint64_t hashByte(std::uint64_t h, unsigned char byte) {
  return (h ^ byte) * kHashPrime;
}
inline std::uint32_t finishHash(std::uint64_t h) {
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

// Per byte, what it stands for in the key of a plain name; -1 for "=", for
// every byte above 0x7F and for any the platform does not fold by its
// table. Null where the platform folds no name by a table.
struct PlainFolds {
  PlainFolds() {
    const int* ascii = AsciiSortKeyFolds();
    if (ascii == nullptr) return;
    for (int c = 0; c < 0x80; ++c) rows[c] = static_cast<short>(c == '=' ? -1 : ascii[c]);
    for (int c = 0x80; c < 0x100; ++c) rows[c] = -1;
    usable = true;
  }
  short rows[0x100] = {};
  bool usable = false;
};

const PlainFolds& plainFolds() {
  static const PlainFolds folds;
  return folds;
}

}  // namespace

std::string NameKey(std::string_view name) {
  NameKeys keys;
  keys.Make(name);
  return std::string(keys.Key());
}

std::uint32_t NameKeyHash(std::string_view key) {
  std::uint64_t h = kHashBasis;
  std::size_t i = 0;
  for (; i + 8 <= key.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, key.data() + i, 8);
    h = hashWord(h, word);
  }
  for (; i < key.size(); ++i) h = hashByte(h, static_cast<unsigned char>(key[i]));
  return finishHash(h);
}

char* NameKeys::room(std::size_t bytes) {
  if (buffer_.size() < bytes) buffer_.resize(bytes < 64 ? 64 : bytes + bytes / 2);
  return &buffer_[0];
}

bool NameKeys::MakePlain(std::string_view name) {
  const PlainFolds& folds = plainFolds();
  if (!folds.usable || name.empty()) return false;
  const std::size_t n = name.size();
  const auto* s = reinterpret_cast<const unsigned char*>(name.data());
  // The key is the folded name and a zero byte: n + 1 bytes.
  char* out = room(n + 1);
  std::uint64_t h = kHashBasis;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    for (std::size_t j = 0; j < 8; ++j) {
      const short row = folds.rows[s[i + j]];
      if (row < 0) return false;
      out[i + j] = static_cast<char>(row);
    }
    std::uint64_t word;
    std::memcpy(&word, out + i, 8);
    h = hashWord(h, word);
  }
  for (std::size_t j = i; j < n; ++j) {
    const short row = folds.rows[s[j]];
    if (row < 0) return false;
    out[j] = static_cast<char>(row);
  }
  out[n] = '\0';
  if (n + 1 - i == 8) {
    std::uint64_t word;
    std::memcpy(&word, out + i, 8);
    h = hashWord(h, word);
  } else {
    for (std::size_t j = i; j <= n; ++j) h = hashByte(h, static_cast<unsigned char>(out[j]));
  }
  length_ = n + 1;
  hash_ = finishHash(h);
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
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c == '=') return i;
    if (IsDBCSLeadByte(c) && i + 1 < line.size()) ++i;
  }
  return std::string_view::npos;
}

}  // namespace inisections
