/*
 * Numbers each thread's allocations from 1 and fails the one whose number is armed: armed with 2,
 * the first passes, the second fails and the third passes.
 */
#include "platform/fault_injection.h"

namespace inisections::faults {
namespace {
thread_local long armedAt = 0;
thread_local long counted = 0;
}  // namespace

void ArmAllocationFailure(long nth) {
  armedAt = nth;
  counted = 0;
}

void Disarm() {
  armedAt = 0;
  counted = 0;
}

long AllocationsCounted() { return counted; }

bool AllocationShouldFail() {
  ++counted;
  return armedAt != 0 && counted == armedAt;
}

}  // namespace inisections::faults
