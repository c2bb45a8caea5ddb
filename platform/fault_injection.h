// Lets tests make one chosen allocation fail, so that every error path runs.
// Every allocation that can fail asks AllocationShouldFail() first; unarmed,
// that costs one thread-local read. The state is per thread so that a test
// arming it does not disturb calls made on other threads.
#pragma once

namespace inisections::faults {

// The nth allocation counted from now (1 = the next one) fails; only that one.
void ArmAllocationFailure(long nth);
void Disarm();
// How many allocations were counted since the last Arm/Disarm.
long AllocationsCounted();
// Counts one allocation; true when it is the armed one.
bool AllocationShouldFail();

}  // namespace inisections::faults
