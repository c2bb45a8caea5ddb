// The test build's side of testing/test_points.h.
#include "testing/fault_injection.h"

#include <atomic>

namespace inisections {
namespace {
thread_local long armedAt = 0;
thread_local long counted = 0;
// Shared by all threads, unlike the thread-local counters, so a block freed on another thread
// still balances its allocation.
std::atomic<long> blocksHandedOut{0};
std::atomic<test_points::OpenFunction> replacedOpen{nullptr};
thread_local long hintsMissed = 0;

// Counts the step before comparing, so after ArmFailure(2) the first step (1) passes, the second
// (2) fails and the third (3) passes. With armedAt 0 nothing fails, yet steps still count.
bool stepFails() {
  ++counted;
  return armedAt != 0 && counted == armedAt;
}
}  // namespace

namespace test_points {

bool AllocationFails() { return stepFails(); }
bool FileLoadFails() { return stepFails(); }
bool LockFails() { return stepFails(); }

void BlockAllocated() { blocksHandedOut.fetch_add(1, std::memory_order_relaxed); }
void BlockFreed() { blocksHandedOut.fetch_sub(1, std::memory_order_relaxed); }

OpenFunction ReplacedOpen() { return replacedOpen.load(std::memory_order_relaxed); }

void MergeHintMissed() { ++hintsMissed; }

}  // namespace test_points

namespace faults {

void ArmFailure(long nth) {
  armedAt = nth;
  // Restarts the sequence, so nth is relative to this call and not to steps already taken.
  counted = 0;
}

void Disarm() {
  armedAt = 0;
  counted = 0;
}

long StepsCounted() { return counted; }

}  // namespace faults

long GlobalBlocksHandedOut() { return blocksHandedOut.load(std::memory_order_relaxed); }

long MergeHintsMissed() { return hintsMissed; }

namespace profile {

test_points::OpenFunction SetOpenFunctionForTesting(test_points::OpenFunction open) {
  return replacedOpen.exchange(open, std::memory_order_relaxed);
}

}  // namespace profile

}  // namespace inisections
