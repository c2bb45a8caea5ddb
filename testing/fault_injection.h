// What tests use to make one failable step of a call fail, so that every
// error path runs. The steps are the test points of platform/test_points.h:
// each allocation (the library's global blocks and, where the test program
// replaces operator new, every heap block), each load of a file and each
// lock of a block, counted alike in one sequence. In the test build every
// step, armed or not, is a call that counts it in a thread-local counter;
// the shipped build has no step at all. The state is per thread so that a test arming it does
// not disturb calls made on other threads. Only the test build has these.
#pragma once

#include "platform/test_points.h"

namespace inisections::faults {

// The nth failable step counted from now (1 = the next one) fails; only that
// one.
void ArmFailure(long nth);
void Disarm();
// How many failable steps were counted since the last Arm/Disarm.
long StepsCounted();

}  // namespace inisections::faults

namespace inisections {

// Global blocks allocated and not freed by the library: the ones handed to
// hosts, plus any the library lost.
long GlobalBlocksHandedOut();

// How often, on this thread, the merge found no equal name at the line it
// was told to look at first (a hint that cost a lookup). Where the reader's
// notion of one name agrees with the comparison on every name of a
// section, its hints never miss there.
long MergeHintsMissed();

}  // namespace inisections

namespace inisections::profile {

// Puts open in place of the open() the portable reader calls, so that tests
// can see the flags it passes; nullptr puts the system's back. Returns the
// function it replaces (nullptr for the system's).
test_points::OpenFunction SetOpenFunctionForTesting(test_points::OpenFunction open);

}  // namespace inisections::profile
