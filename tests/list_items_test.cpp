// The demo host's List(): a list literal into its items, and what is no
// list literal.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/list_items.h"

namespace {

using Items = std::optional<std::vector<std::string>>;

TEST(ListItems, LiteralsAndWhatIsNone) {
  const struct {
    const char* name;
    const char* text;
    // Passed on with the text, since the split depends on it: asked for ';', ["a","b"] is expected
    // to stay one item, a","b, with the inner quotes and comma kept as text.
    char separator;
    // An empty vector is a list of no items and nullopt is no list at all. The two compare
    // unequal, so "[]" and "" need different answers.
    Items items;
  } kRows[] = {
      {"empty list", "[]", ',', std::vector<std::string>{}},
      {"one item", "[\"a\"]", ',', std::vector<std::string>{"a"}},
      {"one empty item", "[\"\"]", ',', std::vector<std::string>{""}},
      {"two items", "[\"a\",\"b\"]", ',', std::vector<std::string>{"a", "b"}},
      {"the separator asked", "[\"a\";\"b\"]", ';', std::vector<std::string>{"a", "b"}},
      {"another separator is text", "[\"a\",\"b\"]", ';', std::vector<std::string>{"a\",\"b"}},
      {"the error marker", "#Err", ',', std::nullopt},
      {"no closing quote and bracket", "[\"ab", ',', std::nullopt},
      {"no closing bracket", "[\"ab\"", ',', std::nullopt},
      {"no opening quote", "[a\"]", ',', std::nullopt},
      {"no opening bracket", "\"ab\"]", ',', std::nullopt},
      {"one quote between brackets", "[\"]", ',', std::nullopt},
      {"empty text", "", ',', std::nullopt},
  };
  for (const auto& row : kRows) {
    // EXPECT_EQ lets the loop go on after a mismatch, so the trace is what tells which row failed.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ListItems(row.text, row.separator), row.items);
  }
}

}  // namespace
