// The portable comparison of 8-bit names against the tables that the Win32
// program name_fold_fixture checks against the service. ctest runs this
// program under C and C.UTF-8, and under the (UTF-8) locale of each code
// page with a table of its own (INISECTIONS_FOLD_TABLE names the table,
// INISECTIONS_EXPECT_CODEPAGE its code page): the Linux locale's character
// set changes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "codepage/code_page.h"
#include "functions/name_comparison.h"
#include "platform/platform.h"
#include "platform/posix_locale_names.h"
#include "testing/reference_lookups.h"
#include "tests/support/context_marks.h"
#include "tests/support/name_compare_rows.h"
#include "tests/support/name_folds.h"
#include "tests/support/name_weights.h"
#include "tests/support/test_files.h"

namespace {

constexpr std::size_t kMaxReports = 20;

// Under the sanitizers each name costs many times its plain price, so there
// the enumerations weigh a seeded sample of their three-byte names; the plain
// build, where a wrong weight is caught, weighs them all.
#ifndef INISECTIONS_LONGER_NAMES_ONE_IN
#define INISECTIONS_LONGER_NAMES_ONE_IN 1
#endif
constexpr unsigned kLongerNamesOneIn = INISECTIONS_LONGER_NAMES_ONE_IN;

std::string Key(const std::string& name) { return inisections::NameKey(name); }
bool Equal(const std::string& a, const std::string& b) { return inisections::NamesEqual(a, b); }

std::string ReportLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

const char* FoldTablePath() {
  const char* path = std::getenv("INISECTIONS_FOLD_TABLE");
  return path != nullptr ? path : INISECTIONS_DEFAULT_FOLD_TABLE;
}

// Rows written for code page 1252 run only where it is the code page.
bool Cp1252() { return GetACP() == 1252; }

TEST(PortableNameComparison, RunsInTheLocaleAsked) {
  const char* codePage = std::getenv("INISECTIONS_EXPECT_CODEPAGE");
  if (codePage == nullptr) GTEST_SKIP() << "no code page asked for";
  EXPECT_EQ(GetACP(), std::strtoul(codePage, nullptr, 10));
}

// Every one- and two-byte name, the three-byte names near the bytes that
// fold, and random names: grouped as the table groups them, and the
// comparison agrees with the keys the merge indexes names by.
TEST(PortableNameComparison, FoldsAsTheServiceTable) {
  if (std::getenv("INISECTIONS_UNIT_FOLD_TABLE") != nullptr)
    GTEST_SKIP() << "a double-byte code page: its table is of units";
  if (std::getenv("INISECTIONS_WEIGHT_TABLE") != nullptr)
    GTEST_SKIP() << "a code page with accents: its table holds them";
  FoldTable table;
  std::string error;
  ASSERT_TRUE(ParseFoldTable(ReadFileBytes(FoldTablePath()), table, error)) << error;
  const std::vector<std::string> names = NamesToCompare(ExpandingBytes(table), kLongerNamesOneIn);
  const auto folded = [&table](const std::string& name) { return FoldedName(table, name); };
  EXPECT_EQ(ReportLines(GroupingDifferences(names, folded, Key, kMaxReports)), "");
  EXPECT_EQ(ReportLines(ComparisonDifferences(names, Key, Equal, kMaxReports)), "");
}

// In a code page with accents (platform/cp<N>_name_weights.txt), the same
// names, runs of each mark up to where their sum passes 255, runs of the
// letters of a table with triples, and names around each pair: grouped as
// the table's rule groups them.
TEST(PortableNameComparison, WeighsAsTheServiceTable) {
  const char* path = std::getenv("INISECTIONS_WEIGHT_TABLE");
  if (path == nullptr) GTEST_SKIP() << "not a code page with accents";
  WeightTable table;
  std::string error;
  ASSERT_TRUE(ParseWeightTable(ReadFileBytes(path), table, error)) << error;
  std::vector<std::string> names = NamesToCompare(WeightedBytes(table), kLongerNamesOneIn);
  for (std::string& name : MarkRuns(table)) names.push_back(std::move(name));
  for (std::string& name : LetterRuns(table)) names.push_back(std::move(name));
  // Every pair, alone, after a letter, before a mark and split by a hyphen.
  for (const WeightedPair& pair : table.pairs) {
    for (const std::string& name :
         {pair.bytes, "a" + pair.bytes, pair.bytes + pair.bytes.substr(1), pair.bytes + "\xE8",
          pair.bytes.substr(0, 1) + "-" + pair.bytes.substr(1)})
      names.push_back(name);
  }
  const auto weighted = [&table](const std::string& name) { return WeightedName(table, name); };
  EXPECT_EQ(ReportLines(GroupingDifferences(names, weighted, Key, kMaxReports)), "");
  EXPECT_EQ(ReportLines(ComparisonDifferences(names, Key, Equal, kMaxReports)), "");
  // A name ends where its length says: the bytes after it, which would make
  // a pair or a triple with it, are not the name's.
  for (const WeightedPair& pair : table.pairs) {
    SCOPED_TRACE(HexName(pair.bytes));
    for (std::size_t length = 1; length < pair.bytes.size(); ++length)
      EXPECT_EQ(Key(std::string(std::string_view(pair.bytes).substr(0, length))),
                inisections::NameKey(std::string_view(pair.bytes).substr(0, length)));
  }
}

// A double-byte code page's table of units (platform/cp<N>_unit_folds.txt):
// unit -> the units it is compared as.
std::map<unsigned, std::vector<unsigned>> ParseUnitFolds(const std::string& text) {
  std::map<unsigned, std::vector<unsigned>> folds;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string unit, part;
    fields >> unit;
    auto& row = folds[std::stoul(unit, nullptr, 16)];
    while (fields >> part)
      if (part != "-") row.push_back(std::stoul(part, nullptr, 16));
  }
  return folds;
}

// The units a name of a double-byte code page reads as, by the code page's
// tables.
std::vector<unsigned> UnitsOf(const inisections::codepage::CodePage& page,
                              const std::string& name) {
  namespace cp = inisections::codepage;
  std::vector<unsigned> units;
  const auto* s = reinterpret_cast<const unsigned char*>(name.data());
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (cp::IsLead(page, s[i]) && i + 1 < name.size() &&
        cp::DecodePair(page, s[i], s[i + 1]) != cp::kAlone) {
      units.push_back(cp::DecodePair(page, s[i], s[i + 1]));
      ++i;
    } else {
      units.push_back(cp::DecodeSingle(page, s[i]));
    }
  }
  return units;
}

// The record of marks named by INISECTIONS_CONTEXT_MARKS, or none.
ContextMarks ContextMarksAsked() {
  ContextMarks marks;
  const char* path = std::getenv("INISECTIONS_CONTEXT_MARKS");
  std::string error;
  if (path != nullptr && !ParseContextMarks(ReadFileBytes(path), marks, error))
    ADD_FAILURE() << error;
  return marks;
}

// In a double-byte code page, random names of its characters (those the
// table lists, their rows' units, ASCII letters, any pair, a lead byte
// alone) are grouped as the table of units groups them: each name read
// through the code page's tables (checked against the service by
// code_page_fixture), each unit replaced by its row, and the marks among
// them weighed as the code page's record of marks says.
TEST(PortableNameComparison, DoubleByteNamesFoldAsTheUnitTable) {
  const char* path = std::getenv("INISECTIONS_UNIT_FOLD_TABLE");
  if (path == nullptr) GTEST_SKIP() << "not a double-byte code page";
  namespace cp = inisections::codepage;
  const cp::CodePage* page = cp::Find(GetACP());
  ASSERT_NE(page, nullptr);
  const auto folds = ParseUnitFolds(ReadFileBytes(path));
  ASSERT_GT(folds.size(), 50u);
  std::vector<std::string> alphabet;
  const auto addUnit = [&](unsigned unit) {
    const unsigned bytes = cp::Encode(*page, static_cast<char16_t>(unit));
    if (!cp::EncodesExactly(*page, static_cast<char16_t>(unit))) return;
    alphabet.push_back(
        bytes > 0xFF ? std::string{static_cast<char>(bytes >> 8), static_cast<char>(bytes & 0xFF)}
                     : std::string(1, static_cast<char>(bytes)));
  };
  for (const auto& [unit, row] : folds) {
    addUnit(unit);
    for (unsigned part : row) addUnit(part);
  }
  for (char c : std::string("AaZzMmCc?")) alphabet.emplace_back(1, c);
  std::mt19937 random(20261224);
  std::vector<std::string> names;
  for (int i = 0; i < 20000; ++i) {
    std::string name;
    const int length = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < length; ++k) {
      const unsigned pick = random() % 8;
      if (pick == 0) {
        name += static_cast<char>(0x81 + random() % 0x7E);
        name += static_cast<char>(0x40 + random() % 0xBF);
      } else {
        name += alphabet[random() % alphabet.size()];
      }
    }
    if (i % 5 == 0) name += static_cast<char>(0x81 + random() % 0x1F);  // a lead byte alone
    names.push_back(name);
  }
  // Every pair, each lead byte with every byte but NUL after it: the bytes
  // no table lists (a trail of 0xFF) read as the code page's default.
  for (unsigned lead = 0x80; lead < 0x100; ++lead) {
    if (!cp::IsLead(*page, static_cast<unsigned char>(lead))) continue;
    for (unsigned trail = 1; trail < 0x100; ++trail)
      names.push_back({static_cast<char>(lead), static_cast<char>(trail)});
  }
  const ContextMarks marks = ContextMarksAsked();
  const auto folded = [&](const std::string& name) {
    return ContextKey(folds, marks, UnitsOf(*page, name));
  };
  EXPECT_EQ(ReportLines(GroupingDifferences(names, folded, Key, kMaxReports)), "");
  EXPECT_EQ(ReportLines(ComparisonDifferences(names, Key, Equal, kMaxReports)), "");
}

// In a double-byte code page, random names of its marks among the
// characters its record of marks lists, kana, letters and symbols, and each
// mark after each of those, are grouped as the record's rule groups them
// (the rule the Win32 program dbcs_name_fold_fixture holds to the service).
TEST(PortableNameComparison, DoubleByteMarksWeighAsTheRecord) {
  const char* path = std::getenv("INISECTIONS_CONTEXT_MARKS");
  const char* unitPath = std::getenv("INISECTIONS_UNIT_FOLD_TABLE");
  if (path == nullptr || unitPath == nullptr) GTEST_SKIP() << "not a double-byte code page";
  namespace cp = inisections::codepage;
  const cp::CodePage* page = cp::Find(GetACP());
  ASSERT_NE(page, nullptr);
  const auto folds = ParseUnitFolds(ReadFileBytes(unitPath));
  const ContextMarks marks = ContextMarksAsked();
  const auto bytesOf = [&](unsigned unit) -> std::string {
    if (!cp::EncodesExactly(*page, static_cast<char16_t>(unit))) return "";
    const unsigned bytes = cp::Encode(*page, static_cast<char16_t>(unit));
    return bytes > 0xFF
               ? std::string{static_cast<char>(bytes >> 8), static_cast<char>(bytes & 0xFF)}
               : std::string(1, static_cast<char>(bytes));
  };
  std::vector<std::string> markBytes, others;
  for (const auto& [unit, adds] : marks.accents) markBytes.push_back(bytesOf(unit));
  for (const auto& [unit, repeat] : marks.repeats) markBytes.push_back(bytesOf(unit));
  if (markBytes.empty()) GTEST_SKIP() << "no marks in this code page";
  std::set<unsigned> chosen = {'A', 'a', 'z', '1', '-', '\'', '_', 0x4E00, 0x4E2D, 0x65E5};
  for (const auto& [unit, following] : marks.after) chosen.insert(unit);
  for (const auto& [unit, d] : marks.diacritics) chosen.insert(unit);
  for (const auto& [unit, row] : folds)
    if (row.size() != 1) chosen.insert(unit);
  std::size_t bare = 0;
  for (unsigned unit : marks.bare)
    if (bare++ % 97 == 0) chosen.insert(unit);
  for (unsigned unit : chosen)
    if (!bytesOf(unit).empty()) others.push_back(bytesOf(unit));
  std::vector<std::string> names;
  for (const std::string& other : others)
    for (const std::string& mark : markBytes) names.push_back(other + mark);
  std::mt19937 random(20261224);
  for (int i = 0; i < 20000; ++i) {
    std::string name;
    const int length = 2 + static_cast<int>(random() % 5);
    for (int k = 0; k < length; ++k)
      name += random() % 8 < 3 ? markBytes[random() % markBytes.size()]
                               : others[random() % others.size()];
    names.push_back(name);
  }
  const auto rule = [&](const std::string& name) {
    return ContextKey(folds, marks, UnitsOf(*page, name));
  };
  EXPECT_EQ(ReportLines(GroupingDifferences(names, rule, Key, kMaxReports)), "");
  EXPECT_EQ(ReportLines(ComparisonDifferences(names, Key, Equal, kMaxReports)), "");
}

// The stand-ins answer 0, as the Windows functions do, where there is no
// text to compare or no sort key asked for.
TEST(PortableNameComparison, RequestsWithoutTextAnswerNothing) {
  const DWORD sortKey = LCMAP_SORTKEY | NORM_IGNORECASE;
  char key[16] = {};
  EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, nullptr, -1, "a", -1), 0);
  EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, "a", -1, nullptr, -1), 0);
  EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, "A", -1, "a", -1), CSTR_EQUAL);
  EXPECT_EQ(LCMapStringA(LOCALE_USER_DEFAULT, sortKey, nullptr, -1, key, sizeof key), 0);
  EXPECT_EQ(LCMapStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, "a", -1, key, sizeof key), 0);
  EXPECT_EQ(LCMapStringA(LOCALE_USER_DEFAULT, sortKey, "a", -1, key, sizeof key), 2);
}

// A lead byte that ends a name is read alone, never with the byte after the
// name in memory: each name below ends where its memory ends (a read after
// it shows under AddressSanitizer), and its key is that of the same bytes
// followed by a byte that the lead byte would take. In the middle of a name
// the lead byte takes that byte, and the name is another.
TEST(PortableNameComparison, LeadByteEndingANameTakesNoByteAfterIt) {
  const auto keyOf = [](const char* name, int length) {
    const DWORD flags = LCMAP_SORTKEY | NORM_IGNORECASE;
    char key[64] = {};
    const int made = LCMapStringA(LOCALE_USER_DEFAULT, flags, name, length, key, sizeof key);
    return std::string(key, made > 0 ? static_cast<std::size_t>(made) : 0);
  };
  int leads = 0;
  for (unsigned lead = 0x80; lead < 0x100; ++lead) {
    if (!IsDBCSLeadByte(static_cast<BYTE>(lead))) continue;
    ++leads;
    SCOPED_TRACE("lead " + std::to_string(lead));
    for (const char* before : {"", "A"}) {
      const std::size_t length = std::strlen(before) + 1;
      const auto exact = std::make_unique<char[]>(length);
      std::memcpy(exact.get(), before, length - 1);
      exact[length - 1] = static_cast<char>(lead);
      const std::string followed = std::string(exact.get(), length) + "\x60";
      const int n = static_cast<int>(length);
      EXPECT_EQ(keyOf(exact.get(), n), keyOf(followed.data(), n));
      EXPECT_EQ(
          CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, exact.get(), n, followed.data(), n),
          CSTR_EQUAL);
      EXPECT_NE(keyOf(followed.data(), n + 1), keyOf(followed.data(), n) + "\x60");
    }
  }
  if (leads == 0) GTEST_SKIP() << "not a double-byte code page";
}

// A byte of code page 1252 takes two bytes of the key, so that names of
// half the length reach the size where the key, with its closing zero, no
// longer fits the merge's first buffer of 256 bytes.
TEST(PortableNameComparison, KeysAroundTheFirstBufferSize) {
  if (!Cp1252()) GTEST_SKIP() << "rows for code page 1252";
  if (std::getenv("INISECTIONS_WEIGHT_TABLE") != nullptr)
    GTEST_SKIP() << "a locale whose keys hold accents";
  const struct {
    std::size_t highBytes, asciiBytes, keySize;
  } kCases[] = {{127, 0, 255}, {127, 1, 256}, {128, 0, 257}};
  for (const auto& c : kCases) {
    SCOPED_TRACE("key of " + std::to_string(c.keySize) + " bytes");
    const std::string lower = std::string(c.highBytes, '\xE9') + std::string(c.asciiBytes, 'x');
    const std::string upper = std::string(c.highBytes, '\xC9') + std::string(c.asciiBytes, 'X');
    EXPECT_EQ(Key(lower).size(), c.keySize);
    EXPECT_EQ(Key(lower), Key(upper));
    EXPECT_TRUE(Equal(lower, upper));
    EXPECT_NE(Key(lower), Key(lower + "\xE9"));
    EXPECT_EQ(Key(std::string(c.highBytes, '\xDF')), Key(std::string(2 * c.highBytes, 'S')));
  }
}

// The sort key straight from the platform, as the merge asked for it before
// names of ASCII bytes took the table.
std::string ServiceKey(const std::string& name) {
  const DWORD flags = LCMAP_SORTKEY | NORM_IGNORECASE;
  const int length = static_cast<int>(name.size());
  const int needed = LCMapStringA(LOCALE_USER_DEFAULT, flags, name.data(), length, nullptr, 0);
  std::string key(static_cast<std::size_t>(needed), '\0');
  LCMapStringA(LOCALE_USER_DEFAULT, flags, name.data(), length, &key[0], needed);
  return key;
}

// The platform's rules for ASCII bytes, spelled as the configurations
// expect them: the pairs of bytes that begin one letter, and the bytes that
// stand for more in a key than their small letter with the accent most
// letters carry (2 in the tables of the service's weights).
std::string RulePairs(const inisections::AsciiSortKeys& rules) {
  std::string pairs;
  for (int c = 0; c < 0x80; ++c)
    for (int d = 0; d < 0x80; ++d)
      if ((rules.pairs[c][d / 64] >> (d % 64)) & 1) {
        if (!pairs.empty()) pairs += ' ';
        pairs += static_cast<char>(c);
        pairs += static_cast<char>(d);
      }
  return pairs;
}

std::string RuleOwnAccents(const inisections::AsciiSortKeys& rules) {
  std::string bytes;
  for (int c = 0; c < 0x80; ++c) {
    const int lower = c >= 'A' && c <= 'Z' ? c + 32 : c;
    if (rules.folds[c] != lower || rules.accents[c] > 2) bytes += static_cast<char>(c);
  }
  return bytes;
}

// What a configuration expects of a name of ASCII bytes: plain exactly when
// it has no "=" and none of the pairs of INISECTIONS_EXPECT_ASCII_PAIRS, in
// any letter case. The bytes of INISECTIONS_EXPECT_ASCII_ACCENTS, whose
// accent counts in a key, leave a name plain.
struct ExpectedPlain {
  ExpectedPlain() {
    const char* p = std::getenv("INISECTIONS_EXPECT_ASCII_PAIRS");
    const char* a = std::getenv("INISECTIONS_EXPECT_ASCII_ACCENTS");
    set = p != nullptr && a != nullptr;
    if (!set) return;
    pairs = p;
    accents = a;
    std::istringstream words(pairs);
    for (std::string pair; words >> pair;) pairList.push_back(pair);
  }
  static std::string Small(std::string text) {
    for (char& c : text)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return text;
  }
  bool Plain(const std::string& name) const {
    if (name.empty() || name.find('=') != std::string::npos) return false;
    for (char c : name)
      if (static_cast<unsigned char>(c) >= 0x80) return false;
    for (const std::string& pair : pairList)
      if (Small(name).find(Small(pair)) != std::string::npos) return false;
    return true;
  }
  bool set = false;
  std::string pairs, accents;
  std::vector<std::string> pairList;
};

// The names of a list that MakePlain takes or leaves against what the
// configuration expects, or whose key from MakePlain or Make, or its hash,
// is not the service's.
std::vector<std::string> WronglyKeyed(const ExpectedPlain& expected,
                                      const std::vector<std::string>& names) {
  inisections::NameKeys keys;
  std::vector<std::string> wrong;
  for (const std::string& name : names) {
    const std::string service = ServiceKey(name);
    const std::uint32_t hash = inisections::NameKeyHash(service);
    const bool plain = keys.MakePlain(name);
    if (plain != expected.Plain(name))
      wrong.push_back(HexName(name) + (plain ? " plain" : " not plain"));
    else if (plain && (keys.Key() != service || keys.Hash() != hash))
      wrong.push_back(HexName(name) + " plain, another key or hash");
    keys.Make(name);
    if (keys.Key() != service || keys.Hash() != hash)
      wrong.push_back(HexName(name) + " made another key or hash");
    if (wrong.size() >= kMaxReports) break;
  }
  return wrong;
}

// Like the service's sort keys, which end at their first zero byte, every
// key holds no zero byte but its last: each name of one or two bytes, the
// accents of marks added up (Vietnamese "p" and "\xEC" weigh 0x10) included.
TEST(PortableNameComparison, KeysEndAtTheirFirstZeroByte) {
  std::vector<std::string> wrong;
  for (int a = 1; a < 0x100 && wrong.size() < kMaxReports; ++a)
    for (int b = 0; b < 0x100 && wrong.size() < kMaxReports; ++b) {
      std::string name(1, static_cast<char>(a));
      if (b != 0) name += static_cast<char>(b);
      const std::string key = ServiceKey(name);
      if (key.empty() || key.find('\0') != key.size() - 1) wrong.push_back(HexName(name));
    }
  EXPECT_EQ(ReportLines(wrong), "");
}

// Plain names are folded and hashed in one pass, eight bytes at a time;
// every other name asks the platform. Both must give the platform's key and
// the same hash of it, at each length around a word of eight and with the
// bytes that end the table's reach (0x7F, 0x80, "="), including after a
// longer name left its key in the reused buffer.
TEST(PortableNameComparison, PlainNamesTakeTheTableWithTheServiceKey) {
  const ExpectedPlain expected;
  ASSERT_TRUE(expected.set) << "INISECTIONS_EXPECT_ASCII_PAIRS or _ACCENTS is not set";
  const inisections::AsciiSortKeys* rules = inisections::AsciiSortKeyRules();
  ASSERT_NE(rules, nullptr);
  EXPECT_EQ(RulePairs(*rules), expected.pairs);
  EXPECT_EQ(RuleOwnAccents(*rules), expected.accents);
  inisections::NameKeys keys;
  keys.Make(std::string(100, 'Q'));
  for (std::size_t length = 1; length <= 25; ++length) {
    for (const char last : {'a', 'Z', '\x7F', '\x80', '\xC9', '=', '\0'}) {
      std::string name;
      for (std::size_t i = 0; i + 1 < length; ++i) name += static_cast<char>(' ' + (i * 7) % 94);
      name += last;
      if (length > 2) std::swap(name[length / 2], name.back());
      SCOPED_TRACE("length " + std::to_string(length) + ", byte " +
                   std::to_string(static_cast<unsigned char>(last)));
      const bool plain = expected.Plain(name);
      EXPECT_EQ(keys.MakePlain(name), plain);
      // A name is often a view of a line: the "=" behind it is not its own.
      const std::string line = name + "=1";
      EXPECT_EQ(keys.MakePlain(std::string_view(line).substr(0, name.size())), plain);
      keys.Make(name);
      EXPECT_EQ(std::string(keys.Key()), ServiceKey(name));
      EXPECT_EQ(keys.Hash(), inisections::NameKeyHash(ServiceKey(name)));
    }
  }
  keys.Make("");
  EXPECT_EQ(keys.Key(), "");
  EXPECT_FALSE(keys.MakePlain(""));
}

// Every name of ASCII bytes up to two bytes long, of letters, digits and
// "=" up to three, and each two letters inside a longer name at every place
// around a word: plain exactly when the configuration expects it, with the
// key the general way makes and its hash. A pair's letters in another case
// ("cH" where "ch" is one letter) leave the plain way too, or "cH" and "CH"
// would be equal plain names.
TEST(PortableNameComparison, PlainWhereNoPairAndKeyedAsTheService) {
  const ExpectedPlain expected;
  ASSERT_TRUE(expected.set) << "INISECTIONS_EXPECT_ASCII_PAIRS or _ACCENTS is not set";
  std::vector<std::string> names;
  for (int a = 0; a < 0x80; ++a) {
    names.emplace_back(1, static_cast<char>(a));
    for (int b = 0; b < 0x80; ++b) names.push_back({static_cast<char>(a), static_cast<char>(b)});
  }
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0=";
  std::mt19937 sample(20240611);
  for (char a : letters)
    for (char b : letters)
      for (char c : letters)
        if (sample() % kLongerNamesOneIn == 0) names.push_back({a, b, c});
  const std::string filler = "0123456789-0123456789";
  for (char a : letters)
    for (char b : letters)
      for (std::size_t at = 0; at + 2 <= 18; ++at)
        names.push_back(filler.substr(0, at) + a + b + filler.substr(at, 18 - at));
  EXPECT_EQ(ReportLines(WronglyKeyed(expected, names)), "");
}

// The letters whose accent counts in a key (Vietnamese "P" and "R"; where
// no letter's does, the same names have no accents in their keys) at every
// place of names around one, two and three words, in both cases, among
// bytes with the plain accent, with none ("-") and with another such
// letter; and, among the first, beside each pair of the locale's and a few
// of others', which leave a name plain only where they are no pair.
TEST(PortableNameComparison, LettersWhoseAccentCountsAtEveryPlace) {
  const ExpectedPlain expected;
  ASSERT_TRUE(expected.set) << "INISECTIONS_EXPECT_ASCII_PAIRS or _ACCENTS is not set";
  std::string accented = "PRpr";
  for (char c : expected.accents)
    if (accented.find(c) == std::string::npos) accented += c;
  std::vector<std::string> pairs = {"ph", "PH", "tr", "Tr", "ch"};
  pairs.insert(pairs.end(), expected.pairList.begin(), expected.pairList.end());
  const std::string fillers[] = {
      "0123456789abcdefgijklmnosuvwxyz", "-------------------------------",
      "a-b'c-d'e-f'g-i'j-k'l-m'n-o's-u'", "RPrpRPrpRPrpRPrpRPrpRPrpRPrpRP"};
  std::vector<std::string> names;
  for (const std::size_t length : {1, 2, 3, 7, 8, 9, 15, 16, 17, 23, 24, 25}) {
    for (const std::string& filler : fillers) {
      for (std::size_t at = 0; at < length; ++at) {
        for (char c : accented) {
          std::string name = filler.substr(0, length);
          name[at] = c;
          names.push_back(name);
          // A second one at the end, in the other case.
          name.back() = static_cast<char>(c ^ 0x20);
          names.push_back(name);
          if (&filler != &fillers[0]) continue;
          for (const std::string& pair : pairs) {
            names.push_back(filler.substr(0, at) + c + pair + filler.substr(at, length - at));
            names.push_back(filler.substr(0, at) + pair + c + filler.substr(at, length - at));
          }
        }
      }
    }
  }
  EXPECT_EQ(ReportLines(WronglyKeyed(expected, names)), "");
}

// Names whose every letter's accent counts, long enough that their keys
// outgrow the room a key starts with, at its edges: each key's accents'
// part is twice its letters, and must find room to be written.
TEST(PortableNameComparison, LongNamesOfLettersWhoseAccentCounts) {
  const ExpectedPlain expected;
  ASSERT_TRUE(expected.set) << "INISECTIONS_EXPECT_ASCII_PAIRS or _ACCENTS is not set";
  std::vector<std::string> names;
  for (const std::size_t length : {84, 85, 86, 127, 128, 129, 255, 256, 257, 400}) {
    std::string name;
    while (name.size() < length) name += "RPrp";
    name.resize(length);
    names.push_back(name);
    names.push_back("x" + name);
  }
  EXPECT_EQ(ReportLines(WronglyKeyed(expected, names)), "");
}

// A plain name whose key has accents meets a name the platform is asked
// about, where the service weighs a byte above 0x7F as two ASCII letters:
// their keys, made two ways, and their hashes are one.
TEST(PortableNameComparison, PlainKeyWithAccentsMeetsTheServiceKey) {
  if (GetACP() != 1258) GTEST_SKIP() << "rows written for code page 1258";
  const struct {
    const char* name;
    const char* plain;
    const char* other;
  } kCases[] = {
      {"LigatureAeAfterP", "Pae", "P\xC6"},
      {"SharpSAfterP", "pass", "pa\xDF"},
      {"LigatureOeBeforeR", "oer", "\x9Cr"},
      {"AcrossAWord", "abcdefgPae", "ABCDEFGp\xE6"},
      {"AfterTwoWords", "abcdefghijklmnoRae", "ABCDEFGHIJKLMNOr\xC6"},
  };
  inisections::NameKeys keys;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(keys.MakePlain(c.plain));
    const std::string plainKey(keys.Key());
    const std::uint32_t plainHash = keys.Hash();
    ASSERT_FALSE(keys.MakePlain(c.other));
    keys.Make(c.other);
    EXPECT_EQ(plainKey, std::string(keys.Key()));
    EXPECT_EQ(plainHash, keys.Hash());
    EXPECT_NE(plainKey.find('\xFD'), std::string::npos) << "no accents in the key";
  }
}

// Two names of ASCII bytes without "=" share the service's key only where
// they are equal up to ASCII case, in every locale's table, so the reader,
// which tells names apart by ASCII case, hints no line that the merge's
// comparison then misses: each name of up to three letters, digits and
// "-", grouped by the key LCMapStringA gives.
TEST(PortableNameComparison, AsciiNamesMeetOnlyTheirCase) {
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0-";
  std::vector<std::string> names;
  for (char a : letters) {
    names.emplace_back(1, a);
    for (char b : letters) {
      names.push_back({a, b});
      for (char c : letters) names.push_back({a, b, c});
    }
  }
  std::map<std::string, std::string> smallOfKey;
  std::vector<std::string> wrong;
  for (const std::string& name : names) {
    const auto met = smallOfKey.emplace(ServiceKey(name), ExpectedPlain::Small(name));
    if (met.first->second != ExpectedPlain::Small(name) && wrong.size() < kMaxReports)
      wrong.push_back(name + " meets " + met.first->second);
  }
  EXPECT_EQ(ReportLines(wrong), "");
}

// The code page each Linux locale name gives, as Wine chose it from LC_ALL
// (GetACP under Wine 8, each name in a process of its own).
TEST(PortableCodePage, ChosenFromTheLocaleNameAsWineChoosesIt) {
  const struct {
    const char* locale;
    UINT codePage;
  } kCases[] = {
      {"C", 1252},
      {"POSIX", 1252},
      {"C.UTF-8", 1252},
      {"en_US.UTF-8", 1252},
      {"de_DE.UTF-8", 1252},
      {"ru_RU.UTF-8", 1251},
      {"ru_RU.KOI8-R", 1251},
      {"ru_RU", 1251},
      {"RU_ru", 1251},
      {"ru-RU", 1251},
      {"ru_RU@euro", 1251},
      {"ru_RU@foo", 1251},
      {"ru", 1251},
      // Wine gives ru-UA no locale identifier of its own and falls back.
      {"ru_UA.UTF-8", 1252},
      {"ru_XX.UTF-8", 1252},
      {"xx_YY.UTF-8", 1252},
      {"pl_PL.UTF-8", 1250},
      {"el_GR.UTF-8", 1253},
      {"tr_TR.UTF-8", 1254},
      {"he_IL.UTF-8", 1255},
      {"ar_SA.UTF-8", 1256},
      {"ar_EG", 1256},
      {"ar", 1256},
      {"lt_LT.UTF-8", 1257},
      {"vi_VN.UTF-8", 1258},
      {"th_TH.UTF-8", 874},
      {"ja_JP.UTF-8", 932},
      {"ja_JP.eucJP", 932},
      {"zh_CN.UTF-8", 936},
      {"zh_SG", 936},
      {"zh_TW.UTF-8", 950},
      {"zh_HK", 950},
      {"ko_KR.UTF-8", 949},
      {"mn_MN", 1251},
      // Serbian and Azeri name their script in the modifier; without it
      // there is no such Windows locale.
      {"sr_RS.UTF-8", 1252},
      {"sr_RS.UTF-8@latin", 1250},
      {"sr_RS@cyrillic", 1251},
      {"sr@latin", 1250},
      {"az_AZ", 1252},
      {"az_AZ@cyrillic", 1251},
      {"uz_UZ@latin", 1254},
      {"uz_UZ.UTF-8@cyrillic", 1251},
      // Hindi's code page is UTF-8 (65001), which the portable build does
      // not take.
      {"hi_IN.UTF-8", 1252},
      {"", 1252},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(inisections::CodePageOfLinuxLocale(c.locale), c.codePage);
  }
}

// The list separator of each Linux locale, as Wine gives its user locale
// (GetLocaleInfoA, LOCALE_SLIST, with LC_ALL set so): not the radix's
// partner, as Arabic (decimal point ".", separator ";") and Vietnamese
// (decimal comma, separator ",") show.
TEST(PortableListSeparator, ChosenFromTheLocaleNameAsWineChoosesIt) {
  const struct {
    const char* locale;
    char separator;
  } kCases[] = {
      {"C", ','},
      {"POSIX", ','},
      {"C.UTF-8", ','},
      {"en_US.UTF-8", ','},
      {"de_DE.UTF-8", ';'},
      {"fr_FR.UTF-8", ';'},
      {"ru_RU.UTF-8", ';'},
      {"pl_PL.UTF-8", ';'},
      {"el_GR.UTF-8", ';'},
      {"tr_TR.UTF-8", ';'},
      {"lt_LT.UTF-8", ';'},
      {"ar_SA.UTF-8", ';'},
      {"vi_VN.UTF-8", ','},
      {"he_IL.UTF-8", ','},
      {"th_TH.UTF-8", ','},
      {"ja_JP.UTF-8", ','},
      {"zh_CN.UTF-8", ','},
      {"ko_KR.UTF-8", ','},
      {"zh_TW.UTF-8", ','},
      // The Arabic semicolon, one byte in code page 1256.
      {"fa_IR.UTF-8", '\xBA'},
      // Divehi's separator is two bytes in UTF-8, its code page there.
      {"dv_MV.UTF-8", ','},
      {"sr_RS.UTF-8@latin", ';'},
      {"xx_YY.UTF-8", ','},
      {"", ','},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(inisections::ListSeparatorOfLinuxLocale(c.locale), c.separator);
  }
}

// The labelled rows of tests/support/name_compare_rows.h, compared in the
// code page the process runs in.
TEST(PortableNameComparison, CodePageLetters) {
  const auto& kCases = NameCompareRows();
  const std::string locale = inisections::WindowsLocaleName(
      inisections::LinuxLocaleName("LC_MESSAGES", LC_MESSAGES_MASK).c_str());
  int run = 0;
  for (const auto& c : kCases) {
    if (c.codePage != GetACP() || (c.locale != nullptr && locale != c.locale)) continue;
    SCOPED_TRACE(c.name);
    ++run;
    EXPECT_EQ(Equal(c.a, c.b), c.equal);
    EXPECT_EQ(Key(c.a) == Key(c.b), c.equal);
  }
  EXPECT_GT(run, 0);
}

}  // namespace
