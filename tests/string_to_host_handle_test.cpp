#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/global_block.h"
#include "plugin/Orv_Expose.h"
#include "testing/fault_injection.h"
#include "tests/support/result_block.h"

namespace {

struct BlockCase {
  const char* name;
  std::string text;
  std::string stored;  // the text up to its first zero byte
};

const BlockCase kBlockCases[] = {
    {"EmptyList", "[]", "[]"},
    {"TwoItems", "[\"alpha\",\"beta\"]", "[\"alpha\",\"beta\"]"},
    {"ErrorMarker", "#Err", "#Err"},
    {"EmptyText", "", ""},
    {"ZeroByteInside", std::string("[\"a\"\0,\"b\"]", 10), "[\"a\""},
};

TEST(StringToHostHandle, MovableUnlockedZeroFilledBlockOfLengthPlusOne) {
  for (const BlockCase& c : kBlockCases) {
    SCOPED_TRACE(c.name);
    HGLOBAL block = StringToHostHandle(c.text);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), c.text.size() + 1);
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u) << "handed over locked";
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_NE(static_cast<const void*>(bytes), block) << "not a movable block";
    EXPECT_EQ(std::string(bytes), c.stored);
    for (std::size_t i = c.stored.size(); i <= c.text.size(); ++i)
      EXPECT_EQ(bytes[i], '\0') << "byte " << i;
    GlobalUnlock(block);
    GlobalFree(block);
  }
}

// Hosts read a result block with the platform's lock calls: each lock adds
// one to the count, and an unlock answers 0 once the count is back at 0.
TEST(StringToHostHandle, LocksOfTheHandedBlockAreCounted) {
  HGLOBAL block = StringToHostHandle("[\"alpha\"]");
  ASSERT_NE(block, nullptr);
  ASSERT_NE(GlobalLock(block), nullptr);
  EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 1u);
  ASSERT_NE(GlobalLock(block), nullptr);
  EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 2u);
  EXPECT_NE(GlobalUnlock(block), 0);
  EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 1u);
  EXPECT_EQ(GlobalUnlock(block), 0);
  EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);
  GlobalFree(block);
}

TEST(StringToHostHandle, EveryCallMakesItsOwnBlock) {
  HGLOBAL first = StringToHostHandle("[\"one\"]");
  HGLOBAL second = StringToHostHandle("[\"two\"]");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(TakeText(second), "[\"two\"]");
  EXPECT_EQ(TakeText(first), "[\"one\"]");
}

// The block cannot be allocated, or cannot be locked once allocated: the
// null handle, and a block already obtained is freed, not lost.
TEST(StringToHostHandle, FailedHandOffGivesNullHandleAndKeepsNoBlock) {
  for (long step : {1, 2}) {
    SCOPED_TRACE(step == 1 ? "allocation fails" : "lock fails");
    const long blocksBefore = inisections::GlobalBlocksHandedOut();
    inisections::faults::ArmFailure(step);
    HGLOBAL block = StringToHostHandle("[\"alpha\"]");
    inisections::faults::Disarm();
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(inisections::GlobalBlocksHandedOut(), blocksBefore);
  }
}

}  // namespace
