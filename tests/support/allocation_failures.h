// Makes each allocation of a call fail in turn.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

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
// to check (nullopt: the null handle).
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
    check(TakeText(block));
    if (counted < nth) return;
  }
}
