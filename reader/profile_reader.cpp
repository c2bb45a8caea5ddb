// The portable private-profile reader: the sections, the keys, the index
// and the requests. What the text means is in profile_rules.h, where things
// are in it line_scan.h finds; this file only keeps what was found and
// answers from it.
//
// The file is turned once into one byte per character (profile_text.h), then
// parsed only as far as the requests need: the headers up to a section, and
// a section's lines when a request asks about it.
#include "reader/profile_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "codepage/characters.h"
#include "codepage/code_page.h"
#include "common/hash_slots.h"
#include "common/tag_slots.h"
#include "reader/line_scan.h"
#include "reader/profile_rules.h"

namespace inisections::profile {
namespace {

constexpr std::uint32_t kNone = HashSlots::kNone;

using rules::Key;
using rules::Request;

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

std::uint32_t keyHash(std::uint32_t section, std::uint32_t nameHash) {
  return nameHash ^ (section * 0x9E3779B9u);
}

std::string_view viewOf(const Text& text, const Span& span) {
  return std::string_view(text.at(span), span.length);
}

unsigned copyDefault(const char* def, std::size_t length, char* buffer, unsigned size) {
  const auto n = static_cast<std::uint32_t>(length);
  return rules::copyEntry(def, n, rules::quoted(def, n), buffer, size);
}

}  // namespace

// A profile is filled in by its requests and is not for use by two threads
// at once (each call of the library has its own).
class ParsedProfile {
 public:
  ParsedProfile(std::string bytes, unsigned codePage);
  ParsedProfile(FileBytes bytes, unsigned codePage);

  // Indices into the sections found so far; kNone when there is none.
  std::uint32_t findSection(Request name) const;
  const Key* findKey(std::uint32_t section, Request name) const;

  unsigned listSections(char* buffer, unsigned size) const;
  unsigned listKeys(std::uint32_t section, const char* def, char* buffer, unsigned size) const;
  unsigned copyValue(const Key& key, char* buffer, unsigned size) const;
  void sectionPairs(std::uint32_t listed, std::uint32_t values, PairVisitor& visitor) const;
  void sectionNames(NameVisitor& visitor) const;

  // A request's name or default as Windows reads it, through the code page
  // and back, into storage; nullptr stays nullptr. Only a double-byte code
  // page changes anything, and only bytes that are no whole character.
  const char* asRead(const char* text, std::string& storage) const;

 private:
  class OnePass;
  class Indexed;

  Text text() const {
    return Text{data_, size_, inexact_.empty() ? nullptr : inexact_.data(),
                trail_.empty() ? nullptr : trail_.data(), leads_};
  }

  // False where the bytes are their own text, which the caller then keeps;
  // else the text is made in text_.
  bool decode(std::string_view bytes, unsigned codePage);
  void start();
  void appendUnit(const codepage::CodePage& page, char16_t unit);

  bool scanHeader() const;
  void findBodyEnd(std::uint32_t section) const;
  // The next key of text[next, to), past blank lines; next moves past its
  // line. False when none is left.
  bool nextKey(std::size_t& next, std::size_t to, bool mayHoldNul, Key& key) const;
  std::size_t parseKeys(std::uint32_t section) const;
  std::size_t linesIn(const Section& section) const;
  bool holdsNul(const Section& section) const;
  SectionKeys indexKeys(std::uint32_t section) const;
  bool streamPairs(std::uint32_t section, PairVisitor& visitor) const;
  template <typename Keys>
  void listPairs(Keys& keys, PairVisitor& visitor) const;

  // The text: the bytes handed over where they are their own answer (kept
  // in text_ or file_), else text_ made from them.
  std::string text_;
  FileBytes file_;
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  // One bit a character, set where it is a look-alike; empty when every
  // character is real, which the plain finders and the one-pass listing need.
  std::vector<std::uint8_t> inexact_;
  // One bit a byte, set where it is the second of a two-byte character;
  // empty, and leads_ nullptr, in a text without two-byte characters.
  std::vector<std::uint8_t> trail_;
  const bool* leads_ = nullptr;
  bool anyInexact_ = false;
  // The code page, where it has two-byte characters.
  const codepage::CodePage* doubleByte_ = nullptr;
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

ParsedProfile::ParsedProfile(std::string bytes, unsigned codePage) {
  if (bytes.size() >= kNone) throw std::bad_alloc();
  if (!decode(bytes, codePage)) text_ = std::move(bytes);
  start();
}

ParsedProfile::ParsedProfile(FileBytes bytes, unsigned codePage) {
  if (bytes.size >= kNone) throw std::bad_alloc();
  if (!decode(std::string_view(bytes.data.get(), bytes.size), codePage)) {
    file_ = std::move(bytes);
    data_ = file_.data.get();
    size_ = file_.size;
  }
  start();
}

void ParsedProfile::start() {
  if (file_.data == nullptr) {
    data_ = text_.data();
    size_ = text_.size();
  }
  sections_.push_back(Section{});  // the keys before the first header
}

namespace {
void setBit(std::vector<std::uint8_t>& bits, std::size_t i) {
  if (i / 8 >= bits.size()) bits.resize(i / 8 + 1, 0);
  bits[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
}

// The end of the run of bytes from b[i] on that the code page keeps as they
// are; ASCII ones, where it keeps them all, eight at a time.
std::size_t keptRun(const codepage::CodePage& page, const unsigned char* b, std::size_t i,
                    std::size_t n) {
  if (page.keepsAscii) {
    for (std::uint64_t word; i + 8 <= n; i += 8) {
      std::memcpy(&word, b + i, 8);
      if ((word & 0x8080808080808080ull) != 0) break;
    }
  }
  while (i < n && page.keeps[b[i]]) ++i;
  return i;
}
}  // namespace

// A unit as WideCharToMultiByte writes it in the code page.
void ParsedProfile::appendUnit(const codepage::CodePage& page, char16_t unit) {
  const unsigned bytes = codepage::Encode(page, unit);
  const std::size_t i = text_.size();
  if (bytes > 0xFF) {
    text_.push_back(static_cast<char>(bytes >> 8));
    text_.push_back(static_cast<char>(bytes & 0xFF));
    setBit(inexact_, i + 1);
    setBit(trail_, i + 1);
    leads_ = page.lead;
    anyInexact_ = true;
  } else {
    text_.push_back(static_cast<char>(bytes));
  }
  if (!codepage::EncodesExactly(page, unit)) {
    setBit(inexact_, i);
    anyInexact_ = true;
  }
}

// Windows reads an ANSI file into UTF-16 in the ANSI code page and writes
// what it answers back in it; a UTF-8 or UTF-16 file only the second way. A
// code page we hold no table of reads as 1252.
bool ParsedProfile::decode(std::string_view bytes, unsigned codePage) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  const bool utf8 = n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF;
  const bool utf16 = n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF));
  if (!codepage::Holds(codePage)) codePage = 1252;
  if (!utf8 && !utf16 && codepage::KeepsBytes(codePage)) {
    // Every byte is a character that comes back as itself, so an ANSI file
    // is its own answer: the bytes are kept as they were read, not copied.
    return false;
  }
  const codepage::CodePage& page = *codepage::Find(codePage);
  if (!page.pairs.empty()) doubleByte_ = &page;
  auto unit = [&](char16_t u) { appendUnit(page, u); };
  if (utf8) {
    text_.reserve(n - 3);
    inexact_.reserve((n - 3) / 8 + 1);
    codepage::DecodeUtf8(bytes.substr(3), unit);
  } else if (utf16) {
    const bool little = b[0] == 0xFF;
    text_.reserve(n / 2);
    inexact_.reserve(n / 16 + 1);
    std::size_t i = 2;
    for (; i + 1 < n; i += 2) {
      unit(little ? static_cast<char16_t>(b[i] | (b[i + 1] << 8))
                  : static_cast<char16_t>((b[i] << 8) | b[i + 1]));
    }
    // Windows reads a dangling last byte together with whatever follows it in
    // memory; we take it as a character the code page lacks.
    if (i < n) unit(0xFFFF);
  } else {
    // Where every byte is a character that comes back as itself, the file
    // is its own answer, as in a code page that keeps every byte.
    std::size_t kept = keptRun(page, b, 0, n);
    if (kept == n) return false;
    // A lead byte at the end of the file is a character alone.
    text_.reserve(n);
    text_.assign(bytes.data(), kept);
    // The text is at most as long as the file: its marks fit from the start.
    inexact_.assign(n / 8 + 1, 0);
    trail_.assign(n / 8 + 1, 0);
    for (std::size_t i = kept; i < n;) {
      // The bytes that come back as they are, single ones and pairs, are
      // copied in runs; each kept pair's trail byte is marked as
      // appendUnit marks it.
      const std::size_t from = i;
      const std::size_t shift = text_.size() - from;
      bool pairs = false;
      while (i < n) {
        if (page.keeps[b[i]]) {
          i = keptRun(page, b, i, n);
        } else if (doubleByte_ != nullptr && i + 1 < n &&
                   codepage::KeepsPair(page, b[i], b[i + 1])) {
          const std::size_t t = shift + i + 1;
          const auto bit = static_cast<std::uint8_t>(1u << (t % 8));
          inexact_[t / 8] |= bit;
          trail_[t / 8] |= bit;
          pairs = true;
          i += 2;
        } else {
          break;
        }
      }
      if (pairs) {
        leads_ = page.lead;
        anyInexact_ = true;
      }
      text_.append(bytes.data() + from, i - from);
      if (i == n) break;
      const codepage::Character c = codepage::NextCharacter(page, b + i, n - i);
      unit(c.unit);
      i += c.length;
    }
  }
  // A decoded file of real characters only reads as plain text.
  if (!anyInexact_) std::vector<std::uint8_t>().swap(inexact_);
  if (leads_ == nullptr) std::vector<std::uint8_t>().swap(trail_);
  if (!inexact_.empty()) inexact_.resize(text_.size() / 8 + 1, 0);
  if (!trail_.empty()) trail_.resize(text_.size() / 8 + 1, 0);
  return true;
}

// A lone lead byte at the end of a request's string is lost: it is read
// with the NUL after it.
const char* ParsedProfile::asRead(const char* text, std::string& storage) const {
  if (text == nullptr || doubleByte_ == nullptr) return text;
  const codepage::CodePage& page = *doubleByte_;
  const auto* b = reinterpret_cast<const unsigned char*>(text);
  const std::size_t n = std::strlen(text);
  storage.clear();
  for (std::size_t i = 0; i < n;) {
    const codepage::Character c = codepage::NextCharacter(page, b + i, n - i);
    if (c.kind == codepage::Character::kCutLead) break;
    i += c.length;
    const unsigned bytes = codepage::Encode(page, c.unit);
    if (bytes > 0xFF) storage.push_back(static_cast<char>(bytes >> 8));
    storage.push_back(static_cast<char>(bytes & 0xFF));
  }
  return storage.c_str();
}

// Finds the next header, if any is left, and adds its section.
bool ParsedProfile::scanHeader() const {
  if (scanned_) return false;
  const Text t = text();
  scan::BracketLineBounds line;
  rules::Header header;
  auto findNul = [&t](std::size_t from, std::size_t to) { return scan::findNul(t, from, to); };
  while (t.plain() ? scan::nextBracketLinePlain(t, scanFrom_, line)
                   : scan::nextBracketLineDecoded(t, scanFrom_, line)) {
    if (!rules::headerOfLine(t, line.bracket, line.end, findNul, header)) continue;
    sections_.back().bodyEnd = static_cast<std::uint32_t>(line.lineBegin);
    Section& section = sections_.emplace_back();
    section.name = header.name;
    section.bodyBegin = static_cast<std::uint32_t>(header.bodyBegin);
    return true;
  }
  scanned_ = true;
  sections_.back().bodyEnd = static_cast<std::uint32_t>(t.size);
  return false;
}

void ParsedProfile::findBodyEnd(std::uint32_t section) const {
  while (sections_[section].bodyEnd == kNone) scanHeader();
}

// The lines of a section, as room to make: one more than its LFs, which
// is at least the lines but in files whose lines end in lone CRs.
std::size_t ParsedProfile::linesIn(const Section& section) const {
  return 1 + scan::countByte(data_, section.bodyBegin, section.bodyEnd, '\n');
}

bool ParsedProfile::holdsNul(const Section& section) const {
  return scan::findNul(text(), section.bodyBegin, section.bodyEnd) < section.bodyEnd;
}

bool ParsedProfile::nextKey(std::size_t& next, std::size_t to, bool mayHoldNul, Key& key) const {
  const Text t = text();
  scan::KeyLineBounds line;
  if (!(t.plain() ? scan::nextKeyLinePlain(t, next, to, line)
                  : scan::nextKeyLineDecoded(t, next, to, line))) {
    return false;
  }
  auto findNul = [&t, mayHoldNul](std::size_t from, std::size_t to) {
    return mayHoldNul ? scan::findNul(t, from, to) : to;
  };
  key = rules::keyOfLine(t, line.begin, line.equals, line.end, findNul);
  return true;
}

// The place in parsed_ of section s, parsed here if it was not yet.
std::size_t ParsedProfile::parseKeys(std::uint32_t s) const {
  for (std::size_t r = 0; r < parsed_.size(); ++r) {
    if (parsed_[r].section == s) return r;
  }
  findBodyEnd(s);
  const Section& section = sections_[s];
  SectionKeys keys;
  keys.section = s;
  keys.first = static_cast<std::uint32_t>(keys_.size());
  // One more than the lines, so that the search past the last key does not
  // grow the list.
  keys_.reserve(keys_.size() + linesIn(section) + 1);
  const bool mayHoldNul = holdsNul(section);
  bool previousUnnamed = false;
  std::size_t next = section.bodyBegin;
  for (;;) {
    Key& key = keys_.emplace_back();
    if (!nextKey(next, section.bodyEnd, mayHoldNul, key)) {
      keys_.pop_back();
      break;
    }
    if (rules::dropsKey(key, previousUnnamed)) {
      keys_.pop_back();
      continue;
    }
    ++keys.count;
    previousUnnamed = key.name.length == 0;
  }
  // The keys are kept while the call builds its list: drop the slack of
  // their growth.
  if (keys_.capacity() - keys_.size() > keys_.size() / 8) keys_.shrink_to_fit();
  parsed_.push_back(keys);
  return parsed_.size() - 1;
}

SectionKeys ParsedProfile::indexKeys(std::uint32_t s) const {
  SectionKeys& keys = parsed_[parseKeys(s)];
  if (keys.indexed) return keys;
  const Text t = text();
  const std::uint32_t first = keys.first;
  const std::uint32_t last = first + keys.count;
  keyIndex_.Reserve(last);
  if (firstOfName_.size() < keys_.size()) firstOfName_.resize(keys_.size(), kNone);
  // Hashes are made a few keys ahead of their inserts, and each one's slot
  // fetched meanwhile: in a large section nearly every insert misses the cache.
  constexpr std::uint32_t kAhead = 8;
  std::uint32_t ahead[kAhead];
  auto hashOf = [&](std::uint32_t k) {
    const Span& name = keys_[k].name;
    const std::uint32_t hash = keyHash(s, rules::hashName(t.at(name), name.length));
    keyIndex_.Prefetch(hash);
    return hash;
  };
  for (std::uint32_t k = first; k < last && k < first + kAhead; ++k) ahead[k % kAhead] = hashOf(k);
  for (std::uint32_t k = first; k < last; ++k) {
    const std::uint32_t hash = ahead[k % kAhead];
    if (k + kAhead < last) ahead[k % kAhead] = hashOf(k + kAhead);
    const Span& name = keys_[k].name;
    if (!rules::matchable(t, name)) continue;
    firstOfName_[k] = keyIndex_.Insert(hash, k, [&](std::uint32_t other) {
      const Span& o = keys_[other].name;
      return other >= first && other < last && o.length == name.length &&
             rules::sameName(t, t.at(o), t.at(name), name.length);
    });
  }
  keys.indexed = true;
  return keys;
}

// Sections are few next to keys, and a call looks one or two up: a walk in
// file order, finding headers as it goes, finds the first of a name.
std::uint32_t ParsedProfile::findSection(Request name) const {
  const Text t = text();
  for (std::uint32_t s = 0;; ++s) {
    if (s == sections_.size() && !scanHeader()) return kNone;
    const Span& o = sections_[s].name;
    if (o.length == name.length && rules::sameName(t, t.at(o), name.text, name.length) &&
        rules::matchable(t, o)) {
      return s;
    }
  }
}

const Key* ParsedProfile::findKey(std::uint32_t s, Request name) const {
  const Text t = text();
  const SectionKeys keys = indexKeys(s);
  const std::uint32_t k =
      keyIndex_.Find(keyHash(s, rules::hashName(name.text, name.length)), [&](std::uint32_t other) {
        const Span& o = keys_[other].name;
        return other >= keys.first && other < keys.first + keys.count && o.length == name.length &&
               rules::sameName(t, t.at(o), name.text, name.length);
      });
  return k == kNone ? nullptr : &keys_[k];
}

unsigned ParsedProfile::listSections(char* buffer, unsigned size) const {
  const Text t = text();
  rules::ListAnswer answer(buffer, size);
  for (std::uint32_t s = 0; s < sections_.size() || scanHeader(); ++s) {
    const Span& name = sections_[s].name;
    if (rules::listsSection(name) && !answer.add(t.at(name), name.length)) break;
  }
  return answer.finish();
}

unsigned ParsedProfile::listKeys(std::uint32_t s, const char* def, char* buffer,
                                 unsigned size) const {
  const Text t = text();
  const SectionKeys& keys = parsed_[parseKeys(s)];
  const Key* key = keys_.data() + keys.first;
  const Key* last = key + keys.count;
  while (key != last && !rules::listed(t, *key)) ++key;
  // Windows answers the default whenever the list would start with a NUL:
  // nothing to list, a buffer of two bytes or less, or an unnamed first key.
  if (size <= 2 || key == last || key->name.length == 0) {
    return copyDefault(def, std::strlen(def), buffer, size);
  }
  rules::ListAnswer answer(buffer, size);
  for (; key != last; ++key) {
    if (rules::listed(t, *key) && !answer.add(t.at(key->name), key->name.length)) break;
  }
  return answer.finish();
}

unsigned ParsedProfile::copyValue(const Key& key, char* buffer, unsigned size) const {
  const Text t = text();
  return rules::copyEntry(t.at(key.value), key.value.length, rules::quotedValue(t, key.value),
                          buffer, size);
}

void ParsedProfile::sectionNames(NameVisitor& visitor) const {
  // Every header first: the list's size is known before it is made.
  while (scanHeader()) {
  }
  const Text t = text();
  std::size_t count = 0;
  std::size_t bytes = 0;
  for (const Section& section : sections_) {
    if (!rules::listsSection(section.name)) continue;
    ++count;
    bytes += section.name.length;
  }
  visitor.Expect(count, bytes);
  for (const Section& section : sections_) {
    if (rules::listsSection(section.name)) visitor.Visit(viewOf(t, section.name));
  }
}

// The pairs of a section listing: for each name the key-name request lists,
// up to the walk's end, that name and the value a value request with it
// finds. Keys says where each listed key's entry (the key that answers the
// value request) comes from; the rules are the same for both ways.
template <typename Keys>
void ParsedProfile::listPairs(Keys& keys, PairVisitor& visitor) const {
  const Text t = text();
  while (const Key* key = keys.next()) {
    if (!rules::listed(t, *key)) continue;
    if (rules::endsListing(*key)) return;
    bool firstOfName = false;
    std::uint32_t repeatOf = kNone;
    const Key* entry =
        rules::findable(key->name.length) ? keys.entryOf(*key, firstOfName, repeatOf) : nullptr;
    std::string_view value;
    if (entry != nullptr && entry->hasValue) {
      value = viewOf(t, entry->value);
      if (rules::quotedValue(t, entry->value)) value = value.substr(1, value.size() - 2);
    }
    if (repeatOf != kNone) {
      visitor.VisitRepeat(viewOf(t, key->name), value, repeatOf);
    } else if (firstOfName) {
      visitor.VisitFirst(viewOf(t, key->name), value, keys.nameHash());
    } else {
      visitor.Visit(viewOf(t, key->name), value, false);
    }
  }
}

// The keys of a parsed and indexed section, each entry found by the value
// request a listed name makes, or taken from firstOfName_ where that request
// asks for the key's own name in its own section.
class ParsedProfile::Indexed {
 public:
  Indexed(const ParsedProfile& profile, std::uint32_t listed, std::uint32_t values)
      : profile_(profile), values_(values), sameSection_(listed == values) {
    const SectionKeys keys = profile.indexKeys(listed);
    if (values != kNone) profile.indexKeys(values);
    // Both sections are parsed before any key is taken by address.
    key_ = profile.keys_.data() + keys.first;
    last_ = key_ + keys.count;
  }

  std::size_t count() const { return static_cast<std::size_t>(last_ - key_); }

  const Key* next() { return key_ != last_ ? key_++ : nullptr; }

  // entryOf names no key the first of its name here.
  static std::uint32_t nameHash() { return 0; }

  const Key* entryOf(const Key& key, bool&, std::uint32_t&) const {
    if (values_ == kNone) return nullptr;
    const Request request =
        rules::valueRequestName(profile_.data_ + key.name.begin, key.name.length);
    const auto self = static_cast<std::size_t>(&key - profile_.keys_.data());
    if (sameSection_ && request.length == key.name.length && profile_.firstOfName_[self] != kNone) {
      return &profile_.keys_[profile_.firstOfName_[self]];
    }
    return profile_.findKey(values_, request);
  }

 private:
  const ParsedProfile& profile_;
  const std::uint32_t values_;
  const bool sameSection_;
  const Key* key_;
  const Key* last_;
};

// The lines of an unparsed section read once, with a table of first keys
// that lives for the pass alone. It answers as Indexed does where:
// 1. every character is real (plain text), so every name can match;
// 2. no NUL is in the section, so a listed name is its key's whole trimmed
//    name and the value request's trim leaves it as it is;
// 3. the key-name request and the value requests find the same section;
// 4. the first key of a name answers, and the pass meets keys in file
//    order, so the first stored key of a listed name is that key, at or
//    before the listed one;
// 5. an unnamed key is listed with an empty name and ends the walk, so the
//    unnamed keys Windows drops never come before a listed name;
// 6. a name too long to find is listed without a value and never stored.
// A key is known by where its name starts: reading its line again from there
// gives the same key, which only a repeated name (or a colliding hash) needs.
class ParsedProfile::OnePass {
 public:
  OnePass(const ParsedProfile& profile, const Section& section, std::size_t lines)
      : profile_(profile), section_(section), next_(section.bodyBegin), firsts_(lines) {
    firstBegins_.reserve(lines);
  }

  const Key* next() {
    // A name whose first key was not listed is not among the visited ones.
    if (unlisted_ != kNone) unvisited_.push_back(unlisted_);
    unlisted_ = kNone;
    if (!profile_.nextKey(next_, section_.bodyEnd, false, key_)) return nullptr;
    const Span& name = key_.name;
    if (rules::findable(name.length)) {
      const Text t = profile_.text();
      const auto number = static_cast<std::uint32_t>(firstBegins_.size());
      hash_ = rules::hashName(t.at(name), name.length);
      first_ = firsts_.Insert(
          hash_, number,
          [&](std::uint32_t other) {
            // The key whose name matches is the repeat's entry: entryOf
            // takes it as read here.
            const Key first = keyAt(firstBegins_[other]);
            const Span o = first.name;
            if (o.length != name.length || !rules::sameName(t.at(o), t.at(name), name.length))
              return false;
            entry_ = first;
            return true;
          },
          [&](std::uint32_t other) {
            const Span o = keyAt(firstBegins_[other]).name;
            return rules::hashName(t.at(o), o.length);
          });
      if (first_ == number) {
        firstBegins_.push_back(name.begin);
        unlisted_ = number;
      }
    }
    return &key_;
  }

  // The hash of the name of the key next() gave last, where it is findable.
  std::uint32_t nameHash() const { return hash_; }

  // repeatOf: for a key whose name's first key was listed, how many first
  // keys were listed before that one.
  const Key* entryOf(const Key& key, bool& firstOfName, std::uint32_t& repeatOf) {
    firstOfName = firstBegins_[first_] == key.name.begin;
    if (firstOfName) {
      unlisted_ = kNone;
      return &key;
    }
    const auto before = std::lower_bound(unvisited_.begin(), unvisited_.end(), first_);
    if (before == unvisited_.end() || *before != first_) {
      repeatOf = first_ - static_cast<std::uint32_t>(before - unvisited_.begin());
    }
    return &entry_;
  }

 private:
  Key keyAt(std::uint32_t nameBegin) const {
    std::size_t next = nameBegin;
    Key key;
    profile_.nextKey(next, section_.bodyEnd, false, key);
    return key;
  }

  const ParsedProfile& profile_;
  const Section& section_;
  std::size_t next_;
  // The names met so far, one entry each: the number of its first key (its
  // place in firstBegins_), found by the name's hash; and where that key's
  // name starts, which reading its line again from there needs.
  TagSlots firsts_;
  std::vector<std::uint32_t> firstBegins_;
  // The names whose first key was not listed, in order, and the name of the
  // last key read while it may still be.
  std::vector<std::uint32_t> unvisited_;
  std::uint32_t unlisted_ = kNone;
  Key key_;
  Key entry_;
  std::uint32_t first_ = kNone;
  std::uint32_t hash_ = 0;
};

bool ParsedProfile::streamPairs(std::uint32_t s, PairVisitor& visitor) const {
  if (!text().plain()) return false;
  for (const SectionKeys& keys : parsed_) {
    if (keys.section == s) return false;  // parsed already: its keys answer
  }
  findBodyEnd(s);
  const Section section = sections_[s];
  // Plain text: a NUL is a zero byte, which the C library finds fastest.
  if (std::memchr(data_ + section.bodyBegin, '\0', section.bodyEnd - section.bodyBegin) !=
      nullptr) {
    return false;
  }
  const std::size_t lines = linesIn(section);
  // A pair is no longer than its line, but where a repeated name takes a
  // longer value.
  visitor.Expect(lines, section.bodyEnd - section.bodyBegin);
  OnePass keys(*this, section, lines);
  listPairs(keys, visitor);
  return true;
}

// Names listed from one section as listKeys lists them; each value as
// copyValue gives it to a buffer with room to spare, for the key that a value
// request with the listed name finds in the other section (the two differ
// only when a NUL cuts a section name just after a blank).
void ParsedProfile::sectionPairs(std::uint32_t listed, std::uint32_t values,
                                 PairVisitor& visitor) const {
  if (values == listed && streamPairs(listed, visitor)) return;
  Indexed keys(*this, listed, values);
  visitor.Expect(keys.count(), sections_[listed].bodyEnd - sections_[listed].bodyBegin);
  listPairs(keys, visitor);
}

std::shared_ptr<const ParsedProfile> ParseProfile(std::string bytes, unsigned codePage) {
  return std::make_shared<const ParsedProfile>(std::move(bytes), codePage);
}

std::shared_ptr<const ParsedProfile> ParseProfile(FileBytes bytes, unsigned codePage) {
  return std::make_shared<const ParsedProfile>(std::move(bytes), codePage);
}

unsigned ReadProfileString(const ParsedProfile* profile, const char* section, const char* key,
                           const char* def, char* buffer, unsigned size) {
  if (buffer == nullptr || size == 0) return 0;
  std::string sectionRead;
  std::string keyRead;
  std::string defRead;
  if (profile != nullptr) {
    section = profile->asRead(section, sectionRead);
    key = profile->asRead(key, keyRead);
    def = profile->asRead(def, defRead);
  }
  if (def == nullptr) def = "";
  // A file that could not be opened reads as a file without sections.
  if (section == nullptr) {
    if (size == 1 || profile == nullptr) {
      buffer[0] = '\0';
      return 0;
    }
    return profile->listSections(buffer, size);
  }
  if (!rules::findable(std::strlen(section))) profile = nullptr;
  if (key == nullptr) {
    const std::uint32_t found =
        profile ? profile->findSection(rules::keyListSectionName(section)) : kNone;
    if (found == kNone) return copyDefault(def, std::strlen(def), buffer, size);
    return profile->listKeys(found, def, buffer, size);
  }
  const std::uint32_t found =
      profile && rules::findable(std::strlen(key))
          ? profile->findSection(rules::valueRequestName(section, std::strlen(section)))
          : kNone;
  const Key* entry = found != kNone
                         ? profile->findKey(found, rules::valueRequestName(key, std::strlen(key)))
                         : nullptr;
  if (entry != nullptr && entry->hasValue) return profile->copyValue(*entry, buffer, size);
  return copyDefault(def, rules::valueDefaultLength(def), buffer, size);
}

void ReadSectionNames(const ParsedProfile* profile, NameVisitor& visitor) {
  // A file that could not be opened lists no names.
  if (profile == nullptr) return;
  profile->sectionNames(visitor);
}

void ReadSectionPairs(const ParsedProfile* profile, const char* section, PairVisitor& visitor) {
  if (profile == nullptr) return;
  std::string sectionRead;
  section = profile->asRead(section, sectionRead);
  if (!rules::findable(std::strlen(section))) return;
  const std::uint32_t listed = profile->findSection(rules::keyListSectionName(section));
  if (listed == kNone) return;
  profile->sectionPairs(
      listed, profile->findSection(rules::valueRequestName(section, std::strlen(section))),
      visitor);
}

}  // namespace inisections::profile
