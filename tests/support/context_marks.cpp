/*
 * Reads and writes the record of marks as lines of hex fields, and turns a name into a key by it.
 * Parsing fills the tables that formatting prints in the same row forms, so the field order of the
 * two must stay in step. The key is built in one pass over the name's units, which grows two
 * results, the weights and a separate list of diacritics, and remembers the last unit that was
 * neither a mark nor ignored.
 */
#include "tests/support/context_marks.h"

#include <cstdio>
#include <sstream>
#include <tuple>

namespace {

// digits is a minimum width: 3 in two digits gives "03", while a wider value is printed whole.
std::string Hex(unsigned value, int digits = 4) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// An empty or over-long field is refused before stoul sees it; stoul throws on a field without
// digits, which also ends as false.
bool ParseHex(const std::string& field, unsigned& value) {
  if (field.empty() || field.size() > 4) return false;
  std::size_t used = 0;
  try {
    value = static_cast<unsigned>(std::stoul(field, &used, 16));
  } catch (...) {
    return false;
  }
  // stoul stops at the first character it cannot read: "30G1" gives 0x30 with used at 2, and is
  // refused here.
  return used == field.size();
}

// "XXXX" or "XXXX-YYYY".
bool ParseRange(const std::string& field, unsigned& first, unsigned& last) {
  const std::size_t dash = field.find('-');
  if (dash == std::string::npos) {
    if (!ParseHex(field, first)) return false;
    last = first;
    return true;
  }
  // A dash at either end leaves an empty half, which ParseHex refuses. A reversed range such as
  // "3045-3041" fails as well.
  return ParseHex(field.substr(0, dash), first) && ParseHex(field.substr(dash + 1), last) &&
         first <= last;
}

// Runs of consecutive units, each as "XXXX" or "XXXX-YYYY".
std::vector<std::string> Ranges(const std::set<unsigned>& units) {
  std::vector<std::string> ranges;
  for (auto it = units.begin(); it != units.end();) {
    const unsigned first = *it;
    unsigned last = first;
    // The set is sorted, so a run ends at the first gap: 3041, 3042, 3043, 3045 become "3041-3043"
    // and "3045".
    for (++it; it != units.end() && *it == last + 1; ++it) last = *it;
    ranges.push_back(first == last ? Hex(first) : Hex(first) + "-" + Hex(last));
  }
  return ranges;
}

const char* AfterName(ContextMarks::After after) {
  switch (after) {
    case ContextMarks::After::kLone:
      return "lone";
    case ContextMarks::After::kOwn:
      return "own";
    case ContextMarks::After::kKana:
      return "kana";
    case ContextMarks::After::kAs:
      break;
  }
  return "as";
}

}  // namespace

bool ContextMarks::operator==(const ContextMarks& other) const {
  // The nested structs have no comparison of their own, so their fields are copied into tuples,
  // which do.
  const auto tie = [](const ContextMarks& m) {
    std::map<unsigned, std::tuple<unsigned, unsigned>> repeats, diacritics;
    std::map<unsigned, std::tuple<int, unsigned>> after;
    for (const auto& [unit, r] : m.repeats) repeats[unit] = {r.kind, r.diacritic};
    for (const auto& [unit, d] : m.diacritics) diacritics[unit] = {d.base, d.diacritic};
    for (const auto& [unit, f] : m.after) after[unit] = {static_cast<int>(f.after), f.as};
    return std::make_tuple(m.accents, repeats, after, diacritics, m.bare);
  };
  return tie(*this) == tie(other);
}

bool ParseContextMarks(const std::string& text, ContextMarks& marks, std::string& error) {
  // Old content is dropped first. After a failure marks still holds the rows read before the bad
  // line.
  marks = {};
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string kind, a, b, c, extra;
    fields >> kind >> a >> b >> c >> extra;
    unsigned unit = 0, first = 0, last = 0, x = 0, y = 0;
    // A field that is absent stays empty and fails ParseHex; a fifth one lands in extra and
    // refuses the row.
    bool ok = extra.empty();
    if (kind == "accent") {
      ok = ok && c.empty() && ParseHex(a, unit) && ParseHex(b, x);
      if (ok) marks.accents[unit] = x;
    } else if (kind == "repeat") {
      ok = ok && ParseHex(a, unit) && ParseHex(b, x) && ParseHex(c, y);
      if (ok) marks.repeats[unit] = {x, y};
    } else if (kind == "diacritic") {
      ok = ok && ParseHex(a, unit) && ParseHex(b, x) && ParseHex(c, y);
      if (ok) marks.diacritics[unit] = {x, y};
    } else if (kind == "bare") {
      ok = ok && b.empty() && ParseRange(a, first, last);
      // last is at most FFFF, so u can pass it and the loop ends. Nothing is inserted for a
      // refused range.
      for (unsigned u = first; ok && u <= last; ++u) marks.bare.insert(u);
    } else if (kind == "after" && b == "as") {
      // Of the "after" rows this form alone names a target, so it takes one unit and no range.
      ok = ok && ParseHex(a, unit) && ParseHex(c, x);
      if (ok) marks.after[unit] = {ContextMarks::After::kAs, x};
    } else if (kind == "after") {
      ContextMarks::After after = ContextMarks::After::kLone;
      ok = ok && c.empty() && ParseRange(a, first, last);
      if (b == "own")
        after = ContextMarks::After::kOwn;
      else if (b == "kana")
        after = ContextMarks::After::kKana;
      else
        ok = ok && b == "lone";
      // The unused target is always 0 here; operator== compares it too, so a record built
      // elsewhere must also leave it 0 to be equal.
      for (unsigned u = first; ok && u <= last; ++u) marks.after[u] = {after, 0};
    } else {
      ok = false;
    }
    if (!ok) {
      error = "line " + std::to_string(number) + " is not a row: " + line;
      return false;
    }
  }
  return true;
}

std::string FormatContextMarks(const ContextMarks& marks, unsigned codePage,
                               const std::string& localeName) {
  std::string text = "# The marks whose weight in names of code page " + std::to_string(codePage) +
                     " depends on the\n"
                     "# characters before them, as CompareStringA(LOCALE_USER_DEFAULT,\n"
                     "# NORM_IGNORECASE, ...) weighs them under Wine (user locale " +
                     localeName +
                     "), in UTF-16 units:\n"
                     "#   accent MARK ADDS: adds ADDS to the diacritic weight of the last\n"
                     "#     character before it that has one\n"
                     "#   repeat MARK KIND DIACRITIC: weighs as the character before it; after a\n"
                     "#     kana as the kana with the weight of KIND and this DIACRITIC\n"
                     "#   after UNITS lone|own|kana, after UNIT as OTHER: where a repeat mark\n"
                     "#     after these weighs as at a name's start, as a copy no character\n"
                     "#     spells, as after a kana, or as OTHER (characters not listed: a copy)\n"
                     "#   diacritic UNIT BASE WEIGHT: UNIT weighs as BASE but for this diacritic\n"
                     "#   bare UNITS: characters without a diacritic weight of their own\n"
                     "# Written and checked by the Win32 test program dbcs_name_fold_fixture\n"
                     "# (tests/dbcs_name_fold_fixture.cpp); the portable build compares by it.\n";
  // Maps and sets iterate in ascending order, so equal records give the same text, whatever order
  // they were filled in.
  for (const auto& [unit, adds] : marks.accents)
    text += "accent " + Hex(unit) + " " + Hex(adds, 2) + "\n";
  for (const auto& [unit, r] : marks.repeats)
    text += "repeat " + Hex(unit) + " " + Hex(r.kind) + " " + Hex(r.diacritic, 2) + "\n";
  for (ContextMarks::After after :
       {ContextMarks::After::kLone, ContextMarks::After::kOwn, ContextMarks::After::kKana}) {
    // Units are gathered by kind first, so that neighbours of the same kind can share one range
    // row.
    std::set<unsigned> units;
    for (const auto& [unit, f] : marks.after)
      if (f.after == after) units.insert(unit);
    for (const std::string& range : Ranges(units))
      text += "after " + range + " " + AfterName(after) + "\n";
  }
  for (const auto& [unit, f] : marks.after)
    if (f.after == ContextMarks::After::kAs)
      text += "after " + Hex(unit) + " as " + Hex(f.as) + "\n";
  for (const auto& [unit, d] : marks.diacritics)
    text += "diacritic " + Hex(unit) + " " + Hex(d.base) + " " + Hex(d.diacritic, 2) + "\n";
  for (const std::string& range : Ranges(marks.bare)) text += "bare " + range + "\n";
  return text;
}

std::string ContextKey(const UnitFoldMap& folds, const ContextMarks& marks,
                       const std::vector<unsigned>& units) {
  // A unit without a row stands for itself; a row with no units means the character is ignored.
  const auto foldOf = [&folds](unsigned unit) {
    const auto row = folds.find(unit);
    return row == folds.end() ? std::vector<unsigned>{unit} : row->second;
  };
  const auto diacriticOf = [&marks](unsigned unit) {
    const auto row = marks.diacritics.find(unit);
    return row == marks.diacritics.end() ? ContextMarks::Diacritic{unit, 2} : row->second;
  };
  // The service compares a name's weights but its diacritic ones, then its
  // diacritic weights apart from them: an accent adds to the last of those,
  // whichever character it came from.
  std::string weights;
  std::vector<unsigned> diacritics;
  // slot says whether this weight also has a place in the diacritic list. Without one, a following
  // accent goes to an earlier character's place.
  const auto add = [&](const std::string& weight, bool slot, unsigned diacritic) {
    weights += weight + ".";
    if (slot) diacritics.push_back(diacritic);
  };
  // Takes a unit that is already folded: the diacritic and bare tables are looked up by the folded
  // unit, not by the one in the name.
  const auto addUnit = [&](unsigned unit) {
    const ContextMarks::Diacritic d = diacriticOf(unit);
    add(Hex(d.base), marks.bare.count(unit) == 0, d.diacritic);
  };
  bool havePrevious = false;
  unsigned previous = 0;
  for (unsigned unit : units) {
    const auto accent = marks.accents.find(unit);
    if (accent != marks.accents.end()) {
      // After a letter of weight 2 an accent of 3 makes it 5; at the start it stands as a separate
      // 3. Sums keep their low byte: F0 and 20 give 10.
      if (diacritics.empty())
        diacritics.push_back(accent->second);
      else
        diacritics.back() = (diacritics.back() + accent->second) & 0xFF;
      // previous is left alone, so a repeat mark after an accent still refers to the character
      // under it.
      continue;
    }
    const auto repeat = marks.repeats.find(unit);
    if (repeat != marks.repeats.end()) {
      // The lookup is by the unit as it stood in the name, before folding.
      const auto following = havePrevious ? marks.after.find(previous) : marks.after.end();
      if (!havePrevious || (following != marks.after.end() &&
                            following->second.after == ContextMarks::After::kLone)) {
        add("lone", false, 2);
      } else if (following == marks.after.end()) {
        // The copy is built afresh from the tables, so accents added to the original do not carry
        // over to it.
        for (unsigned part : foldOf(previous)) addUnit(part);
      } else if (following->second.after == ContextMarks::After::kAs) {
        for (unsigned part : foldOf(following->second.as)) addUnit(part);
      } else if (following->second.after == ContextMarks::After::kOwn) {
        // at(0) cannot throw: previous is only set to a unit whose fold has at least one part. The
        // "own" prefix keeps this weight apart from the plain hex of any character.
        add("own" + Hex(foldOf(previous).at(0)), true, 2);
      } else {
        // The base, not the folded unit, goes into the key, so kana that differ only in diacritic
        // give the same weight here.
        const unsigned base = diacriticOf(foldOf(previous).at(0)).base;
        add("kana" + Hex(base) + Hex(repeat->second.kind), true, repeat->second.diacritic);
      }
      continue;
    }
    const std::vector<unsigned> parts = foldOf(unit);
    // An ignored character leaves previous as it was, so a repeat mark behind it copies the
    // character before it.
    if (parts.empty()) continue;
    for (unsigned part : parts) addUnit(part);
    // Repeat marks never get here, so several in a row all refer to the same character.
    previous = unit;
    havePrevious = true;
  }
  // Diacritic weights of 02 (and below) at the end count for nothing.
  while (!diacritics.empty() && diacritics.back() <= 2) diacritics.pop_back();
  // Units 0041 and 0042 with diacritics 2 and 5 give "0041.0042.|02|05"; with 5 and 2 the last is
  // dropped, giving "0041.0042.|05".
  std::string key = weights;
  for (unsigned d : diacritics) key += "|" + Hex(d, 2);
  return key;
}
