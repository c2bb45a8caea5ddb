/*
 * Converts a table of byte replacements to and from text, folds names by it, and checks that two
 * ways of comparing names agree. Text parsed into a table gives every byte from 1 to 255 a row;
 * joining the rows of a name's bytes makes a key, and names with equal keys count as equal. The
 * bytes that expand or vanish in a table can be passed on as extra material for the generated
 * names. Those names then go through the two difference checks, which call the caller's key and
 * comparison functions and return readable reports. No state is kept between calls.
 */
#include "tests/support/name_folds.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <unordered_map>

namespace {

// Letters with their other case and ligatures, bytes the service ignores or
// sets beside another one, and a few that look alike but are not equal
// (ordinal a, superscript 2, the tilde and its modifier), with the ASCII
// letters they meet.
constexpr std::string_view kNearBytes =
    "aAeEsStThHoOyYi2-'^~ \x01\x7F\x88\x96\x98\x8C\x9C\xAA\xAD\xB2\xC6\xC9\xDE\xDF\xE6\xE9\xFE"
    "\x9F\xFF";
// The seed and the counts fix the random names: changing any of them changes the list that is
// compared.
constexpr std::uint32_t kSeed = 20261222;
constexpr int kShortRandomNames = 30000;
constexpr int kLongRandomNames = 2000;

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "-" stands for no bytes, so an empty field is an error and not an empty row. "E9" gives 14 * 16
// + 9 = 233. On failure out may hold the bytes read so far.
bool parseHex(std::string_view hex, std::string& out) {
  out.clear();
  if (hex == "-") return true;
  if (hex.empty() || hex.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = hexDigit(hex[i]), low = hexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
  }
  return true;
}

}  // namespace

// The bytes are read as unsigned char so that one from 80 up is not sign-extended: E9 prints as
// "E9", not as the start of "FFFFFFE9".
std::string HexName(std::string_view name) {
  if (name.empty()) return "-";
  std::string out;
  char hex[3];
  for (unsigned char c : name) {
    std::snprintf(hex, sizeof hex, "%02X", c);
    out += hex;
  }
  return out;
}

// Rows go straight into the caller's table, so after a failure it is partly overwritten. When a
// byte has two rows the later one wins.
bool ParseFoldTable(std::string_view text, FoldTable& table, std::string& error) {
  std::array<bool, 256> seen{};
  std::istringstream lines{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    // The note is cut off first, so that its words are not taken for a third field, which makes a
    // row malformed.
    std::istringstream fields(line.substr(0, line.find('#')));
    std::string byteHex, foldHex, rest, byte;
    fields >> byteHex >> foldHex >> rest;
    // The order of the tests matters: byte must be known to hold one character before it indexes
    // the table. A row for byte 0 is refused.
    if (!parseHex(byteHex, byte) || byte.size() != 1 || byte[0] == '\0' ||
        !parseHex(foldHex, table[static_cast<unsigned char>(byte[0])]) || !rest.empty()) {
      error = "line " + std::to_string(number) + " is not a row: " + line;
      return false;
    }
    seen[static_cast<unsigned char>(byte[0])] = true;
  }
  for (int c = 1; c < 256; ++c) {
    if (!seen[c]) {
      error = "no row for byte " + HexName(std::string(1, static_cast<char>(c)));
      return false;
    }
  }
  return true;
}

// Writes what ParseFoldTable reads back: byte DF with the row "SS" becomes "DF 5353", an empty row
// "-". A note is written as it stands, so it must not contain a line break.
std::string FormatFoldTable(const FoldTable& table, const std::array<const char*, 256>& notes,
                            unsigned codePage, const std::string& localeName) {
  std::string text =
      "# How CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, ...) compares\n"
      "# 8-bit names in code page " +
      std::to_string(codePage) + ", as the service answers under Wine\n# (user locale " +
      localeName +
      ").\n"
      "# Written and checked by the Win32 test program name_fold_fixture\n"
      "# (tests/name_fold_fixture.cpp); the portable build folds by it.\n"
      "#\n"
      "# Each row: a byte, then the bytes (hex) that stand for it, \"-\" for\n"
      "# none. Two names compare equal exactly when their bytes, each replaced\n"
      "# by its row, spell the same string.\n";
  for (int c = 1; c < 256; ++c) {
    text += HexName(std::string(1, static_cast<char>(c))) + " " + HexName(table[c]);
    if (notes[c] != nullptr) text += std::string("  # ") + notes[c];
    text += "\n";
  }
  return text;
}

// One pass only: the bytes of a row are not folded again, so each row must already be in its final
// spelling.
std::string FoldedName(const FoldTable& table, std::string_view name) {
  std::string folded;
  for (unsigned char c : name) folded += table[c];
  return folded;
}

std::string ExpandingBytes(const FoldTable& table) {
  std::array<bool, 256> folding{};
  for (int c = 1; c < 256; ++c) {
    if (table[c].size() == 1) continue;
    folding[c] = true;
    for (unsigned char b : table[c]) folding[b] = true;
  }
  std::string bytes;
  // Collecting from the flags gives each byte once, in ascending order, however many rows share
  // it.
  for (int c = 1; c < 256; ++c)
    if (folding[c]) bytes += static_cast<char>(c);
  return bytes;
}

std::vector<std::string> NamesToCompare(std::string_view moreNear, unsigned longerOneIn) {
  std::string near(kNearBytes);
  for (char c : moreNear)
    if (near.find(c) == std::string::npos) near += c;
  std::vector<std::string> names;
  // 255 + 255 * 255 = 65280 names. Byte 0 is left out, as it would end a C string.
  for (int a = 1; a < 256; ++a) {
    names.emplace_back(1, static_cast<char>(a));
    for (int b = 1; b < 256; ++b) names.push_back({static_cast<char>(a), static_cast<char>(b)});
  }
  // The sample's own engine, so that the random names below are the same
  // whether or not the triples are sampled.
  std::mt19937 sample(kSeed + 1);
  // With longerOneIn at 0 or 1 the test stops before the modulo, so nothing is drawn and nothing
  // is divided by zero.
  for (char a : near)
    for (char b : near)
      for (char c : near)
        if (longerOneIn <= 1 || sample() % longerOneIn == 0) names.push_back({a, b, c});
  // Our own draws from the engine's plain output: its sequence is fixed by
  // the standard, so both builds see the same names.
  std::mt19937 random(kSeed);
  // Lengths run from 4 to 8. The number of draws does not depend on the size of near, so the long
  // names below stay the same whatever moreNear adds.
  for (int i = 0; i < kShortRandomNames; ++i) {
    std::string name(4 + random() % 5, '\0');
    for (char& c : name) c = near[random() % near.size()];
    names.push_back(name);
  }
  // Lengths run from 9 to 64, over bytes 1 to 255.
  for (int i = 0; i < kLongRandomNames; ++i) {
    std::string name(9 + random() % 56, '\0');
    for (char& c : name) c = static_cast<char>(1 + random() % 255);
    names.push_back(name);
  }
  return names;
}

std::vector<std::string> GroupingDifferences(const std::vector<std::string>& names,
                                             const NameKeyFunction& expected,
                                             const NameKeyFunction& actual,
                                             std::size_t maxReports) {
  // Two groupings agree exactly when every name has the same first name of
  // its group under both.
  std::unordered_map<std::string, std::size_t> firstExpected, firstActual;
  // With expected keys K, K, L and actual keys K, L, L, the second name has firsts 0 and 1 and the
  // third 2 and 1, so both are reported. The keys' own text may differ between the two functions;
  // only the grouping counts.
  std::vector<std::string> reports;
  for (std::size_t i = 0; i < names.size() && reports.size() < maxReports; ++i) {
    // emplace leaves an existing entry alone, so the index is that of the first name with this
    // key.
    const std::size_t e = firstExpected.emplace(expected(names[i]), i).first->second;
    const std::size_t a = firstActual.emplace(actual(names[i]), i).first->second;
    if (e != a) {
      reports.push_back(HexName(names[i]) + ": expected equal to " + HexName(names[e]) +
                        ", found equal to " + HexName(names[a]));
    }
  }
  return reports;
}

std::vector<std::string> ComparisonDifferences(const std::vector<std::string>& names,
                                               const NameKeyFunction& key,
                                               const NameCompareFunction& equal,
                                               std::size_t maxReports) {
  // An ordered map, because the second loop needs the keys sorted to find neighbours. Comparing
  // with the first name of a key and then with neighbours takes fewer than two calls a name
  // instead of one for every pair.
  std::map<std::string, std::size_t> firstByKey;
  std::vector<std::string> reports;
  for (std::size_t i = 0; i < names.size() && reports.size() < maxReports; ++i) {
    // A key's first name is compared with itself, which also checks that the comparison finds a
    // name equal to itself.
    const std::size_t first = firstByKey.emplace(key(names[i]), i).first->second;
    if (!equal(names[i], names[first]))
      reports.push_back(HexName(names[i]) + " and " + HexName(names[first]) +
                        " share a key but compare unequal");
  }
  const std::string* previous = nullptr;
  for (const auto& entry : firstByKey) {
    if (reports.size() >= maxReports) break;
    const std::string& name = names[entry.second];
    if (previous != nullptr && equal(*previous, name))
      reports.push_back(HexName(*previous) + " and " + HexName(name) +
                        " have different keys but compare equal");
    previous = &name;
  }
  return reports;
}
