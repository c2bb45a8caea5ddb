#include "functions/string_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "testing/reference_lookups.h"

namespace {

// The plain merge: a linear lookup of the name part before every set. The
// library must give exactly its results.
std::vector<std::string> linearMerge(const std::vector<std::pair<std::string, std::string>>& keys) {
  std::vector<std::string> lines;
  for (const auto& [name, value] : keys) {
    const std::size_t found = inisections::IndexOfName(lines, name);
    if (!value.empty()) {
      if (found == lines.size()) lines.emplace_back();
      lines[found] = name + "=" + value;
    } else if (found != lines.size()) {
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(found));
    }
  }
  return lines;
}

std::vector<std::string> indexedMerge(
    const std::vector<std::pair<std::string, std::string>>& keys) {
  TStringList list;
  for (const auto& [name, value] : keys) list.SetValue(name, value);
  return list.Lines();
}

struct MergeCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> keys;
  std::vector<std::string> expected;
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
};

TEST(StringList, NameValueSetter) {
  for (const MergeCase& c : kMergeCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(indexedMerge(c.keys), c.expected);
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
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"alpha=1", "no equals sign", "BETA=4", "beta=3",
                                                    "no equals sign=5"}));
  list.SetValue("beta", "");
  EXPECT_EQ(list.Count(), 4u);
  list.SetValue("Beta", "6");
  EXPECT_EQ(list.Lines(),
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
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"alpha=1", "BETA=4"}));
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
      std::string value = random() % 4 == 0 ? "" : "v" + std::to_string(random() % 5);
      keys.emplace_back(name, value);
    }
    SCOPED_TRACE("seed " + std::to_string(seed));
    ASSERT_EQ(indexedMerge(keys), linearMerge(keys));
  }
}

}  // namespace
