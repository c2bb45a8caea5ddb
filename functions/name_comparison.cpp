#include "functions/name_comparison.h"

#include <cstring>
#include <stdexcept>

#include "codepage/characters.h"
#include "common/name_words.h"
#include "platform/platform.h"

namespace inisections {

namespace {

int smallLetter(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }
int otherCase(int c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 'a' && c <= 'z') return c - 32;
  return c;
}

// Which names of ASCII bytes are plain, from the platform's rules, built at
// the first name. A byte or a pair that keeps a name from being plain does
// so in either case: a name that differs from a plain one in case alone is
// plain too, and so equal to it. Where no byte folds otherwise and no two
// make a letter, as in most locales, a word's bytes are checked at once;
// elsewhere each byte and the one after it are looked up too. A byte whose
// accent counts even where the plain letters' accents do not (Vietnamese
// "P" and "R") is found a word at a time among the folded bytes, and a name
// that holds one has its accents after its letters.
struct PlainNames {
  PlainNames() {
    rules = AsciiSortKeyRules();
    if (rules == nullptr) return;
    const auto stop = [this](int c, int d) {
      for (int a : {c, otherCase(c)})
        for (int b : {d, otherCase(d)}) stops[a][b / 64] |= std::uint64_t{1} << (b % 64);
    };
    const auto stopAll = [&stop](int c) {
      for (int d = 0; d < 0x80; ++d) stop(c, d);
    };
    for (int c = 0; c < 0x80; ++c) {
      // "=" ends a name part, which the word check sees to.
      if (c != '=' &&
          (rules->folds[c] != smallLetter(c) || rules->accents[c] != rules->accents[otherCase(c)]))
        stopAll(c);
      for (int d = 0; d < 0x80; ++d)
        if ((rules->pairs[c][d / 64] >> (d % 64)) & 1) stop(c, d);
    }
    for (int c = 0; c < 0x80; ++c) {
      // A name of that letter alone has accents in its key.
      char part[3];
      const auto letter = static_cast<unsigned char>(c);
      if (c != smallLetter(c) || rules->writeAccents(part, rules->accents, &letter, 1) == part)
        continue;
      if (accented == kAccentedLetters)
        stopAll(c);
      else
        accentedLetters[accented++] = static_cast<char>(c);
    }
    for (const auto& row : stops) bytewise = bytewise || row[0] != 0 || row[1] != 0;
  }
  // Nonzero when the folded word holds a letter whose accent counts.
  std::uint64_t accentedHits(std::uint64_t folded) const {
    std::uint64_t hits = 0;
    for (int k = 0; k < accented; ++k) hits |= words::ByteHits(folded, accentedLetters[k]);
    return hits;
  }
  // Null where the platform's keys are not folded bytes.
  const AsciiSortKeys* rules = nullptr;
  bool bytewise = false;
  // Row c, bit d of word d / 64: a name where d follows c is not plain;
  // every bit of a byte that folds to another byte than its small letter,
  // or has another accent than in its other case.
  std::uint64_t stops[0x80][2] = {};
  // The small letters whose accent counts, each looked for in every word;
  // past as many as a word is searched for, a locale's other ones stop.
  static constexpr int kAccentedLetters = 4;
  int accented = 0;
  char accentedLetters[kAccentedLetters] = {};
};

const PlainNames& plainNames() {
  static const PlainNames names;
  return names;
}

// Nonzero when the word holds a byte above 0x7F or an "=", which no plain
// name holds.
std::uint64_t unplainBytes(std::uint64_t word) {
  return (word & words::kHigh) | words::ByteHits(word, '=');
}

// Whether a name of n > 0 ASCII bytes, none of them "=", holds a byte that
// folds to another byte than its small letter, or a pair. A name's last
// byte is looked up as if a zero byte followed it: a pair ending in one
// would at worst send the name the general way.
bool holdsStop(const PlainNames& plain, const unsigned char* s, std::size_t n) {
  std::uint64_t hit = plain.stops[s[n - 1]][0];
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const unsigned next = s[i + 1];
    hit |= plain.stops[s[i]][next >> 6] >> (next & 63);
  }
  return (hit & 1) != 0;
}

// Whether a name of n > 0 bytes is plain: ASCII, no "=", no byte that
// folds to another byte than its small letter and no pair.
inline bool plainBytes(const PlainNames& plain, std::string_view name) {
  const std::size_t n = name.size();
  // A name of other bytes, such as a double-byte code page's, is told at
  // its first word.
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8)
    if (unplainBytes(words::Load(name.data() + i)) != 0) return false;
  // The padding's zero bytes are neither high nor "=".
  if (unplainBytes(words::LoadTail(name.data() + i, n - i)) != 0) return false;
  return !(plain.bytewise &&
           holdsStop(plain, reinterpret_cast<const unsigned char*>(name.data()), n));
}

// The platform's lead bytes, asked once: the code page they are of is the
// process's and does not change while it runs.
struct LeadBytes {
  LeadBytes() {
    for (unsigned b = 0x80; b < 0x100; ++b) lead[b] = IsDBCSLeadByte(static_cast<BYTE>(b)) != 0;
  }
  bool lead[0x100] = {};
};

const LeadBytes& leadBytes() {
  static const LeadBytes leads;
  return leads;
}

}  // namespace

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

bool NameKeys::KeyIsFolded(std::string_view name) {
  const PlainNames& plain = plainNames();
  if (plain.rules == nullptr || name.empty() || !plainBytes(plain, name)) return false;
  if (plain.accented == 0) return true;
  const std::size_t n = name.size();
  std::uint64_t accentedHits = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8)
    accentedHits |= plain.accentedHits(words::FoldCapitals(words::Load(name.data() + i)));
  accentedHits |= plain.accentedHits(words::FoldCapitals(words::LoadTail(name.data() + i, n - i)));
  return accentedHits == 0;
}

bool NameKeys::MakePlain(std::string_view name) {
  const PlainNames& plain = plainNames();
  if (plain.rules == nullptr || name.empty() || !plainBytes(plain, name)) return false;
  const std::size_t n = name.size();
  // The key is the folded name and a zero byte: n + 1 bytes, written here a
  // word at a time, the last one zero-padded.
  char* out = room(n + 8);
  std::uint64_t h = words::HashStart(n);
  std::uint64_t accentedHits = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const std::uint64_t folded = words::FoldCapitals(words::Load(name.data() + i));
    std::memcpy(out + i, &folded, 8);
    h = words::Mix(h, folded);
    accentedHits |= plain.accentedHits(folded);
  }
  const std::uint64_t folded = words::FoldCapitals(words::LoadTail(name.data() + i, n - i));
  std::memcpy(out + i, &folded, 8);
  accentedHits |= plain.accentedHits(folded);
  if (accentedHits != 0) {
    // The letters, then room for the accents' part and the zero byte.
    char* key = room(3 * n + 2);
    const auto* s = reinterpret_cast<const unsigned char*>(name.data());
    char* end = plain.rules->writeAccents(key + n, plain.rules->accents, s, n);
    *end = '\0';
    length_ = static_cast<std::size_t>(end + 1 - key);
    hash_ = NameKeyHash(Key());
    return true;
  }
  if (i < n) h = words::Mix(h, folded);
  length_ = n + 1;
  hash_ = words::HashFinish(h);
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
  const LeadBytes& leads = leadBytes();
  const auto* s = reinterpret_cast<const unsigned char*>(line.data());
  for (std::size_t i = 0; i < line.size();) {
    if (s[i] == '=') return i;
    i += codepage::CharacterLength(leads.lead[s[i]], s + i, line.size() - i);
  }
  return std::string_view::npos;
}

}  // namespace inisections
