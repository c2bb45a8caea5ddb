// The committed record of the marks whose weight in a double-byte code page
// depends on the characters before them (platform/cp<N>_context_marks.txt),
// and its rule. The Win32 program dbcs_name_fold_fixture derives the record
// from the service and holds the rule to it; the portable build compares by
// the same record and its comparison is tested against this rule.
//
// Two kinds of mark:
// - an accent (the sound marks) adds its diacritic weight to the last
//   character before it that has one; before any such character it is an
//   accent of its own, before all the others;
// - a repeat mark (the iteration and prolonged sound marks) weighs what the
//   character before it weighs (marks and ignored characters passed over).
//   After a character the record lists it weighs as another character, as
//   at the name's start (a weight of its own), as a copy of that character
//   that no character spells (whichever mark it is), or, after a kana, as the
//   kana's weight with the mark's kind and diacritic.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// unit -> the units it is compared as (platform/cp<N>_unit_folds.txt).
using UnitFoldMap = std::map<unsigned, std::vector<unsigned>>;

struct ContextMarks {
  enum class After { kLone, kAs, kOwn, kKana };
  struct Repeat {
    unsigned kind;       // the lowest mark that weighs the same after a kana
    unsigned diacritic;  // its diacritic weight there
  };
  struct Following {
    After after;
    unsigned as;  // kAs: the character a repeat mark weighs as
  };
  struct Diacritic {
    unsigned base;       // the lowest character of the same weights but this one
    unsigned diacritic;  // its diacritic weight
  };
  std::map<unsigned, unsigned> accents;  // mark -> the diacritic weight it adds
  std::map<unsigned, Repeat> repeats;
  std::map<unsigned, Following> after;       // characters not listed are copied
  std::map<unsigned, Diacritic> diacritics;  // characters not listed: themselves, 2
  std::set<unsigned> bare;                   // characters without a diacritic weight

  bool operator==(const ContextMarks& other) const;
  bool operator!=(const ContextMarks& other) const { return !(*this == other); }
};

// Reads a record written by FormatContextMarks; false, with the reason in
// error, on a line that is no row.
bool ParseContextMarks(const std::string& text, ContextMarks& marks, std::string& error);
// The header names the code page and the Windows locale it was derived in.
std::string FormatContextMarks(const ContextMarks& marks, unsigned codePage,
                               const std::string& localeName);

// The rule: the key of a name read as UTF-16 units, each folded by its row of
// the unit table and the marks weighed as the record says. Two names are
// equal exactly when their keys are.
std::string ContextKey(const UnitFoldMap& folds, const ContextMarks& marks,
                       const std::vector<unsigned>& units);
