// The tables names are compared by, as the Win32 test programs derive them
// from the service and cmake/name_folds.cmake makes them into C++: per byte
// its fold row and its accents, the pairs and triples a locale weighs as one
// letter, and, in the double-byte code pages, per UTF-16 unit the units it
// is compared as and the record of the marks whose weight depends on the
// characters before them. A code page or a locale is one row of data here.
#pragma once

#include <cstddef>
#include <string_view>

namespace inisections::sortkey {

// Row c: the bytes (at most two) that stand for byte c in a comparison; ""
// for a byte that is ignored. Row 0 is never used.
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
// after it, a Vietnamese vowel and its tone mark, Czech "ch"), or three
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
  const AccentPair* pairs = nullptr;   // in byte order, a pair before its triples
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
// "dzs").
struct LocaleWeights {
  const char* name;  // as WindowsLocaleName spells it
  unsigned codePage;
  const FoldRows* rows;
  Accents accents;
};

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
template <std::size_t N>
constexpr UnitFolds unitFolds(const UnitFold (&rows)[N]) {
  return {rows, rows + N};
}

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

// A code page's tables of names, each part empty where it does not apply.
// Where the service adds the accent of a mark to the letter before it (874,
// 1255, 1256, 1258), a byte's row is its spelling with its accents set
// aside, and its accents are kept beside it. The double-byte code pages have
// unit folds and a record of marks, and fold their ASCII bytes by 1252's
// rows.
struct CodePageNames {
  unsigned number;
  const FoldRows* rows;
  Accents accents;            // where the service adds up accents
  UnitFolds units;            // where names are read as UTF-16 first
  const ContextRow* context;  // their record of marks, or null
};

// The tables of code page number, or null.
const CodePageNames* FindCodePageNames(unsigned number);

// The tables of the Windows locale name (as WindowsLocaleName spells it)
// where its code page is codePage, or null where it follows the code page's.
const LocaleWeights* FindLocaleWeights(std::string_view name, unsigned codePage);

}  // namespace inisections::sortkey
