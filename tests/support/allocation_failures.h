// Makes each allocation of a call fail in turn.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <type_traits>

#include "functions/entry_frame.h"
#include "platform/global_block.h"
#include "platform/platform.h"
#include "testing/fault_injection.h"
#include "tests/support/result_block.h"

#ifdef INISECTIONS_COUNTS_HEAP
#include "tests/support/failing_new.h"
#endif

// Heap blocks alive now; 0 in builds whose operator new cannot be counted.
inline long LiveHeapBlocksOrZero() {
#ifdef INISECTIONS_COUNTS_HEAP
  return LiveHeapBlocks();
#else
  return 0;
#endif
}

// Runs call() with its nth allocation failing, for n = 1, 2, ... until a call
// completes without reaching the nth, checks that no call leaked a heap
// block or kept a global block it did not hand over, and hands each answer
// to check (nullopt: the null handle), with n when check takes it too.
template <typename Call, typename Check>
void ForEachAllocationFailure(Call call, Check check) {
  for (long nth = 1;; ++nth) {
    ASSERT_LT(nth, 1000) << "the call never completed";
    const long liveBefore = LiveHeapBlocksOrZero();
    const long blocksBefore = inisections::GlobalBlocksHandedOut();
    inisections::faults::ArmFailure(nth);
    const HGLOBAL block = call();
    const long counted = inisections::faults::StepsCounted();
    inisections::faults::Disarm();
    const long liveAfter = LiveHeapBlocksOrZero();
    SCOPED_TRACE("allocation " + std::to_string(nth));
    EXPECT_EQ(liveAfter, liveBefore) << "the call leaked";
    EXPECT_EQ(inisections::GlobalBlocksHandedOut() - blocksBefore, block ? 1 : 0)
        << "the call kept a global block";
    if constexpr (std::is_invocable_v<Check, long, std::optional<std::string>>) {
      check(nth, TakeText(block));
    } else {
      check(TakeText(block));
    }
    if (counted < nth) return;
  }
}

// The allocations counted for what an entry frame does before its
// protected block: the copy of the file name and the call's INI-file object
// and string list.
inline long AllocationsBeforeBlock(const std::string& file) {
  inisections::faults::ArmFailure(0);
  {
    TStringList list;
    TIniFile ini(inisections::TextFromArgument(file.c_str()));
  }
  const long counted = inisections::faults::StepsCounted();
  inisections::faults::Disarm();
  return counted;
}

// How many allocations call() asks for when none fails.
template <typename Call>
long AllocationsOfCall(Call call) {
  inisections::faults::ArmFailure(0);
  const HGLOBAL block = call();
  const long counted = inisections::faults::StepsCounted();
  inisections::faults::Disarm();
  TakeText(block);
  return counted;
}

// Checks the answer of an entry frame whose nth allocation failed, of
// allocations in all, the first beforeBlock of them made before its
// protected block: those pass the failure on as the null handle, and so do
// the last two, the result block and its lock (the hand-off). One in between
// gives "#Err", or the whole list where the library can do without what it
// asked for (a vector's shrink to fit). With none failing, the list. Returns
// whether the answer was "#Err".
inline bool CheckAnswerWhenAllocationFails(long nth, long allocations, long beforeBlock,
                                           const std::string& list,
                                           const std::optional<std::string>& text) {
  if (nth > allocations) {
    EXPECT_EQ(text, list) << "no allocation failed";
  } else if (nth <= beforeBlock) {
    EXPECT_EQ(text, std::nullopt) << "failed before the protected block";
  } else if (nth > allocations - 2) {
    EXPECT_EQ(text, std::nullopt) << "failed in the hand-off";
  } else if (text != list) {
    EXPECT_EQ(text, "#Err") << "failed inside the protected block";
  }
  return text == "#Err";
}

// Fails each allocation of call, an entry frame on file, in turn, checks
// every answer by CheckAnswerWhenAllocationFails against list (the answer
// when none fails), and expects "#Err" at least once.
template <typename Call>
void CheckEveryAllocationFailure(Call call, const std::string& file, const std::string& list) {
  const long allocations = AllocationsOfCall(call);
  const long beforeBlock = AllocationsBeforeBlock(file);
  bool sawError = false;
  ForEachAllocationFailure(call, [&](long nth, const std::optional<std::string>& text) {
    sawError |= CheckAnswerWhenAllocationFails(nth, allocations, beforeBlock, list, text);
  });
  EXPECT_TRUE(sawError);
}
