#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/global_block.h"
#include "plugin/Orv_Expose.h"
#include "testing/fault_injection.h"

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
  const std::vector<std::string_view> items(c.items.begin(), c.items.end());
  const std::string literal = BuildListLiteral(items, c.separator);
  EXPECT_EQ(literal, c.expected);
  // 2 + sum(Li + 2) + (n - 1) bytes for n >= 1, 2 for none.
  std::size_t length = 2;
  for (const auto& item : c.items) length += item.size() + 2;
  if (!c.items.empty()) length += c.items.size() - 1;
  EXPECT_EQ(literal.size(), length);
}

// The literal written straight into the result block: the same bytes, in a
// movable, unlocked block of exactly its length and a zero byte.
TEST_P(ListLiteral, WrittenIntoTheResultBlock) {
  const LiteralCase& c = GetParam();
  const std::vector<std::string_view> items(c.items.begin(), c.items.end());
  HGLOBAL block = ListToHostHandle(items, c.separator);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), c.expected.size() + 1);
  EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u) << "handed over locked";
  const auto* bytes = static_cast<const char*>(GlobalLock(block));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(bytes, c.expected.size() + 1), c.expected + '\0');
  GlobalUnlock(block);
  GlobalFree(block);
}

INSTANTIATE_TEST_SUITE_P(Cases, ListLiteral, testing::ValuesIn(kLiteralCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Items are copied in pieces whose sizes change at 8, 16 and 32 bytes:
// every length around those, each item of distinct bytes, with items before
// and after it so that a piece written too far or too short shows.
TEST(ListToHostHandle, ItemsOfEveryLengthAroundTheCopysPieces) {
  for (std::size_t length = 0; length <= 41; ++length) {
    SCOPED_TRACE("item of " + std::to_string(length) + " bytes");
    std::string item;
    for (std::size_t i = 0; i < length; ++i)
      item += static_cast<char>('A' + i % 26 + (i / 26) * 32);
    const std::vector<std::string_view> items = {"x", item, item, "yz"};
    const std::string expected = "[\"x\",\"" + item + "\",\"" + item + "\",\"yz\"]";
    EXPECT_EQ(BuildListLiteral(items, ','), expected);
    HGLOBAL block = ListToHostHandle(items, ',');
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(GlobalSize(block), expected.size() + 1);
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes, expected.size() + 1), expected + '\0');
    GlobalUnlock(block);
    GlobalFree(block);
  }
}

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

// A zero byte inside an item ends the text: the block holds zeros from there
// on, as a text with a zero byte is stored, wherever the zero falls.
TEST(ListToHostHandle, ZeroByteInsideAnItemZeroesTheRest) {
  struct Case {
    const char* name;
    std::vector<std::string> items;
    std::string stored;
  };
  const Case cases[] = {
      {"FirstItemStart", {std::string("\0a", 2), "b"}, "[\""},
      {"FirstItemMiddle", {std::string("a\0b", 3), "c"}, "[\"a"},
      {"LastItemEnd", {"a", std::string("b\0", 2)}, "[\"a\",\"b"},
      {"TwoZeros", {std::string("a\0", 2), std::string("\0b", 2)}, "[\"a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string_view> items(c.items.begin(), c.items.end());
    const std::size_t length = BuildListLiteral(items, ',').size();
    HGLOBAL block = ListToHostHandle(items, ',');
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(GlobalSize(block), length + 1);
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes), c.stored);
    for (std::size_t i = c.stored.size(); i <= length; ++i)
      EXPECT_EQ(bytes[i], '\0') << "byte " << i;
    GlobalUnlock(block);
    GlobalFree(block);
  }
}

// The block cannot be allocated, or cannot be locked once allocated: the
// null handle, and a block already obtained is freed, not lost.
TEST(ListToHostHandle, FailedHandOffGivesNullHandleAndKeepsNoBlock) {
  const std::vector<std::string_view> items = {"alpha", "beta"};
  for (long step : {1, 2}) {
    SCOPED_TRACE(step == 1 ? "allocation fails" : "lock fails");
    const long blocksBefore = inisections::GlobalBlocksHandedOut();
    inisections::faults::ArmFailure(step);
    HGLOBAL block = ListToHostHandle(items, ',');
    inisections::faults::Disarm();
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(inisections::GlobalBlocksHandedOut(), blocksBefore);
  }
}

}  // namespace
