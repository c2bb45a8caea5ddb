// The one per-character lookup: what a character of a name weighs, by kind,
// in the code page and locale of the process. A byte of a single-byte code
// page, and an ASCII byte of a double-byte one, has a row of its own, built
// with the tables; a double-byte code page's other characters are read as
// UTF-16 (codepage/characters.h) and looked up by unit in tables built at the
// first such character, where units not listed share a row.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "codepage/characters.h"
#include "sortkey/context_marks.h"
#include "sortkey/name_tables.h"

namespace inisections::sortkey {

struct Weights {
  enum Kind : std::uint8_t {
    kIgnored,    // weighs nothing
    kLetter,     // its letters and its accents
    kMark,       // its letters, and a weight added to the accent before it
    kPairStart,  // may start a pair or a triple; alone a letter, or a mark
    kRepeat,     // weighs by the letter before it
  };
  Kind kind = kIgnored;
  bool mark = false;    // kPairStart: alone, it is a mark
  bool asUnit = false;  // kLetter: the unit it reads as, which letters[1..3] are not
  std::uint8_t letterCount = 0;
  std::uint8_t accentCount = 0;
  unsigned char add = 0;  // kMark: the weight it adds; kRepeat: its weight after a kana
  char16_t other = 0;     // kRepeat: its kind after a kana
  char16_t first = 0;     // the first unit it is compared as
  char letters[16] = {};  // up to four units of four bytes
  unsigned char accents[4] = {};
};

// One character of a name: what it weighs, the unit it reads as (a
// single-byte code page's byte as itself) and the bytes it takes.
struct CharacterAt {
  const Weights* weights;
  char16_t unit;
  std::size_t length;
};

class CharacterWeights {
 public:
  explicit CharacterWeights(const CodePageNames& tables);
  ~CharacterWeights();
  CharacterWeights(const CharacterWeights&) = delete;
  CharacterWeights& operator=(const CharacterWeights&) = delete;

  // The character at s[0..n), n >= 1.
  CharacterAt At(const unsigned char* s, std::size_t n) const {
    if (s[0] < 0x80 || !doubleByte_) return {&bytes_[s[0]], s[0], 1};
    const Units& u = units();
    if (codepage::CharacterLength(u.page->lead[s[0]], s, n) == 2) {
      // The pair's row is looked up by its bytes, beside its unit, not after it.
      const char16_t unit = codepage::DecodePair(*u.page, s[0], s[1]);
      return {&u.weights[u.pairPlaces[unsigned{s[0]} << 8 | s[1]]], unit, 2};
    }
    const codepage::Character c = codepage::NextCharacter(*u.page, s, n);
    return {&u.of(c.unit), c.unit, c.length};
  }
  // What a unit of a double-byte code page weighs.
  const Weights& OfUnit(char16_t unit) const;

  const Accents& PairsAndAccents() const { return accents_; }
  const ContextMarks& Marks() const { return marks_; }
  // Per ASCII byte, the key byte it folds to, or -1 where its row is not
  // one ASCII byte.
  const int* AsciiFolds() const { return asciiFold_; }
  bool DoubleByte() const { return doubleByte_; }

 private:
  struct Units {
    const codepage::CodePage* page;
    std::vector<std::uint16_t> places;  // unit -> its row in weights
    // A lead byte << 8 | the byte after it -> the row of the unit the pair
    // reads as.
    std::vector<std::uint16_t> pairPlaces;
    // Row 0: a unit compared as itself, the one row many units share; row
    // 1: the same without a diacritic weight of its own. Then a row for each
    // unit the tables list.
    std::vector<Weights> weights;
    const Weights& of(char16_t unit) const { return weights[places[unit]]; }
  };
  const Units& units() const {
    const Units* built = units_.load(std::memory_order_acquire);
    return built != nullptr ? *built : buildUnits();
  }
  const Units& buildUnits() const;
  Weights weighUnit(char16_t unit) const;

  unsigned number_;
  bool doubleByte_;
  Accents accents_;
  UnitFolds folds_;
  ContextMarks marks_;
  int asciiFold_[0x80];
  Weights bytes_[256];
  // A double-byte code page's unit tables, built at its first character
  // that is not ASCII and released with these.
  mutable std::once_flag unitsOnce_;
  mutable std::atomic<const Units*> units_{nullptr};
};

}  // namespace inisections::sortkey
