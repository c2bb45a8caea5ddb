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
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "reader/profile_codepage.h"
#include "reader/reader_limits.h"

namespace inisections::profile {
namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

// Windows counts only these as white space, and only these ASCII ones: not
// 0xA0, not the Unicode spaces of a UTF-8 or UTF-16 file.
bool IsSpaceByte(unsigned char c) { return (c >= 0x09 && c <= 0x0D) || c == 0x1A || c == 0x20; }

// Name matching folds ASCII letters only: 0xC4 and 0xE4 are different names.
unsigned char Fold(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}

std::uint32_t Mix(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

std::uint32_t HashName(const char* name, std::uint32_t length) {
  std::uint32_t h = 2166136261u;
  for (std::uint32_t i = 0; i < length; ++i) {
    h = (h ^ Fold(static_cast<unsigned char>(name[i]))) * 16777619u;
  }
  return h;
}

bool SameName(const char* a, const char* b, std::uint32_t length) {
  for (std::uint32_t i = 0; i < length; ++i) {
    if (Fold(static_cast<unsigned char>(a[i])) != Fold(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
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

struct Section {
  Span name;
  std::uint32_t firstKey = 0;
  std::uint32_t keyCount = 0;
};

// Open addressing over indices into the section or key list.
class SlotTable {
 public:
  void Reserve(std::size_t count) {
    std::size_t capacity = 8;
    while (capacity < count + count / 3 + 1) capacity *= 2;
    slots_.assign(capacity, kNone);
    mask_ = static_cast<std::uint32_t>(capacity - 1);
  }

  // Visits the slots of hash in probe order until visit returns true.
  template <typename Visit>
  std::uint32_t* Probe(std::uint32_t hash, Visit&& visit) {
    if (slots_.empty()) return nullptr;
    for (std::uint32_t i = Mix(hash) & mask_;; i = (i + 1) & mask_) {
      if (slots_[i] == kNone || visit(slots_[i])) return &slots_[i];
    }
  }

  template <typename Visit>
  std::uint32_t Find(std::uint32_t hash, Visit&& visit) const {
    if (slots_.empty()) return kNone;
    for (std::uint32_t i = Mix(hash) & mask_;; i = (i + 1) & mask_) {
      if (slots_[i] == kNone || visit(slots_[i])) return slots_[i];
    }
  }

 private:
  std::vector<std::uint32_t> slots_;
  std::uint32_t mask_ = 0;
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

class ParsedProfile {
 public:
  explicit ParsedProfile(std::string_view bytes);

  const Section* FindSection(Request name) const;
  const Key* FindKey(const Section& section, Request name) const;

  unsigned ListSections(char* buffer, unsigned size) const;
  unsigned ListKeys(const Section& section, const char* def, char* buffer, unsigned size) const;
  unsigned CopyValue(const Key& key, char* buffer, unsigned size) const;
  void SectionPairs(const Section& listed, const Section* values, PairVisitor& visitor) const;

 private:
  bool Exact(std::size_t i) const {
    return inexact_.empty() || !((inexact_[i / 8] >> (i % 8)) & 1u);
  }
  bool Is(std::size_t i, char c) const { return text_[i] == c && Exact(i); }
  bool IsSpace(std::size_t i) const {
    return IsSpaceByte(static_cast<unsigned char>(text_[i])) && Exact(i);
  }
  const char* At(const Span& span) const { return text_.data() + span.begin; }
  bool Matchable(const Span& span) const;
  Span CString(std::size_t begin, std::size_t end) const;

  void Decode(std::string_view bytes);
  void AppendUnit(char16_t unit);
  void Parse();
  void BuildIndex();

  std::string text_;
  std::vector<std::uint8_t> inexact_;  // One bit a character; empty if none.
  std::vector<Section> sections_;
  std::vector<Key> keys_;
  SlotTable sectionIndex_;  // Folded name -> the first section of that name.
  SlotTable keyIndex_;      // (section, folded name) -> its first key.
  // For each key of a section that answers: the key its own name finds
  // there (kNone where the name holds look-alikes), so a section's listing
  // needs no second lookup per key.
  std::vector<std::uint32_t> firstOfName_;
};

namespace {

// Copies a value as Windows does, dropping one pair of enclosing quotes. A
// buffer exactly one short of the quoted text loses the last kept character
// too: Windows trims the quote from what it copied, not from the value.
unsigned CopyEntry(const char* text, std::uint32_t length, bool quotable, char* buffer,
                   unsigned size) {
  std::uint32_t n;
  if (quotable && length >= 2 && (text[0] == '\'' || text[0] == '"') &&
      text[length - 1] == text[0]) {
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

unsigned CopyDefault(const char* def, char* buffer, unsigned size) {
  return CopyEntry(def, static_cast<std::uint32_t>(std::strlen(def)), true, buffer, size);
}

}  // namespace

ParsedProfile::ParsedProfile(std::string_view bytes) {
  if (bytes.size() >= kNone) throw std::bad_alloc();
  Decode(bytes);
  Parse();
  // The key list is kept for the whole call; drop the slack of its growth.
  keys_.shrink_to_fit();
  BuildIndex();
}

void ParsedProfile::AppendUnit(char16_t unit) {
  bool exact = false;
  const unsigned char byte = codepage::ToCp1252(unit, &exact);
  const std::size_t i = text_.size();
  text_.push_back(static_cast<char>(byte));
  if (i / 8 >= inexact_.size()) inexact_.push_back(0);
  if (!exact) inexact_[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
}

void ParsedProfile::Decode(std::string_view bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
    text_.reserve(n - 3);
    inexact_.reserve((n - 3) / 8 + 1);
    codepage::DecodeUtf8(bytes.substr(3), [this](char16_t unit) { AppendUnit(unit); });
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
    // same byte, so an ANSI file is its own answer.
    text_.assign(bytes.data(), n);
  }
}

Span ParsedProfile::CString(std::size_t begin, std::size_t end) const {
  std::size_t stop = begin;
  while (stop < end && !Is(stop, '\0')) ++stop;
  return {static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(stop - begin)};
}

void ParsedProfile::Parse() {
  // Windows files keys met before any header under a section with no name.
  sections_.push_back(Section{});
  bool previousKeyUnnamed = false;
  bool haveKey = false;
  const std::size_t n = text_.size();
  std::size_t next = 0;
  while (next < n) {
    std::size_t begin = next;
    // Any run of CR and LF ends a line, a lone CR included.
    while (next < n && !Is(next, '\n') && !Is(next, '\r')) ++next;
    std::size_t end = next;
    while (next < n && (Is(next, '\n') || Is(next, '\r'))) ++next;
    while (begin < end && IsSpace(begin)) ++begin;
    while (end > begin && IsSpace(end - 1)) --end;
    if (begin == end) continue;

    if (Is(begin, '[')) {
      // The header runs to the last ']' on the line; text after it is lost.
      std::size_t close = end;
      while (close > begin && !Is(close - 1, ']')) --close;
      if (close > begin) {
        std::size_t nameBegin = begin + 1;
        std::size_t nameEnd = close - 1;
        while (nameBegin < nameEnd && IsSpace(nameBegin)) ++nameBegin;
        while (nameEnd > nameBegin && IsSpace(nameEnd - 1)) --nameEnd;
        Section section;
        section.name = CString(nameBegin, nameEnd);
        section.firstKey = static_cast<std::uint32_t>(keys_.size());
        sections_.push_back(section);
        haveKey = false;
        continue;
      }
      // Without a ']' the line is an ordinary key line.
    }

    std::size_t equals = begin;
    while (equals < end && !Is(equals, '=')) ++equals;
    Key key;
    std::size_t nameEnd = end;
    if (equals < end) {
      nameEnd = equals;
      while (nameEnd > begin && IsSpace(nameEnd - 1)) --nameEnd;
      std::size_t valueBegin = equals + 1;
      while (valueBegin < end && IsSpace(valueBegin)) ++valueBegin;
      key.value = CString(valueBegin, end);
      key.hasValue = true;
    }
    key.name = CString(begin, nameEnd);
    // Windows drops an unnamed key that follows another unnamed key.
    if (nameEnd == begin && haveKey && previousKeyUnnamed) continue;
    keys_.push_back(key);
    ++sections_.back().keyCount;
    haveKey = true;
    previousKeyUnnamed = key.name.length == 0;
  }
}

bool ParsedProfile::Matchable(const Span& span) const {
  if (inexact_.empty()) return true;
  for (std::uint32_t i = 0; i < span.length; ++i) {
    if (!Exact(span.begin + i)) return false;
  }
  return true;
}

void ParsedProfile::BuildIndex() {
  sectionIndex_.Reserve(sections_.size());
  std::size_t indexedKeys = 0;
  std::vector<std::uint32_t> answering;
  for (std::uint32_t s = 0; s < sections_.size(); ++s) {
    const Span& name = sections_[s].name;
    if (!Matchable(name)) continue;
    std::uint32_t* slot =
        sectionIndex_.Probe(HashName(At(name), name.length), [&](std::uint32_t other) {
          const Span& o = sections_[other].name;
          return o.length == name.length && SameName(At(o), At(name), name.length);
        });
    if (*slot != kNone) continue;  // A repeated section is never read.
    *slot = s;
    answering.push_back(s);
    indexedKeys += sections_[s].keyCount;
  }
  keyIndex_.Reserve(indexedKeys);
  firstOfName_.assign(keys_.size(), kNone);
  for (std::uint32_t s : answering) {
    const Section& section = sections_[s];
    for (std::uint32_t k = section.firstKey; k < section.firstKey + section.keyCount; ++k) {
      const Span& name = keys_[k].name;
      if (!Matchable(name)) continue;
      std::uint32_t* slot =
          keyIndex_.Probe(KeyHash(s, HashName(At(name), name.length)), [&](std::uint32_t other) {
            const Span& o = keys_[other].name;
            return other >= section.firstKey && other < k && o.length == name.length &&
                   SameName(At(o), At(name), name.length);
          });
      // The first of repeated keys answers.
      if (*slot == kNone) *slot = k;
      firstOfName_[k] = *slot;
    }
  }
}

const Section* ParsedProfile::FindSection(Request name) const {
  const std::uint32_t s =
      sectionIndex_.Find(HashName(name.text, name.length), [&](std::uint32_t other) {
        const Span& o = sections_[other].name;
        return o.length == name.length && SameName(At(o), name.text, name.length);
      });
  return s == kNone ? nullptr : &sections_[s];
}

const Key* ParsedProfile::FindKey(const Section& section, Request name) const {
  const auto s = static_cast<std::uint32_t>(&section - sections_.data());
  const std::uint32_t k =
      keyIndex_.Find(KeyHash(s, HashName(name.text, name.length)), [&](std::uint32_t other) {
        const Span& o = keys_[other].name;
        return other >= section.firstKey && other < section.firstKey + section.keyCount &&
               o.length == name.length && SameName(At(o), name.text, name.length);
      });
  return k == kNone ? nullptr : &keys_[k];
}

// The Windows answer writes the names that fit, each with its NUL, and a
// final NUL; when one does not fit it is cut so that its NUL lands at
// size - 2, the answer is size - 2 and the last byte is left as it was.
unsigned ParsedProfile::ListSections(char* buffer, unsigned size) const {
  unsigned pos = 0;
  unsigned room = size - 1;
  for (const Section& section : sections_) {
    // Windows leaves sections with an empty name out of the list.
    if (section.name.length == 0) continue;
    const std::uint32_t length = section.name.length;
    if (length + 1 >= room) {
      std::memcpy(buffer + pos, At(section.name), room - 1);
      buffer[pos + room - 1] = '\0';
      return size - 2;
    }
    std::memcpy(buffer + pos, At(section.name), length);
    buffer[pos + length] = '\0';
    pos += length + 1;
    room -= length + 1;
  }
  buffer[pos] = '\0';
  return pos;
}

unsigned ParsedProfile::ListKeys(const Section& section, const char* def, char* buffer,
                                 unsigned size) const {
  const Key* first = keys_.data() + section.firstKey;
  const Key* last = first + section.keyCount;
  // Only lines with an '=' are listed, and not those starting with ';'.
  auto listed = [&](const Key& key) {
    return key.hasValue && !(key.name.length > 0 && Is(key.name.begin, ';'));
  };
  const Key* key = first;
  while (key != last && !listed(*key)) ++key;
  // Windows answers the default whenever the list would start with a NUL:
  // nothing to list, a buffer of two bytes or less, or an unnamed first key.
  if (size <= 2 || key == last || key->name.length == 0) {
    return CopyDefault(def, buffer, size);
  }
  unsigned left = size;
  unsigned pos = 0;
  for (; key != last; ++key) {
    if (left <= 2) break;
    if (!listed(*key)) continue;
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
  const Span& value = key.value;
  // Quotes count only as the real characters, not as look-alikes.
  const bool quotable =
      value.length >= 2 && Exact(value.begin) && Exact(value.begin + value.length - 1);
  return CopyEntry(At(value), value.length, quotable, buffer, size);
}

// Names listed from one section as ListKeys lists them; each value as
// CopyValue gives it to a buffer with room to spare, for the key that a value
// request with the listed name finds in the other section (the two differ
// only when a NUL cuts a section name just after a blank).
void ParsedProfile::SectionPairs(const Section& listed, const Section* values,
                                 PairVisitor& visitor) const {
  const Key* first = keys_.data() + listed.firstKey;
  const Key* last = first + listed.keyCount;
  visitor.Expect(listed.keyCount);
  for (const Key* key = first; key != last; ++key) {
    if (!key->hasValue || (key->name.length > 0 && Is(key->name.begin, ';'))) continue;
    if (key->name.length == 0) return;  // the walk of the list stops here
    const char* name = At(key->name);
    // The listed name goes back through a value request, which trims it and
    // may find another key: one whose name is the same up to case, or the
    // real characters of a look-alike.
    const std::uint32_t self = static_cast<std::uint32_t>(key - keys_.data());
    const bool untrimmed = !IsSpaceByte(static_cast<unsigned char>(name[0])) &&
                           !IsSpaceByte(static_cast<unsigned char>(name[key->name.length - 1]));
    const Key* entry = nullptr;
    if (key->name.length > kMaxFoundNameBytes) {
      // Listed, but a value request cannot find it.
    } else if (values == &listed && untrimmed && firstOfName_[self] != kNone) {
      entry = &keys_[firstOfName_[self]];
    } else if (values != nullptr) {
      entry = FindKey(*values, MakeRequest(name, true, key->name.length));
    }
    std::string_view value;
    if (entry != nullptr && entry->hasValue) {
      const Span& v = entry->value;
      value = std::string_view(At(v), v.length);
      if (v.length >= 2 && (value.front() == '\'' || value.front() == '"') &&
          value.back() == value.front() && Exact(v.begin) && Exact(v.begin + v.length - 1)) {
        value = value.substr(1, value.size() - 2);
      }
    }
    visitor.Visit(std::string_view(name, key->name.length), value);
  }
}

std::shared_ptr<const ParsedProfile> ParseProfile(std::string_view bytes) {
  return std::make_shared<const ParsedProfile>(bytes);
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
    const Section* found = profile ? profile->FindSection(MakeRequest(section, false)) : nullptr;
    if (found == nullptr) return CopyDefault(def, buffer, size);
    return profile->ListKeys(*found, def, buffer, size);
  }
  const Section* found =
      profile && Findable(key) ? profile->FindSection(MakeRequest(section, true)) : nullptr;
  const Key* entry = found ? profile->FindKey(*found, MakeRequest(key, true)) : nullptr;
  if (entry != nullptr && entry->hasValue) {
    return profile->CopyValue(*entry, buffer, size);
  }
  // Windows strips trailing blanks (only ' ') from the default of a value
  // request, keeping its first character.
  std::size_t length = std::strlen(def);
  while (length > 1 && def[length - 1] == ' ') --length;
  return CopyEntry(def, static_cast<std::uint32_t>(length), true, buffer, size);
}

void ReadSectionPairs(const ParsedProfile* profile, const char* section, PairVisitor& visitor) {
  if (profile == nullptr || !Findable(section)) return;
  // The key-name request looks the section up untrimmed, a value request
  // trimmed.
  const Section* listed = profile->FindSection(MakeRequest(section, false));
  if (listed == nullptr) return;
  profile->SectionPairs(*listed, profile->FindSection(MakeRequest(section, true)), visitor);
}

}  // namespace inisections::profile
