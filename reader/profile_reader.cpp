// The portable private-profile reader. The rules below are those Wine 8's
// kernel32 follows, each observed there with the same bytes.
//
// The file is turned once into one byte per character, the byte the Windows
// answer would carry (code page 1252). Files read through UTF-8 or UTF-16 can
// hold characters 1252 lacks; those come back as a look-alike or '?', and a
// bit per character remembers that such a byte is not the real character, so
// it never counts as a space, a bracket or an '=' and never matches a name.
#include "reader/profile_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "reader/hash_slots.h"
#include "reader/name_words.h"
#include "reader/profile_codepage.h"
#include "reader/reader_limits.h"

namespace inisections::profile {
namespace {

constexpr std::uint32_t kNone = HashSlots::kNone;

// Windows counts only these as white space, and only these ASCII ones: not
// 0xA0, not the Unicode spaces of a UTF-8 or UTF-16 file.
bool IsSpaceByte(unsigned char c) { return (c >= 0x09 && c <= 0x0D) || c == 0x1A || c == 0x20; }
bool IsBreakByte(char c) { return c == '\n' || c == '\r'; }
// White space inside a line: a line never holds CR or LF.
bool IsBlankByte(char c) { return !IsBreakByte(c) && IsSpaceByte(static_cast<unsigned char>(c)); }

// Name matching folds ASCII letters only: 0xC4 and 0xE4 are different names.
unsigned char Fold(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}

// Equal names up to case hash alike; the table confirms.
std::uint32_t HashName(const char* name, std::uint32_t length) {
  return words::Hash<true>(name, length);
}

bool SameName(const char* a, const char* b, std::uint32_t length) {
  for (std::uint32_t i = 0; i < length; ++i) {
    if (Fold(static_cast<unsigned char>(a[i])) != Fold(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::uint64_t ByteHits(const char* text, char c) { return words::ByteHits(words::Load(text), c); }

// The first place in text[from, to) where hits(word) finds something, or to.
// Whole words only, without a byte loop: a line is some tens of bytes and a
// byte loop at its end was most of the time spent finding line ends. A range
// of eight bytes or more ends with a word that overlaps the words before it;
// its bytes already passed are known to hold nothing, so no false hit comes
// from them.
template <typename Hits>
std::size_t FindFirst(const char* text, std::size_t from, std::size_t to, Hits hits) {
  std::size_t i = from;
  for (; i + 8 <= to; i += 8) {
    const std::uint64_t found = hits(text + i);
    if (found != 0) return i + words::FirstHit(found);
  }
  if (i == to) return to;
  if (to - from >= 8) {
    const std::size_t last = to - 8;
    const std::uint64_t found = hits(text + last) >> (8 * (i - last));
    return found != 0 ? i + words::FirstHit(found) : to;
  }
  return i;  // fewer than eight bytes in all: the caller's byte loop decides
}

// The first CR or LF in text[from, to), or to.
std::size_t FindBreak(const char* text, std::size_t from, std::size_t to) {
  std::size_t i = FindFirst(text, from, to,
                            [](const char* at) { return ByteHits(at, '\n') | ByteHits(at, '\r'); });
  while (i < to && !IsBreakByte(text[i])) ++i;
  return i;
}

// The first c in text[from, to), or to.
std::size_t FindByte(const char* text, std::size_t from, std::size_t to, char c) {
  std::size_t i = FindFirst(text, from, to, [c](const char* at) { return ByteHits(at, c); });
  while (i < to && text[i] != c) ++i;
  return i;
}

// How many c text[from, to) holds, sixteen bytes a step: the compiler's
// vector types take them in one compare where the platform can. A lane
// counts up to 255 matches before the lanes are added up.
std::size_t CountByte(const char* text, std::size_t from, std::size_t to, char c) {
  using Bytes = unsigned char __attribute__((vector_size(16)));
  Bytes wanted;
  for (int k = 0; k < 16; ++k) wanted[k] = static_cast<unsigned char>(c);
  const auto addLanes = [](std::uint64_t lanes) {
    constexpr std::uint64_t kPairs = 0x00FF00FF00FF00FFull;
    return static_cast<std::size_t>(
        (((lanes & kPairs) + ((lanes >> 8) & kPairs)) * 0x0001000100010001ull) >> 48);
  };
  std::size_t count = 0;
  std::size_t i = from;
  while (i + 16 <= to) {
    Bytes lanes = {};
    for (int k = 0; k < 255 && i + 16 <= to; ++k, i += 16) {
      Bytes bytes;
      std::memcpy(&bytes, text + i, 16);
      lanes -= static_cast<Bytes>(bytes == wanted);  // a match is all ones: -1
    }
    std::uint64_t halves[2];
    std::memcpy(halves, &lanes, 16);
    count += addLanes(halves[0]) + addLanes(halves[1]);
  }
  for (; i < to; ++i) count += text[i] == c;
  return count;
}

// Windows drops one pair of enclosing quotes, single or double, from a value
// and from a default.
bool Quoted(const char* text, std::uint32_t length) {
  return length >= 2 && (text[0] == '\'' || text[0] == '"') && text[length - 1] == text[0];
}

// A piece of the decoded text, already cut at its first NUL: Windows keeps
// names and values as C strings.
struct Span {
  std::uint32_t begin = 0;
  std::uint32_t length = 0;
};

struct Key {
  Span name;
  Span value;
  bool hasValue = false;  // The line had an '='.
};

// A section's lines run from bodyBegin to bodyEnd; its keys are parsed
// from them only when a request needs them. A names request keeps one of
// these for every header, so it holds no more.
struct Section {
  Span name;
  std::uint32_t bodyBegin = 0;
  std::uint32_t bodyEnd = kNone;  // kNone until the next header is found
};

// The keys of a section that a request has parsed: keys_[first, first +
// count). A call parses one or two sections.
struct SectionKeys {
  std::uint32_t section = 0;
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  bool indexed = false;
};

std::uint32_t KeyHash(std::uint32_t section, std::uint32_t nameHash) {
  return nameHash ^ (section * 0x9E3779B9u);
}

// A request's name: the caller's C string, trimmed for value requests.
struct Request {
  const char* text;
  std::uint32_t length;
};

// Windows finds no section or key by a name this long; where it answers for
// another name instead, we answer as for a name that no file holds.
bool Findable(const char* name) { return std::strlen(name) <= kMaxFoundNameBytes; }

Request MakeRequest(const char* name, bool trim, std::size_t length = std::string_view::npos) {
  std::size_t begin = 0;
  std::size_t end = length == std::string_view::npos ? std::strlen(name) : length;
  if (trim) {
    while (begin < end && IsSpaceByte(static_cast<unsigned char>(name[begin]))) ++begin;
    while (end > begin && IsSpaceByte(static_cast<unsigned char>(name[end - 1]))) --end;
  }
  return {name + begin, static_cast<std::uint32_t>(end - begin)};
}

}  // namespace

// The decoded text is kept whole; sections are found, and a section's keys
// parsed and indexed, only as far as the requests so far have needed. So a
// profile is filled in by its requests and is not for use by two threads at
// once (each call of the library has its own).
class ParsedProfile {
 public:
  explicit ParsedProfile(std::string bytes);

  // Indices into the sections found so far; kNone when there is none.
  std::uint32_t FindSection(Request name) const;
  const Key* FindKey(std::uint32_t section, Request name) const;

  unsigned ListSections(char* buffer, unsigned size) const;
  unsigned ListKeys(std::uint32_t section, const char* def, char* buffer, unsigned size) const;
  unsigned CopyValue(const Key& key, char* buffer, unsigned size) const;
  void SectionPairs(std::uint32_t listed, std::uint32_t values, PairVisitor& visitor) const;
  void SectionNames(NameVisitor& visitor) const;

 private:
  template <bool kAllExact>
  bool Exact(std::size_t i) const {
    return kAllExact || inexact_.empty() || !((inexact_[i / 8] >> (i % 8)) & 1u);
  }
  template <bool kAllExact = false>
  bool Is(std::size_t i, char c) const {
    return text_[i] == c && Exact<kAllExact>(i);
  }
  template <bool kAllExact = false>
  bool IsSpace(std::size_t i) const {
    return IsSpaceByte(static_cast<unsigned char>(text_[i])) && Exact<kAllExact>(i);
  }
  template <bool kAllExact>
  bool IsBreak(std::size_t i) const {
    return IsBreakByte(text_[i]) && Exact<kAllExact>(i);
  }
  const char* At(const Span& span) const { return text_.data() + span.begin; }
  bool Matchable(const Span& span) const;
  bool QuotedValue(const Span& value) const;
  bool Listed(const Key& key) const;
  Span CString(std::size_t begin, std::size_t end) const;

  void Decode(std::string bytes);
  void AppendUnit(char16_t unit);

  bool ScanHeader() const;
  template <bool kAllExact>
  bool ScanHeaderIn() const;
  template <bool kAllExact>
  bool TakeHeader(std::size_t lineBegin, std::size_t begin, std::size_t end) const;
  void FindBodyEnd(std::uint32_t section) const;
  std::size_t ParseKeys(std::uint32_t section) const;
  // The next key of text[next, n), past blank lines; next moves past its
  // line. bare: nothing stood before its '='. False when none is left.
  template <bool kAllExact>
  bool NextKey(std::size_t& next, std::size_t n, bool holdsNul, Key& key, bool& bare) const;
  template <typename Cut>
  bool NextExactKey(std::size_t& next, std::size_t n, const Cut& cut, Key& key, bool& bare) const;
  template <bool kAllExact>
  void ParseKeysIn(const Section& section, bool holdsNul, SectionKeys& keys) const;
  std::size_t LinesIn(const Section& section) const;
  bool HoldsNul(const Section& section) const;
  bool StreamPairs(std::uint32_t section, PairVisitor& visitor) const;
  SectionKeys IndexKeys(std::uint32_t section) const;

  std::string text_;
  std::vector<std::uint8_t> inexact_;  // One bit a character; empty if none.
  // Filled in by the requests, in file order: the sections found so far and
  // where the search for the next header goes on.
  mutable std::vector<Section> sections_;
  mutable std::size_t scanFrom_ = 0;
  mutable bool scanned_ = false;
  mutable std::vector<SectionKeys> parsed_;
  mutable std::vector<Key> keys_;  // Of the parsed sections.
  mutable HashSlots keyIndex_;     // (section, folded name) -> its first key.
  // For each key of an indexed section: the key its own name finds there
  // (kNone where the name holds look-alikes), so a section's listing needs
  // no second lookup per key.
  mutable std::vector<std::uint32_t> firstOfName_;
};

namespace {

// Copies a value or a default as Windows does, dropping one pair of
// enclosing quotes when quoted. A buffer exactly one short of the quoted text
// loses the last kept character too: Windows trims the quote from what it
// copied, not from the value.
unsigned CopyEntry(const char* text, std::uint32_t length, bool quoted, char* buffer,
                   unsigned size) {
  std::uint32_t n;
  if (quoted) {
    ++text;
    --length;
    n = std::min<std::uint32_t>(length, size - 1);
    if (size >= length && n > 0) --n;
  } else {
    n = std::min<std::uint32_t>(length, size - 1);
  }
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
  return n;
}

unsigned CopyDefault(const char* def, std::size_t length, char* buffer, unsigned size) {
  const auto n = static_cast<std::uint32_t>(length);
  return CopyEntry(def, n, Quoted(def, n), buffer, size);
}

}  // namespace

ParsedProfile::ParsedProfile(std::string bytes) {
  if (bytes.size() >= kNone) throw std::bad_alloc();
  Decode(std::move(bytes));
  // Windows files keys met before any header under a section with no name.
  sections_.push_back(Section{});
}

void ParsedProfile::AppendUnit(char16_t unit) {
  bool exact = false;
  const unsigned char byte = codepage::ToCp1252(unit, &exact);
  const std::size_t i = text_.size();
  text_.push_back(static_cast<char>(byte));
  if (i / 8 >= inexact_.size()) inexact_.push_back(0);
  if (!exact) inexact_[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
}

void ParsedProfile::Decode(std::string bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
    text_.reserve(n - 3);
    inexact_.reserve((n - 3) / 8 + 1);
    codepage::DecodeUtf8(std::string_view(bytes).substr(3),
                         [this](char16_t unit) { AppendUnit(unit); });
  } else if (n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) {
    const bool little = b[0] == 0xFF;
    text_.reserve(n / 2);
    inexact_.reserve(n / 16 + 1);
    std::size_t i = 2;
    for (; i + 1 < n; i += 2) {
      AppendUnit(little ? static_cast<char16_t>(b[i] | (b[i + 1] << 8))
                        : static_cast<char16_t>((b[i] << 8) | b[i + 1]));
    }
    // Windows reads a dangling last byte together with whatever follows it in
    // memory; we take it as a character 1252 lacks, which reads back as '?'.
    if (i < n) AppendUnit(0xFFFF);
  } else {
    // Code page 1252 gives every byte a character and takes it back to the
    // same byte, so an ANSI file is its own answer: the bytes are kept as
    // they were read, not copied.
    text_ = std::move(bytes);
  }
}

Span ParsedProfile::CString(std::size_t begin, std::size_t end) const {
  std::size_t stop = begin;
  if (inexact_.empty()) {
    stop = FindByte(text_.data(), begin, end, '\0');
  } else {
    while (stop < end && !Is(stop, '\0')) ++stop;
  }
  return {static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(stop - begin)};
}

// A trimmed line [begin, end) that starts with '[' is a header when it holds
// a ']': the name runs to the last one, and text after it is lost. Without a
// ']' the line is an ordinary key line.
template <bool kAllExact>
bool ParsedProfile::TakeHeader(std::size_t lineBegin, std::size_t begin, std::size_t end) const {
  std::size_t close = end;
  while (close > begin && !Is<kAllExact>(close - 1, ']')) --close;
  if (close <= begin) return false;
  std::size_t nameBegin = begin + 1;
  std::size_t nameEnd = close - 1;
  while (nameBegin < nameEnd && IsSpace<kAllExact>(nameBegin)) ++nameBegin;
  while (nameEnd > nameBegin && IsSpace<kAllExact>(nameEnd - 1)) --nameEnd;
  sections_.back().bodyEnd = static_cast<std::uint32_t>(lineBegin);
  const Span name = CString(nameBegin, nameEnd);
  // Written where it is kept, as a key is.
  Section& section = sections_.emplace_back();
  section.name = name;
  section.bodyBegin = static_cast<std::uint32_t>(end);
  return true;
}

template <bool kAllExact>
bool ParsedProfile::ScanHeaderIn() const {
  const std::size_t n = text_.size();
  const char* const text = text_.data();
  std::size_t next = scanFrom_;
  if (kAllExact) {
    // Only a line whose first non-blank character is '[' can be a header,
    // so the search goes from '[' to '[' and looks at those lines alone.
    while (next < n) {
      const void* hit = std::memchr(text + next, '[', n - next);
      if (hit == nullptr) break;
      const auto bracket = static_cast<std::size_t>(static_cast<const char*>(hit) - text);
      std::size_t lineBegin = bracket;
      while (lineBegin > 0 && IsBlankByte(text[lineBegin - 1])) --lineBegin;
      if (lineBegin > 0 && !IsBreakByte(text[lineBegin - 1])) {
        next = bracket + 1;  // inside a line
        continue;
      }
      const std::size_t lineEnd = FindBreak(text, bracket, n);
      std::size_t end = lineEnd;
      while (end > bracket && IsSpaceByte(static_cast<unsigned char>(text[end - 1]))) --end;
      next = lineEnd;
      if (TakeHeader<true>(lineBegin, bracket, end)) {
        scanFrom_ = next;
        return true;
      }
    }
  } else {
    while (next < n) {
      const std::size_t lineBegin = next;
      while (next < n && !IsBreak<false>(next)) ++next;
      const std::size_t lineEnd = next;
      while (next < n && IsBreak<false>(next)) ++next;
      std::size_t begin = lineBegin;
      std::size_t end = lineEnd;
      while (begin < end && IsSpace(begin)) ++begin;
      while (end > begin && IsSpace(end - 1)) --end;
      if (begin < end && Is(begin, '[') && TakeHeader<false>(lineBegin, begin, end)) {
        scanFrom_ = lineEnd;
        return true;
      }
    }
  }
  scanFrom_ = n;
  scanned_ = true;
  sections_.back().bodyEnd = static_cast<std::uint32_t>(n);
  return false;
}

// Finds the next header, if any is left, and adds its section.
bool ParsedProfile::ScanHeader() const {
  if (scanned_) return false;
  return inexact_.empty() ? ScanHeaderIn<true>() : ScanHeaderIn<false>();
}

void ParsedProfile::FindBodyEnd(std::uint32_t section) const {
  while (sections_[section].bodyEnd == kNone) ScanHeader();
}

// The lines of a section, as a list's size: one more than its LFs, which
// is at least the lines but in files whose lines end in lone CRs.
std::size_t ParsedProfile::LinesIn(const Section& section) const {
  return 1 + CountByte(text_.data(), section.bodyBegin, section.bodyEnd, '\n');
}

bool ParsedProfile::HoldsNul(const Section& section) const {
  return std::memchr(text_.data() + section.bodyBegin, '\0', section.bodyEnd - section.bodyBegin) !=
         nullptr;
}

// NextKey among real characters. Line ends and blanks before a key are one
// run to pass: a blank line is passed as a whole anyway. One scan then finds
// the first '=' or line end, and only a line with an '=' is scanned on.
template <typename Cut>
bool ParsedProfile::NextExactKey(std::size_t& next, std::size_t n, const Cut& cut, Key& key,
                                 bool& bare) const {
  const char* const text = text_.data();
  std::size_t begin = next;
  while (begin < n && IsSpaceByte(static_cast<unsigned char>(text[begin]))) ++begin;
  if (begin == n) {
    next = n;
    return false;
  }
  const std::size_t stop = FindFirst(text, begin, n, [](const char* at) {
    const std::uint64_t word = words::Load(at);
    return words::ByteHits(word, '=') | words::ByteHits(word, '\n') | words::ByteHits(word, '\r');
  });
  std::size_t equals = stop;
  while (equals < n && text[equals] != '=' && !IsBreakByte(text[equals])) ++equals;
  const bool hasValue = equals < n && text[equals] == '=';
  std::size_t end = hasValue ? FindBreak(text, equals + 1, n) : equals;
  next = end;
  while (end > begin && IsSpaceByte(static_cast<unsigned char>(text[end - 1]))) --end;
  Span value;
  std::size_t nameEnd = end;
  if (hasValue) {
    nameEnd = equals;
    while (nameEnd > begin && IsSpaceByte(static_cast<unsigned char>(text[nameEnd - 1]))) --nameEnd;
    std::size_t valueBegin = equals + 1;
    while (valueBegin < end && IsSpaceByte(static_cast<unsigned char>(text[valueBegin])))
      ++valueBegin;
    value = cut(valueBegin, end);
  }
  key.name = cut(begin, nameEnd);
  key.value = value;
  key.hasValue = hasValue;
  bare = nameEnd == begin;
  return true;
}

template <bool kAllExact>
bool ParsedProfile::NextKey(std::size_t& next, std::size_t n, bool holdsNul, Key& key,
                            bool& bare) const {
  // Names and values end at a NUL; without one in the section they are
  // their lines' pieces, not scanned again.
  const auto cut = [this, holdsNul](std::size_t begin, std::size_t end) {
    return holdsNul
               ? CString(begin, end)
               : Span{static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end - begin)};
  };
  if (kAllExact) return NextExactKey(next, n, cut, key, bare);
  // Any character may be a look-alike here: each is asked whether it is real.
  while (next < n) {
    std::size_t begin = next;
    // Any run of CR and LF ends a line, a lone CR included.
    while (next < n && !IsBreak<false>(next)) ++next;
    std::size_t end = next;
    while (next < n && IsBreak<false>(next)) ++next;
    while (begin < end && IsSpace(begin)) ++begin;
    while (end > begin && IsSpace(end - 1)) --end;
    if (begin == end) continue;

    std::size_t equals = begin;
    while (equals < end && !Is(equals, '=')) ++equals;
    Span value;
    bool hasValue = false;
    std::size_t nameEnd = end;
    if (equals < end) {
      nameEnd = equals;
      while (nameEnd > begin && IsSpace(nameEnd - 1)) --nameEnd;
      std::size_t valueBegin = equals + 1;
      while (valueBegin < end && IsSpace(valueBegin)) ++valueBegin;
      value = cut(valueBegin, end);
      hasValue = true;
    }
    // Written field by field where it is kept: a key put together on the
    // stack and copied in wide loads waited for its narrow stores each line.
    key.name = cut(begin, nameEnd);
    key.value = value;
    key.hasValue = hasValue;
    bare = nameEnd == begin;
    return true;
  }
  return false;
}

template <bool kAllExact>
void ParsedProfile::ParseKeysIn(const Section& section, bool holdsNul, SectionKeys& keys) const {
  keys.first = static_cast<std::uint32_t>(keys_.size());
  bool previousKeyUnnamed = false;
  bool haveKey = false;
  std::size_t next = section.bodyBegin;
  for (;;) {
    Key& key = keys_.emplace_back();
    bool bare = false;
    if (!NextKey<kAllExact>(next, section.bodyEnd, holdsNul, key, bare)) {
      keys_.pop_back();
      return;
    }
    // Windows drops an unnamed key that follows another unnamed key.
    if (bare && haveKey && previousKeyUnnamed) {
      keys_.pop_back();
      continue;
    }
    ++keys.count;
    haveKey = true;
    previousKeyUnnamed = key.name.length == 0;
  }
}

// The place in parsed_ of section s, parsed here if it was not yet.
std::size_t ParsedProfile::ParseKeys(std::uint32_t s) const {
  for (std::size_t r = 0; r < parsed_.size(); ++r) {
    if (parsed_[r].section == s) return r;
  }
  FindBodyEnd(s);
  const Section& section = sections_[s];
  SectionKeys keys;
  keys.section = s;
  // One more than the lines, so that the search past the last key does not
  // grow the list.
  keys_.reserve(keys_.size() + LinesIn(section) + 1);
  const bool holdsNul = HoldsNul(section);
  if (inexact_.empty()) {
    ParseKeysIn<true>(section, holdsNul, keys);
  } else {
    ParseKeysIn<false>(section, holdsNul, keys);
  }
  // The keys are kept while the call builds its list: drop the slack of
  // their growth.
  if (keys_.capacity() - keys_.size() > keys_.size() / 8) keys_.shrink_to_fit();
  parsed_.push_back(keys);
  return parsed_.size() - 1;
}

bool ParsedProfile::Matchable(const Span& span) const {
  if (inexact_.empty()) return true;
  for (std::uint32_t i = 0; i < span.length; ++i) {
    if (!Exact<false>(span.begin + i)) return false;
  }
  return true;
}

// Quotes count only as the real characters, not as look-alikes.
bool ParsedProfile::QuotedValue(const Span& value) const {
  return Quoted(At(value), value.length) && Exact<false>(value.begin) &&
         Exact<false>(value.begin + value.length - 1);
}

// The key-name request lists only lines with an '=', and not those starting
// with ';'.
bool ParsedProfile::Listed(const Key& key) const {
  return key.hasValue && !(key.name.length > 0 && Is(key.name.begin, ';'));
}

SectionKeys ParsedProfile::IndexKeys(std::uint32_t s) const {
  SectionKeys& keys = parsed_[ParseKeys(s)];
  if (keys.indexed) return keys;
  const std::uint32_t first = keys.first;
  const std::uint32_t last = first + keys.count;
  keyIndex_.Reserve(last);
  if (firstOfName_.size() < keys_.size()) firstOfName_.resize(keys_.size(), kNone);
  // Hashes are made a few keys ahead of their inserts, and each one's entry
  // fetched meanwhile: in a large section nearly every insert misses the cache.
  constexpr std::uint32_t kAhead = 8;
  std::uint32_t ahead[kAhead];
  auto hashOf = [&](std::uint32_t k) {
    const Span& name = keys_[k].name;
    const std::uint32_t hash = KeyHash(s, HashName(At(name), name.length));
    keyIndex_.Prefetch(hash);
    return hash;
  };
  for (std::uint32_t k = first; k < last && k < first + kAhead; ++k) ahead[k % kAhead] = hashOf(k);
  for (std::uint32_t k = first; k < last; ++k) {
    const std::uint32_t hash = ahead[k % kAhead];
    if (k + kAhead < last) ahead[k % kAhead] = hashOf(k + kAhead);
    const Span& name = keys_[k].name;
    if (!Matchable(name)) continue;
    // The first of repeated keys answers.
    firstOfName_[k] = keyIndex_.Insert(hash, k, [&](std::uint32_t other) {
      const Span& o = keys_[other].name;
      return other >= first && other < last && o.length == name.length &&
             SameName(At(o), At(name), name.length);
    });
  }
  keys.indexed = true;
  return keys;
}

// Sections are few next to keys, and a call looks one or two up: a walk in
// file order, finding headers as it goes, finds the first of a name.
std::uint32_t ParsedProfile::FindSection(Request name) const {
  for (std::uint32_t s = 0;; ++s) {
    if (s == sections_.size() && !ScanHeader()) return kNone;
    const Span& o = sections_[s].name;
    if (o.length == name.length && SameName(At(o), name.text, name.length) && Matchable(o)) {
      return s;
    }
  }
}

const Key* ParsedProfile::FindKey(std::uint32_t s, Request name) const {
  const SectionKeys keys = IndexKeys(s);
  const std::uint32_t k =
      keyIndex_.Find(KeyHash(s, HashName(name.text, name.length)), [&](std::uint32_t other) {
        const Span& o = keys_[other].name;
        return other >= keys.first && other < keys.first + keys.count && o.length == name.length &&
               SameName(At(o), name.text, name.length);
      });
  return k == kNone ? nullptr : &keys_[k];
}

// The Windows answer writes the names that fit, each with its NUL, and a
// final NUL; when one does not fit it is cut so that its NUL lands at
// size - 2, the answer is size - 2 and the last byte is left as it was.
unsigned ParsedProfile::ListSections(char* buffer, unsigned size) const {
  unsigned pos = 0;
  unsigned room = size - 1;
  for (std::uint32_t s = 0; s < sections_.size() || ScanHeader(); ++s) {
    const Span& name = sections_[s].name;
    // Windows leaves sections with an empty name out of the list.
    if (name.length == 0) continue;
    const std::uint32_t length = name.length;
    if (length + 1 >= room) {
      std::memcpy(buffer + pos, At(name), room - 1);
      buffer[pos + room - 1] = '\0';
      return size - 2;
    }
    std::memcpy(buffer + pos, At(name), length);
    buffer[pos + length] = '\0';
    pos += length + 1;
    room -= length + 1;
  }
  buffer[pos] = '\0';
  return pos;
}

unsigned ParsedProfile::ListKeys(std::uint32_t s, const char* def, char* buffer,
                                 unsigned size) const {
  const SectionKeys& keys = parsed_[ParseKeys(s)];
  const Key* first = keys_.data() + keys.first;
  const Key* last = first + keys.count;
  const Key* key = first;
  while (key != last && !Listed(*key)) ++key;
  // Windows answers the default whenever the list would start with a NUL:
  // nothing to list, a buffer of two bytes or less, or an unnamed first key.
  if (size <= 2 || key == last || key->name.length == 0) {
    return CopyDefault(def, std::strlen(def), buffer, size);
  }
  unsigned left = size;
  unsigned pos = 0;
  for (; key != last; ++key) {
    if (left <= 2) break;
    if (!Listed(*key)) continue;
    const std::uint32_t n = std::min<std::uint32_t>(key->name.length, left - 2);
    std::memcpy(buffer + pos, At(key->name), n);
    buffer[pos + n] = '\0';
    pos += n + 1;
    left -= n + 1;
    if (left < 2) return size - 2;  // Cut short, as for the section list.
  }
  buffer[pos] = '\0';
  return pos;
}

unsigned ParsedProfile::CopyValue(const Key& key, char* buffer, unsigned size) const {
  return CopyEntry(At(key.value), key.value.length, QuotedValue(key.value), buffer, size);
}

// The names ListSections lists, all of them.
void ParsedProfile::SectionNames(NameVisitor& visitor) const {
  // Every header first: the list's size is known before it is made.
  while (ScanHeader()) {
  }
  std::size_t count = 0;
  std::size_t bytes = 0;
  for (const Section& section : sections_) {
    if (section.name.length == 0) continue;
    ++count;
    bytes += section.name.length;
  }
  visitor.Expect(count, bytes);
  for (const Section& section : sections_) {
    if (section.name.length == 0) continue;
    visitor.Visit(std::string_view(At(section.name), section.name.length));
  }
}

// SectionPairs in one pass over the lines, with no list of keys and a table
// of first keys that lives for the pass alone, where that gives the same: the value request with a
// listed name finds its key in the listed section itself, among characters that are all real and
// names that no NUL cuts. Such a name is its key's whole trimmed name, so the key it finds is the
// first of its name, at or before it. A key is known by where its name starts; reading its line
// again from there gives the same key, which only a repeated name (or a hash that collides) needs.
// False, with nothing visited, where the general way has to answer.
bool ParsedProfile::StreamPairs(std::uint32_t s, PairVisitor& visitor) const {
  if (!inexact_.empty()) return false;
  for (const SectionKeys& keys : parsed_) {
    if (keys.section == s) return false;  // parsed already: its keys answer
  }
  FindBodyEnd(s);
  const Section section = sections_[s];
  if (HoldsNul(section)) return false;
  const std::size_t lines = LinesIn(section);
  // A pair is no longer than its line, but where a repeated name takes a
  // longer value.
  visitor.Expect(lines, section.bodyEnd - section.bodyBegin);
  HashSlots firsts;
  firsts.Reserve(lines);
  const auto keyAt = [this, &section](std::uint32_t nameBegin) {
    std::size_t next = nameBegin;
    Key key;
    bool bare = false;
    NextKey<true>(next, section.bodyEnd, false, key, bare);
    return key;
  };
  std::size_t next = section.bodyBegin;
  Key key;
  bool bare = false;
  while (NextKey<true>(next, section.bodyEnd, false, key, bare)) {
    const Span& name = key.name;
    const bool listed = Listed(key);
    if (listed && name.length == 0) return true;  // the walk of the list stops here
    // No request finds a name this long, nor one that starts with ';', which
    // the list leaves out.
    if (name.length > kMaxFoundNameBytes) {
      if (listed) visitor.Visit(std::string_view(At(name), name.length), std::string_view(), false);
      continue;
    }
    if (!listed && name.length > 0 && Is<true>(name.begin, ';')) continue;
    const std::uint32_t first =
        firsts.Insert(HashName(At(name), name.length), name.begin, [&](std::uint32_t other) {
          const Span o = keyAt(other).name;
          return o.length == name.length && SameName(At(o), At(name), name.length);
        });
    if (!listed) continue;
    const bool firstOfName = first == name.begin;
    const Key entry = firstOfName ? key : keyAt(first);
    std::string_view value;
    if (entry.hasValue) {
      value = std::string_view(At(entry.value), entry.value.length);
      if (Quoted(value.data(), entry.value.length)) value = value.substr(1, value.size() - 2);
    }
    visitor.Visit(std::string_view(At(name), name.length), value, firstOfName);
  }
  return true;
}

// Names listed from one section as ListKeys lists them; each value as
// CopyValue gives it to a buffer with room to spare, for the key that a value
// request with the listed name finds in the other section (the two differ
// only when a NUL cuts a section name just after a blank).
void ParsedProfile::SectionPairs(std::uint32_t listed, std::uint32_t values,
                                 PairVisitor& visitor) const {
  if (values == listed && StreamPairs(listed, visitor)) return;
  // Both sections are parsed before any key is taken by address.
  const SectionKeys keys = IndexKeys(listed);
  if (values != kNone) IndexKeys(values);
  const Key* first = keys_.data() + keys.first;
  const Key* last = first + keys.count;
  visitor.Expect(keys.count, sections_[listed].bodyEnd - sections_[listed].bodyBegin);
  for (const Key* key = first; key != last; ++key) {
    if (!Listed(*key)) continue;
    if (key->name.length == 0) return;  // the walk of the list stops here
    const char* name = At(key->name);
    // The listed name goes back through a value request, which trims it and
    // may find another key: one whose name is the same up to case, or the
    // real characters of a look-alike.
    const auto self = static_cast<std::uint32_t>(key - keys_.data());
    const bool untrimmed = !IsSpaceByte(static_cast<unsigned char>(name[0])) &&
                           !IsSpaceByte(static_cast<unsigned char>(name[key->name.length - 1]));
    const Key* entry = nullptr;
    if (key->name.length > kMaxFoundNameBytes) {
      // Listed, but a value request cannot find it.
    } else if (values == listed && untrimmed && firstOfName_[self] != kNone) {
      entry = &keys_[firstOfName_[self]];
    } else if (values != kNone) {
      entry = FindKey(values, MakeRequest(name, true, key->name.length));
    }
    std::string_view value;
    if (entry != nullptr && entry->hasValue) {
      const Span& v = entry->value;
      value = std::string_view(At(v), v.length);
      if (QuotedValue(v)) value = value.substr(1, value.size() - 2);
    }
    visitor.Visit(std::string_view(name, key->name.length), value, false);
  }
}

std::shared_ptr<const ParsedProfile> ParseProfile(std::string bytes) {
  return std::make_shared<const ParsedProfile>(std::move(bytes));
}

unsigned ReadProfileString(const ParsedProfile* profile, const char* section, const char* key,
                           const char* def, char* buffer, unsigned size) {
  if (buffer == nullptr || size == 0) return 0;
  if (def == nullptr) def = "";
  // A file that could not be opened reads as a file without sections.
  if (section == nullptr) {
    if (size == 1 || profile == nullptr) {
      buffer[0] = '\0';
      return 0;
    }
    return profile->ListSections(buffer, size);
  }
  if (!Findable(section)) profile = nullptr;
  if (key == nullptr) {
    // The list looks the section name up untrimmed, unlike a value.
    const std::uint32_t found = profile ? profile->FindSection(MakeRequest(section, false)) : kNone;
    if (found == kNone) return CopyDefault(def, std::strlen(def), buffer, size);
    return profile->ListKeys(found, def, buffer, size);
  }
  const std::uint32_t found =
      profile && Findable(key) ? profile->FindSection(MakeRequest(section, true)) : kNone;
  const Key* entry = found != kNone ? profile->FindKey(found, MakeRequest(key, true)) : nullptr;
  if (entry != nullptr && entry->hasValue) {
    return profile->CopyValue(*entry, buffer, size);
  }
  // Windows strips trailing blanks (only ' ') from the default of a value
  // request, keeping its first character.
  std::size_t length = std::strlen(def);
  while (length > 1 && def[length - 1] == ' ') --length;
  return CopyDefault(def, length, buffer, size);
}

void ReadSectionNames(const ParsedProfile* profile, NameVisitor& visitor) {
  // A file that could not be opened lists no names.
  if (profile == nullptr) return;
  profile->SectionNames(visitor);
}

void ReadSectionPairs(const ParsedProfile* profile, const char* section, PairVisitor& visitor) {
  if (profile == nullptr || !Findable(section)) return;
  // The key-name request looks the section up untrimmed, a value request
  // trimmed.
  const std::uint32_t listed = profile->FindSection(MakeRequest(section, false));
  if (listed == kNone) return;
  profile->SectionPairs(listed, profile->FindSection(MakeRequest(section, true)), visitor);
}

}  // namespace inisections::profile
