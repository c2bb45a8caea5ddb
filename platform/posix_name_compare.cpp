// Name comparison for the portable build: letter case is ignored as
// CompareStringA ignores it in the ANSI code page (GetACP), whatever the
// Linux locale's character set. Every byte folds as the service folds it in
// that code page: by the table that the Win32 test program name_fold_fixture
// derives from the service under a locale of that code page. In the
// double-byte code pages 932, 936, 949 and 950 the service reads a name as
// UTF-16 before it compares it, and so does this: each character (a lead
// byte and the byte after it, or a byte alone) is read through the code
// page's table and compared as the units of its row in the table that
// dbcs_name_fold_fixture derives (platform/cp<N>_unit_folds.txt).
// There the marks whose weight depends on the characters before them (the
// sound, iteration and prolonged sound marks) are weighed by the record
// platform/cp<N>_context_marks.txt that the same program derives, in names
// that hold one of them or a character they can meet.
// In code pages 874, 1255, 1256 and 1258 the service adds the accent of a
// mark to the letter before it and weighs some pairs of bytes as one letter:
// there a name's key is its letters with their accents set aside, then the
// accents, summed as the service sums them, by the table that
// name_weight_fixture derives (platform/cp<N>_name_weights.txt); so are names
// where the user's locale weighs two letters as one (Czech "ch", Danish
// "aa"), by its own table (platform/<locale>_name_weights.txt). Equality is
// equality of fold keys, so the sort key handed out by LCMapStringA agrees
// with CompareStringA by construction.
#include <locale.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "codepage/characters.h"
#include "codepage/code_page.h"
#include "platform/platform.h"
#include "platform/posix_locale_names.h"

namespace {

// Row c: the bytes (at most two) that stand for byte c in a comparison; ""
// for a byte that is ignored. Row 0 is never used. A process reads the
// table of its code page only.
using FoldRows = char[256][3];
// What a byte adds to a name's accents: a weight for each letter it stands
// for, or, for a mark, one weight added (modulo 256) to the accent before
// it; a mark at the start is an accent of its own.
struct ByteAccents {
  bool mark;
  unsigned char count;
  unsigned char weights[2];
};
// Two bytes the locale weighs as one letter (a Thai vowel and the consonant
// after it, a Vietnamese vowel and its tone mark, Vietnamese "ch"), or three
// (Hungarian "dzs"; the third byte is zero for a pair): spelled as the rows
// of spelling's bytes or, for a letter no byte is, as those it names.
struct AccentPair {
  unsigned char bytes[3];
  char spelling[4];
  bool letter;
  ByteAccents accents;
  std::size_t length() const { return bytes[2] != 0 ? 3 : 2; }
};
using AccentRows = ByteAccents[256];
struct Accents {
  const ByteAccents* bytes = nullptr;  // null where names have no accents of their own
  const AccentPair* pairs = nullptr;
  const AccentPair* pairsEnd = nullptr;
};

// Each list of pairs ends in an empty pair, which no name holds.
template <std::size_t N>
constexpr Accents accents(const AccentRows& bytes, const AccentPair (&pairs)[N]) {
  return {bytes, pairs, pairs + N - 1};
}

// A Windows locale whose rules part from its code page's table: Czech,
// Slovak, Croatian, Serbian and Albanian, Danish, Norwegian and Welsh weigh
// two ASCII letters as one ("ch", "aa", "lj"), Hungarian two or three ("cs",
// "dzs"), as name_weight_fixture
// derives them (platform/<locale>_name_weights.txt).
struct LocaleWeights {
  const char* name;  // as WindowsLocaleName spells it
  UINT codePage;
  const FoldRows* rows;
  Accents accents;
};
#include "locale_name_weights.inc"

// The tables of the user's locale, which Wine takes from LC_MESSAGES, where
// they are of the code page in use; else null.
const LocaleWeights* localeWeightsOf(UINT codePage) {
  const std::string name = inisections::WindowsLocaleName(
      inisections::LinuxLocaleName("LC_MESSAGES", LC_MESSAGES_MASK).c_str());
  for (const LocaleWeights& weights : kLocaleWeights)
    if (weights.codePage == codePage && name == weights.name) return &weights;
  return nullptr;
}

// Row of a double-byte code page: a UTF-16 unit and the units (at most
// four, zero-padded; none for a unit the service ignores) it is compared
// as, in unit order. Units not listed are compared as themselves.
struct UnitFold {
  char16_t unit;
  char16_t as[4];
};
struct UnitFolds {
  const UnitFold* begin = nullptr;
  const UnitFold* end = nullptr;
};

// Row of a double-byte code page's record of marks: units first..last, and
// by kind a unit and a weight (tests/support/context_marks.h says what each
// kind means). Each kind's rows stand together, in unit order.
enum ContextKind : unsigned char {
  kAccent,      // a: -, weight: the diacritic weight it adds
  kRepeat,      // a: its kind after a kana, weight: its diacritic weight there
  kAfterLone,   // a repeat mark after these weighs as at a name's start
  kAfterOwn,    // ... as a copy that no character spells
  kAfterKana,   // ... as the kana with the mark's kind
  kAfterAs,     // ... as unit a
  kDiacritic,   // weighs as unit a but for its diacritic weight
  kBare,        // has no diacritic weight of its own
  kContextEnd,  // closes the record
};
struct ContextRow {
  char16_t first, last, a;
  ContextKind kind;
  unsigned char weight;
};
// The record of a code page without marks.
constexpr ContextRow kNoMarks[] = {{0, 0, 0, kContextEnd, 0}};
template <std::size_t N>
constexpr UnitFolds unitFolds(const UnitFold (&rows)[N]) {
  return {rows, rows + N};
}

// A code page's tables of names, each part empty where it does not apply.
// Where the service adds the accent of a mark to the letter before it (874,
// 1255, 1256, 1258), a byte's row is its spelling with its accents set
// aside, and its accents are kept beside it. The double-byte code pages have
// unit folds and a record of marks, and fold their ASCII bytes by 1252's
// rows.
struct CodePageNames {
  UINT number;
  const FoldRows* rows;
  Accents accents;            // where the service adds up accents
  UnitFolds units;            // where names are read as UTF-16 first
  const ContextRow* context;  // their record of marks
};
#include "code_page_name_tables.inc"

// The tables of the code page in use. GetACP answers only code pages of the
// table, and 1252 where it has no other.
const CodePageNames& codePageNames() {
  static const CodePageNames* const names = [] {
    const CodePageNames* fallback = nullptr;
    for (const CodePageNames& row : kCodePages) {
      if (row.number == GetACP()) return &row;
      if (row.number == 1252) fallback = &row;
    }
    return fallback;
  }();
  return *names;
}

// Marks a code-page byte in a key, so that the byte cannot meet the marks
// below or the runs after them.
constexpr char kCodePageMark = '\xFF';
// Marks a UTF-16 unit of a double-byte code page's character in a key,
// followed by its bits six at a time, each with the high bit set: no key
// byte is zero, and no such run is a code-page byte's mark.
constexpr char kUnitMark = '\xFE';
// Marks a letter no byte is, followed by the two bytes that name it; and
// one named by three.
constexpr char kPairMark = '\xFC';
constexpr char kTripleMark = '\xFB';
// Marks the end of a key's letters where accents follow, each as two bytes
// with the high bit set.
constexpr char kAccentMark = '\xFD';

// The code page's tables, read once, at the first comparison, and released
// when the library unloads.
struct CtypeLocale {
  CtypeLocale()
      : own(localeWeightsOf(GetACP())),
        rows(own != nullptr ? *own->rows : *codePageNames().rows),
        units(codePageNames().units),
        accents(own != nullptr ? own->accents : codePageNames().accents) {
    // ASCII bytes fold by the code page's table in every locale: the
    // service folds "I" and "i" together under tr-TR as well. The key byte
    // of a letter pair is its small letter, as the C library's would be.
    asciiFold[0] = 0;
    for (int c = 1; c < 0x80; ++c) {
      const auto r = static_cast<unsigned char>(rows[c][0]);
      if (r == 0 || r >= 0x80 || rows[c][1] != '\0') {
        asciiFold[c] = -1;
        continue;
      }
      const bool pair = r >= 'A' && r <= 'Z' && static_cast<unsigned char>(rows[r + 32][0]) == r &&
                        rows[r + 32][1] == '\0';
      asciiFold[c] = pair ? r + 32 : r;
    }
    for (const AccentPair* p = accents.pairs; p != accents.pairsEnd; ++p)
      startsPair[p->bytes[0]] = true;
  }
  CtypeLocale(const CtypeLocale&) = delete;
  CtypeLocale& operator=(const CtypeLocale&) = delete;

  const LocaleWeights* own;  // the user locale's own tables, if it has them
  const FoldRows& rows;
  UnitFolds units;  // empty outside the double-byte code pages
  Accents accents;
  bool startsPair[256] = {};
  int asciiFold[0x80];  // -1: fold it by its row
};

const CtypeLocale& ctypeLocale() {
  static const CtypeLocale locale;
  return locale;
}

bool doubleByte(const CtypeLocale& locale) { return locale.units.begin != nullptr; }

// The whole tables of a double-byte code page, built at the first name
// that holds a byte above 0x7F, not at the first comparison.
const inisections::codepage::CodePage& codePageTables() {
  static const inisections::codepage::CodePage& page = *inisections::codepage::Find(GetACP());
  return page;
}

// A row's ASCII letters fold as the same letters in a name do, so that the
// sharp s meets "ss". Its bytes are rows of their own, so an ASCII byte of a
// row has its fold.
void appendSpelling(std::string& key, const char* row, const CtypeLocale& locale) {
  for (; *row != '\0'; ++row) {
    const auto b = static_cast<unsigned char>(*row);
    if (b < 0x80 && locale.asciiFold[b] >= 0) {
      key += static_cast<char>(locale.asciiFold[b]);
    } else {
      key += kCodePageMark;
      key += static_cast<char>(b);
    }
  }
}

void appendRow(std::string& key, unsigned char c, const CtypeLocale& locale) {
  appendSpelling(key, locale.rows[c], locale);
}

void appendAscii(std::string& key, unsigned char c, const CtypeLocale& locale) {
  if (locale.asciiFold[c] >= 0)
    key += static_cast<char>(locale.asciiFold[c]);
  else
    appendRow(key, c, locale);
}

void appendUnitAs(std::string& key, char16_t unit, const CtypeLocale& locale) {
  if (unit < 0x80 && locale.asciiFold[unit] >= 0) {
    key += static_cast<char>(locale.asciiFold[unit]);
    return;
  }
  key += kUnitMark;
  key += static_cast<char>(0x80 | (unit >> 12));
  key += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
  key += static_cast<char>(0x80 | (unit & 0x3F));
}

// Each unit's row in the unit table, a byte a unit: 0 for none, else the
// row's place plus one, or kSearch past the places a byte holds. Built with
// the code page's tables, for a double-byte code page only.
struct UnitFoldIndex {
  static constexpr unsigned char kSearch = 0xFF;
  explicit UnitFoldIndex(const UnitFolds& folds) {
    for (const UnitFold* row = folds.begin; row != folds.end; ++row) {
      const auto place = static_cast<std::size_t>(row - folds.begin) + 1;
      places[row->unit] = place < kSearch ? static_cast<unsigned char>(place) : kSearch;
    }
  }
  unsigned char places[0x10000] = {};
};

const UnitFoldIndex& unitFoldIndex(const CtypeLocale& locale) {
  static const std::unique_ptr<const UnitFoldIndex> index =
      std::make_unique<const UnitFoldIndex>(locale.units);
  return *index;
}

// Calls part(unit) for each unit that unit is compared as, in order.
template <typename Part>
void forEachPart(char16_t unit, const CtypeLocale& locale, Part part) {
  const unsigned char place = unitFoldIndex(locale).places[unit];
  if (place == 0) {
    part(unit);
    return;
  }
  const UnitFold* row = place != UnitFoldIndex::kSearch
                            ? locale.units.begin + (place - 1)
                            : std::lower_bound(locale.units.begin, locale.units.end, unit,
                                               [](const UnitFold& fold, char16_t wanted) {
                                                 return fold.unit < wanted;
                                               });
  for (char16_t as : row->as) {
    if (as == 0) break;
    part(as);
  }
}

char16_t firstPart(char16_t unit, const CtypeLocale& locale) {
  char16_t first = 0;
  forEachPart(unit, locale, [&first](char16_t part) {
    if (first == 0) first = part;
  });
  return first;
}

void appendUnit(std::string& key, char16_t unit, const CtypeLocale& locale) {
  forEachPart(unit, locale, [&](char16_t as) { appendUnitAs(key, as, locale); });
}

// The record of marks of the code page in use, built with its tables: each
// kind's rows, and which units send a name to it (the marks and the
// characters of another diacritic weight than 02, which an accent can
// bring another character to).
class ContextMarks {
 public:
  explicit ContextMarks(const ContextRow* rows) {
    const ContextRow* row = rows;
    for (int kind = 0; kind < kContextEnd; ++kind) {
      spans_[kind].begin = row;
      while (row->kind == kind) ++row;
      spans_[kind].end = row;
    }
    for (ContextKind kind : {kAccent, kRepeat, kDiacritic})
      for (const ContextRow* r = spans_[kind].begin; r != spans_[kind].end; ++r)
        for (unsigned unit = r->first; unit <= r->last; ++unit)
          special_[unit >> 6] |= std::uint64_t{1} << (unit & 63);
  }

  bool Special(char16_t unit) const { return (special_[unit >> 6] >> (unit & 63)) & 1; }

  // The row of that kind whose units hold unit, or null.
  const ContextRow* Find(ContextKind kind, char16_t unit) const {
    const Span& span = spans_[kind];
    const ContextRow* after =
        std::upper_bound(span.begin, span.end, unit,
                         [](char16_t wanted, const ContextRow& row) { return wanted < row.first; });
    if (after == span.begin || unit > (after - 1)->last) return nullptr;
    return after - 1;
  }

 private:
  struct Span {
    const ContextRow* begin;
    const ContextRow* end;
  };
  Span spans_[kContextEnd] = {};
  std::uint64_t special_[0x10000 / 64] = {};
};

// Built with the code page's tables, for a double-byte code page only.
const ContextMarks& contextMarks() {
  static const std::unique_ptr<const ContextMarks> marks = std::make_unique<const ContextMarks>(
      codePageNames().context != nullptr ? codePageNames().context : kNoMarks);
  return *marks;
}

// The unit that one character of a double-byte code page at s[0..n) reads
// as, as MultiByteToWideChar reads it; answers the bytes it takes.
std::size_t readCodePageCharacter(const unsigned char* s, std::size_t n, char16_t& unit) {
  const inisections::codepage::Character c =
      inisections::codepage::NextCharacter(codePageTables(), s, n);
  unit = c.unit;
  return c.length;
}

void addAccents(std::string& sum, const ByteAccents& accents) {
  if (accents.mark && !sum.empty()) {
    sum.back() = static_cast<char>(static_cast<unsigned char>(sum.back()) + accents.weights[0]);
    return;
  }
  sum.append(reinterpret_cast<const char*>(accents.weights), accents.count);
}

// The triple at s, else the pair.
const AccentPair* pairAt(const unsigned char* s, std::size_t n, const CtypeLocale& locale) {
  if (n < 2 || !locale.startsPair[s[0]]) return nullptr;
  const bool third = n >= 3;
  // The pair comes before the triples it begins, in byte order.
  const AccentPair* pair =
      std::lower_bound(locale.accents.pairs, locale.accents.pairsEnd, s,
                       [](const AccentPair& p, const unsigned char* b) {
                         return p.bytes[0] != b[0] ? p.bytes[0] < b[0] : p.bytes[1] < b[1];
                       });
  const AccentPair* found = nullptr;
  for (; pair != locale.accents.pairsEnd && pair->bytes[0] == s[0] && pair->bytes[1] == s[1];
       ++pair) {
    if (pair->bytes[2] == 0)
      found = pair;
    else if (third && pair->bytes[2] == s[2])
      return pair;
  }
  return found;
}

// The key in a code page with accents: the letters, read left to right (a
// triple or a pair where one starts), then the accents, each mark's added
// to the one before it, those of 2 and below at the end left out, as the
// service's sort key leaves them out.
std::string accentedKey(const unsigned char* s, std::size_t n, const CtypeLocale& locale) {
  std::string key;
  std::string accents;
  key.reserve(n);
  for (std::size_t i = 0; i < n;) {
    if (const AccentPair* pair = pairAt(s + i, n - i, locale)) {
      if (pair->letter) {
        const std::size_t size = std::strlen(pair->spelling);
        key += size == 3 ? kTripleMark : kPairMark;
        key.append(pair->spelling, size);
      } else {
        appendSpelling(key, pair->spelling, locale);
      }
      addAccents(accents, pair->accents);
      i += pair->length();
      continue;
    }
    if (s[i] < 0x80)
      appendAscii(key, s[i], locale);
    else
      appendRow(key, s[i], locale);
    addAccents(accents, locale.accents.bytes[s[i]]);
    ++i;
  }
  while (!accents.empty() && static_cast<unsigned char>(accents.back()) <= 2) accents.pop_back();
  if (accents.empty()) return key;
  key += kAccentMark;
  for (char a : accents) {
    const auto weight = static_cast<unsigned char>(a);
    key += static_cast<char>(0x80 | (weight >> 4));
    key += static_cast<char>(0x80 | (weight & 0x0F));
  }
  return key;
}

// One character of a double-byte code page at s[i]; a mark, or a character
// an accent can meet, sets context.
std::size_t appendCodePageCharacter(std::string& key, const unsigned char* s, std::size_t n,
                                    const CtypeLocale& locale, bool& context) {
  char16_t unit;
  const std::size_t used = readCodePageCharacter(s, n, unit);
  context |= contextMarks().Special(unit);
  appendUnit(key, unit, locale);
  return used;
}

// Marks a weight of the record that no character spells, then its kind and
// units as kUnitMark writes them; and, at a key's end, the diacritic
// weights, four bits to a byte with the high bit set. Neither byte occurs
// in another mark's run.
constexpr char kContextMark = '\xFD';
constexpr char kDiacriticsMark = '\xFC';
constexpr char kLone = '\x81', kOwn = '\x82', kKana = '\x83';

void appendUnitBits(std::string& key, char16_t unit) {
  key += static_cast<char>(0x80 | (unit >> 12));
  key += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
  key += static_cast<char>(0x80 | (unit & 0x3F));
}

// The key of a name of a double-byte code page whose marks weigh by what
// stands before them. The service compares a name's weights but the
// diacritic ones first, then its diacritic weights apart from them: so the
// key is the former, each character as the lowest character of its weights
// but the diacritic one, then the latter, to which an accent adds.
std::string contextKey(const unsigned char* s, std::size_t n, const CtypeLocale& locale) {
  const ContextMarks& marks = contextMarks();
  std::string key, diacritics;
  key.reserve(2 * n);
  const auto addUnit = [&](char16_t unit) {
    const ContextRow* row = marks.Find(kDiacritic, unit);
    appendUnitAs(key, row != nullptr ? row->a : unit, locale);
    if (marks.Find(kBare, unit) == nullptr)
      diacritics += static_cast<char>(row != nullptr ? row->weight : 2);
  };
  // The character a repeat mark weighs by.
  bool havePrevious = false;
  char16_t previous = 0;
  for (std::size_t i = 0; i < n;) {
    char16_t unit;
    if (s[i] < 0x80)
      unit = s[i++];
    else
      i += readCodePageCharacter(s + i, n - i, unit);
    if (const ContextRow* accent = marks.Find(kAccent, unit)) {
      if (diacritics.empty())
        diacritics += static_cast<char>(accent->weight);
      else
        diacritics.back() = static_cast<char>(diacritics.back() + accent->weight);
      continue;
    }
    if (const ContextRow* repeat = marks.Find(kRepeat, unit)) {
      if (!havePrevious || marks.Find(kAfterLone, previous) != nullptr) {
        key += kContextMark;
        key += kLone;
      } else if (const ContextRow* as = marks.Find(kAfterAs, previous)) {
        forEachPart(as->a, locale, addUnit);
      } else if (marks.Find(kAfterOwn, previous) != nullptr) {
        key += kContextMark;
        key += kOwn;
        appendUnitBits(key, firstPart(previous, locale));
        diacritics += '\x02';
      } else if (marks.Find(kAfterKana, previous) != nullptr) {
        const char16_t part = firstPart(previous, locale);
        const ContextRow* row = marks.Find(kDiacritic, part);
        key += kContextMark;
        key += kKana;
        appendUnitBits(key, row != nullptr ? row->a : part);
        appendUnitBits(key, repeat->a);
        diacritics += static_cast<char>(repeat->weight);
      } else {
        forEachPart(previous, locale, addUnit);
      }
      continue;
    }
    bool weighs = false;
    forEachPart(unit, locale, [&](char16_t part) {
      weighs = true;
      addUnit(part);
    });
    if (!weighs) continue;
    havePrevious = true;
    previous = unit;
  }
  // Diacritic weights of 02 and below at the end count for nothing.
  while (!diacritics.empty() && static_cast<unsigned char>(diacritics.back()) <= 2)
    diacritics.pop_back();
  if (!diacritics.empty()) key += kDiacriticsMark;
  for (char d : diacritics) {
    key += static_cast<char>(0x80 | (static_cast<unsigned char>(d) >> 4));
    key += static_cast<char>(0x80 | (d & 0x0F));
  }
  return key;
}

std::string foldKey(const char* text, int length) {
  const std::size_t n = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  const CtypeLocale& locale = ctypeLocale();
  if (locale.accents.bytes != nullptr) return accentedKey(s, n, locale);
  std::string key;
  key.reserve(n);
  bool context = false;
  for (std::size_t i = 0; i < n;) {
    if (s[i] < 0x80) {
      appendAscii(key, s[i], locale);
      ++i;
      continue;
    }
    if (doubleByte(locale)) {
      i += appendCodePageCharacter(key, s + i, n - i, locale, context);
      continue;
    }
    appendRow(key, s[i], locale);
    ++i;
  }
  if (context) return contextKey(s, n, locale);
  return key;
}

std::string comparisonKey(DWORD flags, const char* text, int length) {
  if (flags & NORM_IGNORECASE) return foldKey(text, length);
  return length < 0 ? std::string(text) : std::string(text, length);
}

}  // namespace

extern "C" {

int CompareStringA(LCID, DWORD flags, const char* a, int aLength, const char* b, int bLength) {
  if (a == nullptr || b == nullptr) return 0;
  const int order = comparisonKey(flags, a, aLength).compare(comparisonKey(flags, b, bLength));
  return order < 0 ? CSTR_LESS_THAN : order > 0 ? CSTR_GREATER_THAN : CSTR_EQUAL;
}

int LCMapStringA(LCID, DWORD flags, const char* source, int sourceLength, char* target,
                 int targetLength) {
  if (source == nullptr || !(flags & LCMAP_SORTKEY)) return 0;
  const std::string key = comparisonKey(flags, source, sourceLength);
  // Like a Windows sort key, the answer ends with a zero byte that counts.
  const int needed = static_cast<int>(key.size()) + 1;
  if (targetLength == 0) return needed;
  if (target == nullptr || targetLength < needed) return 0;
  std::memcpy(target, key.c_str(), key.size() + 1);
  return needed;
}

BOOL IsDBCSLeadByte(BYTE c) {
  if (c < 0x80 || !doubleByte(ctypeLocale())) return 0;
  return inisections::codepage::IsLead(codePageTables(), c) ? 1 : 0;
}

}  // extern "C"

// A byte whose accents are 2 and below, and no mark's, adds nothing that
// is left in the key (Vietnamese "P" and "R" weigh 4). Pairs whose bytes are
// all ASCII are the only ones a name of ASCII bytes can hold. Such a name's
// key reads back one way, each ASCII byte a letter and each marked run a
// pair: so names share a key only where they are equal up to ASCII case if
// each byte folds to its own small letter and each pair to a marked letter,
// or one code-page byte, that no pair of other letters shares.
const inisections::AsciiSortKeys* inisections::AsciiSortKeyRules() {
  static const AsciiSortKeys rules = [] {
    const CtypeLocale& locale = ctypeLocale();
    AsciiSortKeys made{};
    const auto lower = [](int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    made.apartByCase = true;
    for (int c = 0; c < 0x80; ++c) {
      made.apartByCase = made.apartByCase && locale.asciiFold[c] == lower(c);
      made.folds[c] = static_cast<std::int16_t>(locale.asciiFold[c]);
      if (locale.accents.bytes == nullptr) continue;
      const ByteAccents& accents = locale.accents.bytes[c];
      bool kept = accents.mark;
      for (int k = 0; k < accents.count; ++k) kept = kept || accents.weights[k] > 2;
      if (kept) made.folds[c] = -1;
    }
    for (const AccentPair* p = locale.accents.pairs; p != locale.accents.pairsEnd; ++p) {
      if (p->bytes[0] >= 0x80 || p->bytes[1] >= 0x80) continue;
      made.pairs[p->bytes[0]][p->bytes[1] / 64] |= std::uint64_t{1} << (p->bytes[1] % 64);
      const auto spelling = std::string(p->spelling);
      made.apartByCase =
          made.apartByCase &&
          (p->letter || (spelling.size() == 1 && static_cast<unsigned char>(spelling[0]) >= 0x80));
      for (const AccentPair* q = locale.accents.pairs; q != p; ++q) {
        bool sameLetters = q->length() == p->length();
        for (std::size_t k = 0; k < p->length() && sameLetters; ++k)
          sameLetters = lower(q->bytes[k]) == lower(p->bytes[k]);
        if (!sameLetters && q->letter == p->letter && spelling == q->spelling)
          made.apartByCase = false;
      }
    }
    return made;
  }();
  return &rules;
}
