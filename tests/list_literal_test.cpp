#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/Orv_Expose.h"

namespace {

struct LiteralCase {
  const char* name;
  std::vector<std::string> items;
  char separator;
  std::string expected;
};

const LiteralCase kLiteralCases[] = {
    {"Empty", {}, ',', "[]"},
    {"OneItem", {"alpha"}, ',', "[\"alpha\"]"},
    {"TwoItems", {"alpha", "beta"}, ',', "[\"alpha\",\"beta\"]"},
    {"Semicolon", {"alpha", "beta"}, ';', "[\"alpha\";\"beta\"]"},
    {"EmptyItem", {"alpha", ""}, ',', "[\"alpha\",\"\"]"},
    {"NothingEscaped", {"a\"b", "c,d", "[e]"}, ',', "[\"a\"b\",\"c,d\",\"[e]\"]"},
    {"HighBytes", {"\xC4\xE4\xFF", "\x80"}, ',', "[\"\xC4\xE4\xFF\",\"\x80\"]"},
};

class ListLiteral : public testing::TestWithParam<LiteralCase> {};

TEST_P(ListLiteral, JoinsQuotedItems) {
  const LiteralCase& c = GetParam();
  const std::string literal = BuildListLiteral(c.items, c.separator);
  EXPECT_EQ(literal, c.expected);
  // 2 + sum(Li + 2) + (n - 1) bytes for n >= 1, 2 for none.
  std::size_t length = 2;
  for (const auto& item : c.items) length += item.size() + 2;
  if (!c.items.empty()) length += c.items.size() - 1;
  EXPECT_EQ(literal.size(), length);
}

INSTANTIATE_TEST_SUITE_P(Cases, ListLiteral, testing::ValuesIn(kLiteralCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SeparatorCase {
  const char* name;
  int answer;
  char buffer[2];
  char expected;
};

const SeparatorCase kSeparatorCases[] = {
    {"Comma", 2, {',', 0}, ','},
    {"Semicolon", 2, {';', 0}, ';'},
    // An empty setting would cut every result after its first item.
    {"EmptySettingGivesComma", 1, {0, 0}, ','},
    // A setting longer than one character does not fit two bytes.
    {"TooLongGivesComma", 0, {0, 0}, ','},
};

TEST(ListSeparator, ChosenFromLocaleAnswer) {
  for (const SeparatorCase& c : kSeparatorCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChooseListSeparator(c.answer, c.buffer), c.expected);
  }
}

}  // namespace
