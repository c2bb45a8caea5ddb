/*
 * Reads and writes a table that gives each byte, and some runs of two or three bytes, a spelling
 * and accent weights, and turns a name into a key by it. WeightedName takes the longest run that
 * starts at each position, else the single byte, and gathers spelling and accents apart, so that a
 * mark can change the accent before it. The last three functions draw from a table the bytes and
 * names that exercise its less plain rows. Rows of single bytes go through FoldedName, so the two
 * kinds of table share that step.
 */
#include "tests/support/name_weights.h"

#include <cctype>
#include <cstdio>
#include <set>
#include <sstream>

namespace {

// No weights give an empty text here, not "-"; formatAccents adds the dash itself.
std::string hexOf(const std::vector<std::uint8_t>& weights) {
  std::string text;
  char hex[3];
  for (std::uint8_t w : weights) {
    std::snprintf(hex, sizeof hex, "%02X", w);
    text += hex;
  }
  return text;
}

bool parseBytes(std::string_view hex, std::string& out) {
  out.clear();
  if (hex == "-") return true;
  if (hex.empty() || hex.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    if (std::sscanf(std::string(hex.substr(i, 2)).c_str(), "%2X", &value) != 1) return false;
    // sscanf alone would take "+5" or "5G" as 5, so both characters must be hex digits.
    if (!std::isxdigit(static_cast<unsigned char>(hex[i])) ||
        !std::isxdigit(static_cast<unsigned char>(hex[i + 1])))
      return false;
    out += static_cast<char>(value);
  }
  return true;
}

// "-" is no accent, "0203" the two weights 2 and 3, and "+0D" a mark of weight 13. A mark must
// have exactly one weight, which addAccents relies on when it reads weights[0].
bool parseAccents(std::string_view text, Accents& accents) {
  accents = Accents();
  if (text == "-") return true;
  if (!text.empty() && text[0] == '+') {
    accents.mark = true;
    text.remove_prefix(1);
  }
  std::string bytes;
  // parseBytes would accept the dash of "+-" as an empty list, so it is refused here.
  if (text == "-" || !parseBytes(text, bytes) || bytes.empty()) return false;
  if (accents.mark && bytes.size() != 1) return false;
  for (char b : bytes) accents.weights.push_back(static_cast<std::uint8_t>(b));
  return true;
}

std::string formatAccents(const Accents& accents) {
  if (accents.weights.empty()) return "-";
  return (accents.mark ? "+" : "") + hexOf(accents.weights);
}

void addAccents(const Accents& accents, std::vector<std::uint8_t>& sum) {
  if (accents.mark && !sum.empty()) {
    // The sum wraps at 256: F0 and a mark of 20 (hex) leave 10. A mark with no accent before it
    // falls through and is appended as an accent of its own.
    sum.back() = static_cast<std::uint8_t>(sum.back() + accents.weights[0]);
    return;
  }
  sum.insert(sum.end(), accents.weights.begin(), accents.weights.end());
}

// The longest entry that starts at i: three bytes before two.
const WeightedPair* pairAt(const WeightTable& table, std::string_view name, std::size_t i) {
  const WeightedPair* found = nullptr;
  for (const WeightedPair& pair : table.pairs) {
    // substr stops at the end of the name, so a run cut short there does not match.
    if (name.substr(i, pair.bytes.size()) != pair.bytes) continue;
    if (found == nullptr || pair.bytes.size() > found->bytes.size()) found = &pair;
  }
  return found;
}

}  // namespace

bool ParseWeightTable(std::string_view text, WeightTable& table, std::string& error) {
  // Starts from an empty table, so no row or pair of an earlier one stays; after a failure it
  // holds the rows read up to then.
  table = WeightTable();
  std::array<bool, 256> seen{};
  std::istringstream lines{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line.substr(0, line.find('#')));
    std::string bytesHex, spellingHex, accentsText, rest, bytes;
    fields >> bytesHex >> spellingHex >> accentsText >> rest;
    const auto bad = [&] {
      error = "line " + std::to_string(number) + " is not a row: " + line;
      return false;
    };
    if (!parseBytes(bytesHex, bytes) || bytes.empty() || bytes.size() > 3 || !rest.empty())
      return bad();
    Accents accents;
    if (!parseAccents(accentsText, accents)) return bad();
    if (bytes.size() == 1) {
      const auto c = static_cast<unsigned char>(bytes[0]);
      // Byte zero can have no row, so rows[0] stays empty and WeightedName can use zero bytes as
      // marks of its own.
      if (c == 0 || !parseBytes(spellingHex, table.rows[c]) || table.rows[c].size() > 2)
        return bad();
      table.accents[c] = accents;
      seen[c] = true;
      continue;
    }
    WeightedPair pair;
    pair.bytes = bytes;
    pair.accents = accents;
    // "@" names a letter by the run of two or three bytes that stands for it. Without "@" the
    // field is a spelling of up to three bytes, or "-" for none. An empty letter is how the other
    // functions tell the second case.
    if (!spellingHex.empty() && spellingHex[0] == '@') {
      if (!parseBytes(spellingHex.substr(1), pair.letter) || pair.letter.size() < 2 ||
          pair.letter.size() > 3)
        return bad();
    } else if (!parseBytes(spellingHex, pair.spelling) || pair.spelling.size() > 3) {
      return bad();
    }
    // Strictly ascending, so a repeated run is refused too. A run sorts before a longer one that
    // begins with it.
    if (!table.pairs.empty() && table.pairs.back().bytes >= bytes) {
      error = "line " + std::to_string(number) + ": pairs out of order";
      return false;
    }
    table.pairs.push_back(pair);
  }
  for (int c = 1; c < 256; ++c) {
    if (!seen[c]) {
      error = "no row for byte " + HexName(std::string(1, static_cast<char>(c)));
      return false;
    }
  }
  return true;
}

std::string FormatWeightTable(const WeightTable& table, unsigned codePage,
                              const std::string& localeName) {
  std::string text =
      "# How CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, ...) compares\n"
      "# 8-bit names in code page " +
      std::to_string(codePage) + ", as the service answers under Wine\n# (user locale " +
      localeName +
      ").\n"
      "# Written and checked by the Win32 test program name_weight_fixture\n"
      "# (tests/name_weight_fixture.cpp); the portable build compares by it.\n"
      "#\n"
      "# A byte's row: the byte, the bytes (hex) that stand for it with its\n"
      "# accents set aside (\"-\" for none), then its accents: \"-\" for none,\n"
      "# a weight for each letter it stands for, or \"+\" and the weight of a\n"
      "# mark, which is added to the accent before it (modulo 256).\n"
      "# A pair's row: two bytes the locale weighs as one letter, what stands\n"
      "# for them (bytes, or \"@\" and the pair that names a letter no byte is),\n"
      "# then their accents.\n"
      "# Two names are equal exactly when the bytes that stand for them, read\n"
      "# left to right (a pair where one starts), spell the same, and so do\n"
      "# their accents, leaving out those of 2 and below at the end.\n";
  // The note on three-byte rows is written once, and only for a table that has such a row.
  for (const WeightedPair& pair : table.pairs) {
    if (pair.bytes.size() != 3) continue;
    text +=
        "# A row of three bytes is a letter as a pair's row is; where one\n"
        "# starts, it is read before a pair.\n";
    break;
  }
  for (int c = 1; c < 256; ++c) {
    text += HexName(std::string(1, static_cast<char>(c))) + " " + HexName(table.rows[c]) + " " +
            formatAccents(table.accents[c]) + "\n";
  }
  // Written in the order held; ParseWeightTable accepts the text only if that order is ascending.
  for (const WeightedPair& pair : table.pairs) {
    text += HexName(pair.bytes) + " " +
            (pair.letter.empty() ? HexName(pair.spelling) : "@" + HexName(pair.letter)) + " " +
            formatAccents(pair.accents) + "\n";
  }
  return text;
}

std::string WeightedName(const WeightTable& table, std::string_view name) {
  std::string spelled;
  std::vector<std::uint8_t> accents;
  // Each pass moves on by the bytes it used, three, two or one, so a byte taken into a run is not
  // weighed again alone.
  for (std::size_t i = 0; i < name.size();) {
    if (const WeightedPair* pair = pairAt(table, name, i)) {
      // No row holds a zero byte: a pair's own letter meets no spelling,
      // nor a letter that another begins.
      spelled += pair->letter.empty() ? FoldedName(table.rows, pair->spelling)
                                      : std::string(1, '\0') + pair->letter + '\0';
      addAccents(pair->accents, accents);
      i += pair->bytes.size();
      continue;
    }
    const auto c = static_cast<unsigned char>(name[i]);
    // A byte with an empty row adds no spelling but may still add accents, as the two are looked
    // up apart.
    spelled += FoldedName(table.rows, std::string_view(name).substr(i, 1));
    addAccents(table.accents[c], accents);
    ++i;
  }
  while (!accents.empty() && accents.back() <= 2) accents.pop_back();
  // The end was trimmed after the marks were added, so a sum that wraps to 2 or less goes too.
  // Weights 02 0E 02 become "020E": the first 02 stays because a larger one follows. The hex part
  // holds no "|", so the last one in the key always parts spelling from accents.
  return spelled + "|" + hexOf(accents);
}

std::string WeightedBytes(const WeightTable& table) {
  std::set<unsigned char> bytes;
  std::set<std::vector<std::uint8_t>> accentSets;
  for (int c = 1; c < 256; ++c) {
    const std::string& row = table.rows[c];
    const Accents& accents = table.accents[c];
    // Plain means that the byte stands for itself; a letter spelled as its other case is not plain
    // and is added with its row.
    const bool plain = row.size() == 1 && static_cast<unsigned char>(row[0]) == c;
    if (!plain || accents.mark || accents.weights.size() > 1) {
      bytes.insert(static_cast<unsigned char>(c));
      for (unsigned char b : row) bytes.insert(b);
    }
    // The first byte to show a given list of weights stands for all that share it.
    if (accentSets.insert(accents.weights).second) bytes.insert(static_cast<unsigned char>(c));
  }
  // The bytes of a few pairs, each with a first byte of its own: Thai has
  // hundreds of pairs, which the two-byte names cover.
  constexpr std::size_t kPairs = 6;
  std::set<unsigned char> firsts;
  for (const WeightedPair& pair : table.pairs) {
    if (firsts.size() == kPairs) break;
    // A pair whose first byte was already met is skipped and does not count towards the limit.
    if (!firsts.insert(static_cast<unsigned char>(pair.bytes[0])).second) continue;
    for (unsigned char b : pair.bytes + pair.spelling) bytes.insert(b);
  }
  return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> MarkRuns(const WeightTable& table) {
  std::vector<std::string> names;
  for (int c = 1; c < 256; ++c) {
    if (!table.accents[c].mark) continue;
    for (const std::string& start : {std::string(), std::string("a"), std::string("-")}) {
      // 900 names for each mark. With a weight of 1, 300 marks alone sum to 300 - 256 = 44.
      for (int count = 1; count <= 300; ++count)
        names.push_back(start + std::string(count, static_cast<char>(c)));
    }
  }
  return names;
}

std::vector<std::string> LetterRuns(const WeightTable& table) {
  std::set<char> inPairs, inTriples;
  for (const WeightedPair& pair : table.pairs)
    for (char b : pair.bytes) (pair.bytes.size() == 3 ? inTriples : inPairs).insert(b);
  std::vector<std::string> names;
  // runs needs a set that is not empty, or its counter would never reach the end; past this return
  // both sets have bytes.
  if (inTriples.empty()) return names;
  for (char b : inTriples) inPairs.insert(b);
  // Counts through every name of the given length like an odometer whose first place turns
  // fastest: a place that reaches the end goes back to 0 and carries to the next, and a carry out
  // of the last place ends it. Three bytes at length 5 give 3^5 = 243 names.
  const auto runs = [&names](const std::set<char>& set, std::size_t length) {
    const std::string bytes(set.begin(), set.end());
    std::vector<std::size_t> at(length, 0);
    while (true) {
      std::string name;
      for (std::size_t i : at) name += bytes[i];
      names.push_back(name);
      std::size_t k = 0;
      while (k < length && ++at[k] == bytes.size()) at[k++] = 0;
      if (k == length) return;
    }
  };
  runs(inPairs, 4);
  runs(inTriples, 5);
  return names;
}
