#include "functions/string_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "functions/name_comparison.h"

namespace {

using inisections::NamePartLength;
using inisections::NamesEqual;

// The plain merge: a linear lookup of the name part before every set. The
// library must give exactly its results.
std::vector<std::string> linearMerge(const std::vector<std::pair<std::string, std::string>>& keys) {
  std::vector<std::string> lines;
  for (const auto& [name, value] : keys) {
    std::size_t found = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::size_t length = NamePartLength(lines[i]);
      if (length != std::string::npos &&
          NamesEqual(std::string_view(lines[i]).substr(0, length), name)) {
        found = i;
        break;
      }
    }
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

TEST(StringList, IndexOfNameFindsFirstEqualNamePart) {
  TStringList list;
  list.Add("alpha=1");
  list.Add("no equals sign");
  list.Add("Beta=2");
  list.Add("beta=3");
  EXPECT_EQ(list.IndexOfName("BETA"), 2u);
  EXPECT_EQ(list.IndexOfName("alpha"), 0u);
  EXPECT_EQ(list.IndexOfName("no equals sign"), TStringList::npos);
  EXPECT_EQ(list.IndexOfName("gamma"), TStringList::npos);
  // Deleting the first of two equal names lets the second answer.
  list.SetValue("beta", "");
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"alpha=1", "no equals sign", "beta=3"}));
  EXPECT_EQ(list.IndexOfName("Beta"), 2u);
}

// A deletion and a re-add of the same name with no listing between them:
// the index must then find the second of two equal names, which only the
// deletion made the first.
TEST(StringList, IndexFollowsDeleteThenSetWithoutListing) {
  TStringList list;
  list.Add("alpha=1");
  list.Add("Beta=2");
  list.Add("beta=3");
  EXPECT_EQ(list.IndexOfName("alpha"), 0u);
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
