#include "functions/string_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "testing/fault_injection.h"
#include "testing/reference_lookups.h"

namespace {

std::vector<std::string> Texts(TStringList& list) {
  const std::vector<std::string_view> lines = list.Lines();
  return std::vector<std::string>(lines.begin(), lines.end());
}

// The plain merge: a linear lookup of the name part before every set. The
// library must give exactly its results.
std::vector<std::string> linearMerge(const std::vector<std::pair<std::string, std::string>>& keys) {
  std::vector<std::string> lines;
  for (const auto& [name, value] : keys) inisections::SetLinearly(lines, name, value);
  return lines;
}

// listedAfter: the lines are also read after the first that many keys,
// which closes the holes of deleted lines and so moves the lines behind them.
// hints: one per key, where it is given; the answer must not show them.
std::vector<std::string> indexedMerge(const std::vector<std::pair<std::string, std::string>>& keys,
                                      std::size_t listedAfter = 0,
                                      const std::vector<std::size_t>& hints = {}) {
  TStringList list;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i == listedAfter && i != 0) list.Lines();
    list.SetValue(keys[i].first, keys[i].second, TStringList::TBytes::Passing,
                  i < hints.size() ? hints[i] : TStringList::npos);
  }
  return Texts(list);
}

struct MergeCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> keys;
  std::vector<std::string> expected;
  std::size_t listedAfter = 0;
};

const MergeCase kMergeCases[] = {
    {"InOrder", {{"A", "1"}, {"B", "2"}}, {"A=1", "B=2"}},
    {"ValueHoldsEquals", {{"A", "x=y"}}, {"A=x=y"}},
    {"RepeatKeepsFirstPlace", {{"A", "1"}, {"B", "2"}, {"A", "1"}}, {"A=1", "B=2"}},
    {"LastSpellingInFirstPlace",
     {{"Colour", "red"}, {"Size", "9"}, {"COLOUR", "red"}},
     {"COLOUR=red", "Size=9"}},
    {"EmptyValueDeletes", {{"X", "v"}, {"Y", "w"}, {"x", ""}}, {"Y=w"}},
    {"OnlyEmptyValue", {{"A", ""}}, {}},
    {"DeletedNameComesBackAtEnd", {{"A", "1"}, {"B", "2"}, {"a", ""}, {"A", "3"}}, {"B=2", "A=3"}},
    {"QuotesAndSeparatorsKept", {{"k\"1", "a,b;\"c\""}}, {"k\"1=a,b;\"c\""}},
    {"BlanksAreSignificant", {{"a", "1"}, {"a ", "2"}}, {"a=1", "a =2"}},
    {"SetAfterAListingMovedTheLines",
     {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"a", ""}, {"B", "9"}, {"c", ""}, {"d", "4"}},
     {"B=9", "d=4"},
     4},
};

TEST(StringList, NameValueSetter) {
  for (const MergeCase& c : kMergeCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(indexedMerge(c.keys, c.listedAfter), c.expected);
    EXPECT_EQ(linearMerge(c.keys), c.expected);
  }
}

// Lines added whole may share a name; the setter finds the first of them,
// and once that one is deleted, the next.
TEST(StringList, SetterFindsFirstEqualNamePartOfAddedLines) {
  TStringList list;
  list.Add("alpha=1");
  list.Add("no equals sign");
  list.Add("Beta=2");
  list.Add("beta=3");
  list.SetValue("BETA", "4");
  list.SetValue("no equals sign", "5");
  EXPECT_EQ(list.Count(), 5u);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"alpha=1", "no equals sign", "BETA=4", "beta=3",
                                                   "no equals sign=5"}));
  list.SetValue("beta", "");
  EXPECT_EQ(list.Count(), 4u);
  list.SetValue("Beta", "6");
  EXPECT_EQ(Texts(list),
            (std::vector<std::string>{"alpha=1", "no equals sign", "Beta=6", "no equals sign=5"}));
  EXPECT_EQ(list[2], "Beta=6");
}

// A deletion and a re-add of the same name with no listing between them:
// the index must then find the second of two equal names, which only the
// deletion made the first.
TEST(StringList, IndexFollowsDeleteThenSetWithoutListing) {
  TStringList list;
  list.Add("alpha=1");
  list.Add("Beta=2");
  list.Add("beta=3");
  list.SetValue("alpha", "1");  // a lookup: the index is built here
  list.SetValue("Beta", "");
  list.SetValue("BETA", "4");
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"alpha=1", "BETA=4"}));
}

// A hint names the line where an equal name is expected, or the end where
// none is; the comparison decides. A line that holds an equal name is
// replaced (or deleted) there without a lookup; every other hint costs one
// lookup and changes nothing in the answer: an unequal or deleted line, the
// end where an equal line stands, a place past the end, a line without "=",
// the second of two lines of one name. A name that holds "=" matches no
// line and is not looked up at all.
TEST(StringList, HintsFindLinesTheComparisonConfirms) {
  const struct {
    const char* name;
    std::vector<std::string> whole;  // Add, before the rest
    std::vector<std::pair<std::string, std::string>> earlier;
    std::pair<std::string, std::string> set;
    std::size_t hint;
    std::vector<std::string> expected;
    long misses;
  } kCases[] = {
      {"EqualLine", {}, {{"a", "1"}, {"b", "2"}}, {"B", "3"}, 1, {"a=1", "B=3"}, 0},
      {"EqualLineEmptyValueDeletes", {}, {{"a", "1"}, {"b", "2"}}, {"A", ""}, 0, {"b=2"}, 0},
      {"EightBitEqual", {}, {{"x", "0"}, {"\xC9", "1"}}, {"\xE9", "2"}, 1, {"x=0", "\xE9=2"}, 0},
      {"OtherLine", {}, {{"a", "1"}, {"b", "2"}}, {"B", "3"}, 0, {"a=1", "B=3"}, 1},
      {"OtherLineNoEqual", {}, {{"a", "1"}}, {"c", "3"}, 0, {"a=1", "c=3"}, 1},
      {"EndWhereNoLineIs", {}, {{"a", "1"}}, {"c", "3"}, 1, {"a=1", "c=3"}, 0},
      {"EndWhereNoLineIsEmptyValue", {}, {{"a", "1"}}, {"c", ""}, 1, {"a=1"}, 0},
      {"EndWhereAnEqualLineIs", {}, {{"a", "1"}, {"b", "2"}}, {"A", "3"}, 2, {"A=3", "b=2"}, 1},
      {"EndWhereAnEqualLineIsEmptyValue", {}, {{"a", "1"}, {"b", "2"}}, {"A", ""}, 2, {"b=2"}, 1},
      {"PastTheEnd", {}, {{"a", "1"}}, {"c", "3"}, 2, {"a=1", "c=3"}, 1},
      {"DeletedLine", {}, {{"a", "1"}, {"b", "2"}, {"a", ""}}, {"A", "3"}, 0, {"b=2", "A=3"}, 1},
      {"LineWithoutEquals", {"abc"}, {}, {"abc", "1"}, 0, {"abc", "abc=1"}, 1},
      {"SecondOfSharedNames", {"Beta=2", "beta=3"}, {}, {"BETA", "4"}, 1, {"BETA=4", "beta=3"}, 1},
      {"NameHoldsEquals", {}, {{"a", "1"}}, {"a=b", "v"}, 0, {"a=1", "a=b=v"}, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TStringList list;
    for (const std::string& line : c.whole) list.Add(line);
    for (const auto& [name, value] : c.earlier) list.SetValue(name, value);
    const long missed = inisections::MergeHintsMissed();
    list.SetValue(c.set.first, c.set.second, TStringList::TBytes::Passing, c.hint);
    // A line appended under a hint at the end is looked up once the list
    // is read.
    EXPECT_EQ(Texts(list), c.expected);
    EXPECT_EQ(inisections::MergeHintsMissed() - missed, c.misses);
  }
}

// A name added and deleted over and over once the index is made: each
// deletion leaves an erased entry, which the next insert of that name takes
// again. Were the erased entries left to pile up, the index would fill and
// the next lookup would never end.
TEST(StringList, IndexTakesBackTheEntriesOfDeletedLines) {
  TStringList list;
  list.SetValue("a", "1");  // the index is made here
  for (int i = 0; i < 200; ++i) {
    list.Add("k=" + std::to_string(i));
    list.SetValue("K", "");
  }
  list.SetValue("new", "2");
  list.SetValue("A", "3");
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"A=3", "new=2"}));
}

// Lookups after the index was given back find the lines set before.
TEST(StringList, LookupsAfterTheIndexWasGivenBack) {
  TStringList list;
  list.SetValue("alpha", "1");
  list.SetValue("beta", "2");
  list.ReleaseIndex();
  list.SetValue("ALPHA", "3");
  list.SetValue("Beta", "");
  list.SetValue("gamma", "4");
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"ALPHA=3", "gamma=4"}));
}

// Views of the list's own lines as the name, the value or the line added,
// also where the new line would fit the very bytes it is read from.
TEST(StringList, TakesViewsOfItsOwnLines) {
  TStringList list;
  list.SetValue("alpha", "1");
  list.Add("beta=22");
  const std::string_view beta = list[1];
  list.SetValue(beta.substr(0, 4), beta);
  list.SetValue(list[0], "x");
  list.Add(list[0]);
  list.SetValue(list[3].substr(0, 5), list[1].substr(5));
  list.SetValue("gamma", "GAMMA1");
  const std::string_view gamma = list[4];
  list.SetValue(gamma.substr(6, 5), gamma.substr(0, 5));
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"alpha=beta=22", "beta=beta=22", "alpha=1=x",
                                                   "alpha=1", "GAMMA=gamma"}));
}

// Lines of lasting bytes that hold name, "=" and value one after the other
// stay views of them; other lines are copied, and a later line of a
// repeated name never writes into those bytes, even where it would fit.
TEST(StringList, LinesOfLastingBytes) {
  const std::string file = "alpha=1\nBETA = 2\ngamma=33\ndelta=4\n[one]\n";
  const std::string before = file;
  const std::string_view text(file);
  auto at = [&](std::size_t from, std::size_t length) { return text.substr(from, length); };
  constexpr auto kLasting = TStringList::TBytes::Lasting;
  TStringList list;
  list.SetValue(at(0, 5), at(6, 1), kLasting);    // alpha=1, as written
  list.SetValue(at(8, 4), at(15, 1), kLasting);   // BETA = 2
  list.SetValue(at(17, 5), at(23, 2), kLasting);  // gamma=33
  list.SetValue(at(26, 5), at(32, 0), kLasting);  // delta=, no line
  list.SetValue(at(26, 5), at(6, 1), kLasting);   // delta with alpha's value
  list.Add(at(35, 3), kLasting);                  // one
  {
    const std::vector<std::string_view> lines = list.Lines();
    ASSERT_EQ(lines.size(), 5u);
    const char* const inFile[] = {file.data(), nullptr, file.data() + 17, nullptr,
                                  file.data() + 35};
    for (std::size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(i);
      const bool viewOfFile =
          lines[i].data() >= file.data() && lines[i].data() < file.data() + file.size();
      EXPECT_EQ(viewOfFile, inFile[i] != nullptr);
      if (inFile[i] != nullptr) {
        EXPECT_EQ(static_cast<const void*>(lines[i].data()), inFile[i]);
      }
    }
  }
  list.SetValue("GAMMA", "3");  // fits gamma=33's bytes, which are the file's
  list.SetValue("Alpha", "1");
  list.SetValue("beta", "");
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"Alpha=1", "GAMMA=3", "delta=1", "one"}));
  EXPECT_EQ(file, before);
}

// Lines are kept in blocks of the size reserved, or of 512 bytes and more
// up to 1 MiB: a line that just fills a block's room, one a byte too long
// for it, and lines longer than the largest block. A view of a line stays
// good while more are added.
TEST(StringList, LinesAcrossBlockEnds) {
  std::vector<std::string> lines = {
      std::string(509, 'a'),           "b=1", "c", std::string(512, 'd'), std::string(1 << 20, 'e'),
      std::string((1 << 20) + 1, 'f'), "g"};
  TStringList list;
  // The caller's room of 512 bytes first, then blocks of the list's own.
  list.Reserve(lines.size(), 512);
  list.Add(lines[0]);
  const std::string_view first = list[0];
  for (std::size_t i = 1; i < lines.size(); ++i) list.Add(lines[i]);
  list.SetValue("b", "B");
  lines[1] = "b=B";
  EXPECT_EQ(first, lines[0]);
  EXPECT_EQ(Texts(list), lines);
}

// The merge makes a name's sort key in a buffer of 256 bytes first and asks
// for the size only when the key is longer. Names whose keys reach that
// size from both sides, on either platform (a Windows key takes about two
// bytes a letter, a portable one a byte), of ASCII letters and with a code
// page 1252 letter, still meet their other-case spelling.
TEST(StringList, NamesAroundTheFirstKeyBufferMeetTheirOtherCase) {
  bool sawFitting = false, sawLonger = false;
  for (const bool highLetter : {false, true}) {
    for (std::size_t length = 100; length <= 300; ++length) {
      const std::string lower = (highLetter ? "\xE9" : "") + std::string(length, 'k');
      const std::string upper = (highLetter ? "\xC9" : "") + std::string(length, 'K');
      SCOPED_TRACE(upper.substr(0, 1) + " and " + std::to_string(length) + " letters");
      const std::size_t keySize = inisections::NameKey(lower).size();
      sawFitting |= keySize >= 250 && keySize <= 256;
      sawLonger |= keySize > 256 && keySize <= 262;
      TStringList list;
      list.SetValue(lower, "1");
      list.SetValue(lower + "j", "2");
      list.SetValue(upper, "3");
      EXPECT_EQ(Texts(list), (std::vector<std::string>{upper + "=3", lower + "j=2"}));
    }
  }
  EXPECT_TRUE(sawFitting);
  EXPECT_TRUE(sawLonger);
}

// Random key sequences with case variants, repeats and empty values.
TEST(StringList, IndexedMergeEqualsLinearMergeOnRandomSections) {
  // Case variants, plus names that a linguistic comparison may call equal
  // although their bytes differ in more than case.
  const std::vector<std::string> stems = {"key", "Key",    "KEY",      "kEy",      "name",  "NAME",
                                          "a",   "A",      "\xC4pfel", "\xE4pfel", "x y",   "X Y",
                                          "z_1", "Z_1",    "co-op",    "coop",     "CO-OP", "it's",
                                          "its", "ab\xAD", "AB",       "\xDF",     "ss",    "\x7F"};
  for (unsigned seed = 1; seed <= 200; ++seed) {
    std::mt19937 random(seed);
    std::vector<std::pair<std::string, std::string>> keys;
    const int count = 1 + static_cast<int>(random() % 60);
    for (int i = 0; i < count; ++i) {
      std::string name = stems[random() % stems.size()];
      if (random() % 3 == 0) name += std::to_string(random() % 4);
      // Values of one to three bytes: a new line may fit its old one's
      // bytes, just fill them or be one byte too long.
      std::string value =
          random() % 4 == 0 ? "" : std::string(random() % 3, 'v') + std::to_string(random() % 5);
      keys.emplace_back(name, value);
    }
    // The lines are read once on the way, as a caller may, which moves them.
    const std::size_t listedAfter = random() % (keys.size() + 1);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", listed after " + std::to_string(listedAfter));
    ASSERT_EQ(indexedMerge(keys, listedAfter), linearMerge(keys));
    // Hints right and wrong: the line the plain merge would find, the end
    // where it finds none, a line before or after it, none.
    std::vector<std::size_t> hints;
    std::vector<std::string> lines;
    for (const auto& [name, value] : keys) {
      const std::size_t right = inisections::IndexOfName(lines, name);
      const std::size_t kinds[] = {right, right, right + 1, right - 1, TStringList::npos};
      hints.push_back(kinds[random() % 5]);
      if (!value.empty()) {
        if (right == lines.size()) lines.emplace_back();
        lines[right] = name + "=" + value;
      } else if (right != lines.size()) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(right));
      }
    }
    ASSERT_EQ(indexedMerge(keys, listedAfter, hints), lines);
  }
}

// Lines appended under a hint at the end wait in a batch for their lookup
// (16 lines: kPendingLines) where the platform folds plain names by a
// table. A wrong one in the batch (its name meets an earlier line) sets it
// and the lines after it again, each looked up. A hint that names a line
// before the batch is confirmed at once while no waiting line may hold the
// name; otherwise the batch is looked up first. How many lookups a wrong
// hint costs depends on whether lines wait (not on Windows, where every
// name's key is the platform's), so the rows say only whether one did.
TEST(StringList, HintsAtTheEndWaitForTheirLookup) {
  using Keys = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* name;
    Keys keys;
    std::vector<std::size_t> hints;
    bool missed;
  };
  // Sixteen lines, looked up as the last of them is set.
  Keys checked;
  std::vector<std::size_t> checkedHints;
  for (int i = 0; i < 16; ++i) {
    checked.emplace_back("k" + std::to_string(i), "v");
    checkedHints.push_back(checkedHints.size());
  }
  const auto after = [&](const char* name, Keys keys, std::vector<std::size_t> hints, bool missed) {
    Keys all = checked;
    all.insert(all.end(), keys.begin(), keys.end());
    std::vector<std::size_t> allHints = checkedHints;
    allHints.insert(allHints.end(), hints.begin(), hints.end());
    return Case{name, all, allHints, missed};
  };
  // count lines k0, k1, ..., then "K0", which meets the first, as line
  // count under a hint at the end, then one more line.
  const auto wrongAt = [](const char* name, std::size_t count) {
    Keys keys;
    std::vector<std::size_t> hints;
    for (std::size_t i = 0; i < count; ++i) {
      keys.emplace_back("k" + std::to_string(i), "v");
      hints.push_back(i);
    }
    keys.emplace_back("K0", "w");
    hints.push_back(count);
    keys.emplace_back("z", "1");
    hints.push_back(count);
    return Case{name, keys, hints, true};
  };
  Keys many = checked;
  std::vector<std::size_t> manyHints = checkedHints;
  for (int i = 16; i < 40; ++i) {
    many.emplace_back("k" + std::to_string(i), "v");
    manyHints.push_back(manyHints.size());
  }
  const Case kCases[] = {
      {"WrongEndInTheBatch",
       {{"a", "1"}, {"b", "2"}, {"A", "3"}, {"c", "4"}, {"d", "5"}},
       {0, 1, 2, 3, 4},
       true},
      // The lines set again keep their own names' lengths.
      {"WrongEndBeforeLongerNames",
       {{"a", "1"}, {"b", "2"}, {"A", "3"}, {"ccc", "4"}, {"dd", "5"}, {"e", "6"}},
       {0, 1, 2, 3, 4, 5},
       true},
      after("RepeatBeforeWaitingLines", {{"x", "1"}, {"y", "2"}, {"K1", "3"}}, {16, 17, 1}, false),
      after("RepeatOfAWaitingName", {{"x", "1"}, {"K1", "2"}, {"k1", "3"}}, {16, 17, 1}, true),
      after("DeletionBeforeWaitingLines", {{"x", "1"}, {"y", "2"}, {"K2", ""}}, {16, 17, 2}, false),
      after("RepeatOfAWaitingLine", {{"x", "1"}, {"X", "2"}}, {16, 16}, false),
      after("WrongEndAfterABatch", {{"x", "1"}, {"K3", "2"}, {"y", "3"}}, {16, 17, 18}, true),
      {"MoreThanABatch", many, manyHints, false},
      // A wrong line as the batch's last but one, its last, and the first
      // of the next.
      wrongAt("WrongEndAsLine15", 14),
      wrongAt("WrongEndAsLine16", 15),
      wrongAt("WrongEndAsLine17", 16),
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const long missed = inisections::MergeHintsMissed();
    EXPECT_EQ(indexedMerge(c.keys, 0, c.hints), linearMerge(c.keys));
    EXPECT_EQ(inisections::MergeHintsMissed() > missed, c.missed);
  }
}

// A line waiting for its lookup is looked up before anything else changes
// or reads the list: here one whose hint at the end is wrong (its name meets
// the line before it), or right, before a count, a line added whole, or the
// index given back; and a list emptied has none waiting.
TEST(StringList, WaitingLinesAreLookedUpBeforeTheListChanges) {
  constexpr auto kPassing = TStringList::TBytes::Passing;
  {
    TStringList list;
    list.SetValue("a", "1");
    list.SetValue("A", "2", kPassing, 1);
    EXPECT_EQ(list.Count(), 1u);
  }
  {
    TStringList list;
    list.SetValue("a", "1");
    list.SetValue("b", "2", kPassing, 1);
    list.Add("x=0");
    list.SetValue("B", "3");
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a=1", "B=3", "x=0"}));
  }
  {
    TStringList list;
    list.SetValue("a", "1");
    list.SetValue("A", "2", kPassing, 1);
    list.ReleaseIndex();
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"A=2"}));
  }
  {
    TStringList list;
    list.SetValue("a", "1", kPassing, 0);
    list.Clear();
    list.SetValue("b", "2");
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"b=2"}));
  }
  // A hint at the end that is right once the waiting line met its equal:
  // one miss, the wrong one's.
  {
    TStringList list;
    list.SetValue("a", "1");
    const long missed = inisections::MergeHintsMissed();
    list.SetValue("A", "2", kPassing, 1);
    list.SetValue("b", "3", kPassing, 1);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"A=2", "b=3"}));
    EXPECT_EQ(inisections::MergeHintsMissed() - missed, 1);
  }
}

}  // namespace
