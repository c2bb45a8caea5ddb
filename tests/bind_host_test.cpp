/*
 * Checks that the first non-null host context binds the library, and that later, null or
 * concurrent contexts leave that binding alone. The binding outlives a single call, so the fixture
 * resets it before and after each test. Contexts are built with junk in the fields that must not
 * be copied, and the binding and the accessor are then read back together.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "functions/exports.h"
#include "plugin/Orv_API.h"
#include "testing/fault_injection.h"
#include "tests/support/result_block.h"
#include "tests/support/test_files.h"

namespace {

THostContext record(std::uint32_t word, std::uint8_t byte) {
  THostContext context;
  std::memset(&context, 0xAB, sizeof context);  // bytes the library must not copy
  context.HostWord = word;
  context.HostByte = byte;
  return context;
}

class BindHostTest : public testing::Test {
 protected:
  void SetUp() override { ResetHostBindingForTesting(); }
  void TearDown() override { ResetHostBindingForTesting(); }

  static void expectBoundTo(std::uint32_t word, std::uint8_t byte) {
    const THostContext& binding = HostBinding();
    EXPECT_EQ(binding.HostWord, word);
    EXPECT_EQ(binding.HostByte, byte);
    EXPECT_EQ(binding.Reserved, 0u);
    // record fills these bytes with 0xAB, so a copy of the whole struct would show here as 171
    // instead of 0.
    for (unsigned char rest : binding.Rest) EXPECT_EQ(rest, 0);
    const TOrvVariable* accessor = HostAccessor();
    ASSERT_NE(accessor, nullptr);
    EXPECT_EQ(accessor->FHostWord, word);
    EXPECT_EQ(accessor->FHostByte, byte);
    ASSERT_NE(accessor->FText, nullptr);
    EXPECT_STREQ(accessor->FText, "");
    EXPECT_EQ(accessor->FSpare, 0u);
  }
};

TEST_F(BindHostTest, FirstCallCopiesTwoFieldsOnly) {
  const THostContext host = record(7, 1);
  BindHost(&host);
  expectBoundTo(7, 1);
}

TEST_F(BindHostTest, LaterCallsAndNullContextsChangeNothing) {
  const THostContext first = record(7, 1);
  const THostContext other = record(99, 5);
  BindHost(&first);
  // Kept to show that later calls leave the same accessor in place, which equal field values alone
  // would not prove.
  const TOrvVariable* accessor = HostAccessor();
  BindHost(&other);
  BindHost(nullptr);
  TakeText(GetSectionNames(&other, nullptr));
  TakeText(GetSectionValues(nullptr, nullptr, nullptr));
  expectBoundTo(7, 1);
  EXPECT_EQ(HostAccessor(), accessor);
}

TEST_F(BindHostTest, NullContextOnFirstCallLeavesLibraryUnbound) {
  EXPECT_EQ(TakeText(GetSectionNames(nullptr, nullptr)), "[]");
  EXPECT_EQ(HostAccessor(), nullptr);
  // The null call must not use up the one chance to bind: this context still takes effect.
  const THostContext host = record(3, 4);
  BindHost(&host);
  expectBoundTo(3, 4);
}

TEST_F(BindHostTest, BindingSurvivesFailedFirstCall) {
  const TempFile ini("[Main]\n");
  const THostContext host = record(7, 1);
  // Find an allocation inside the protected block, whose failure gives the
  // error marker.
  for (long nth = 1;; ++nth) {
    ASSERT_LT(nth, 100) << "no allocation failure gave the error marker";
    // Each round has to be a first call again, or the binding checked after the loop could stem
    // from an earlier round.
    ResetHostBindingForTesting();
    inisections::faults::ArmFailure(nth);
    HGLOBAL block = GetSectionNames(&host, ini.path().c_str());
    // Disarmed before the result is read, so that the failure can only hit a step of the call
    // itself.
    inisections::faults::Disarm();
    const auto text = TakeText(block);
    if (text == "#Err") break;
  }
  expectBoundTo(7, 1);
}

TEST_F(BindHostTest, ConcurrentFirstCallsBindOnce) {
  std::vector<THostContext> records;
  for (std::uint32_t i = 0; i < 8; ++i) records.push_back(record(100 + i, 1));
  std::vector<std::thread> threads;
  // The threads keep references into records, so the vector is filled before the first one starts;
  // growing it later could move the contexts.
  for (const THostContext& host : records) threads.emplace_back([&host] { BindHost(&host); });
  for (auto& thread : threads) thread.join();
  const TOrvVariable* accessor = HostAccessor();
  ASSERT_NE(accessor, nullptr);
  // Any thread may win, so the test asks only that both places hold the same word, from 100 to
  // 107.
  EXPECT_EQ(HostBinding().HostWord, accessor->FHostWord);
  EXPECT_GE(accessor->FHostWord, 100u);
  EXPECT_LT(accessor->FHostWord, 108u);
}

}  // namespace
