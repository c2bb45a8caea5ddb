// Where the library lets a test watch it or make it fail, beside the seam
// whose calls can fail. The test build (INISECTIONS_TEST_BUILD, the static
// library the tests and benchmarks link) calls into testing/ here. The
// shipped DLL and .so are built without it: each point is then a constant
// the compiler folds away, so the shipped code takes the same path with no
// hook, counter or test state left in it.
#pragma once

namespace inisections::test_points {

// An open() the test build may put in place of the system's.
using OpenFunction = int (*)(const char* path, int flags);

#if defined(INISECTIONS_TEST_BUILD)

// Each counts one failable step; true when a test armed it to fail.
bool AllocationFails();
bool FileLoadFails();
bool LockFails();

// A global block made or given back by the library.
void BlockAllocated();
void BlockFreed();

// The open() a test put in place, or nullptr.
OpenFunction ReplacedOpen();

// The line where the merge was told to look first held no equal name, and
// the name was looked up.
void MergeHintMissed();

#else

constexpr bool AllocationFails() { return false; }
constexpr bool FileLoadFails() { return false; }
constexpr bool LockFails() { return false; }
inline void BlockAllocated() {}
inline void BlockFreed() {}
constexpr OpenFunction ReplacedOpen() { return nullptr; }
inline void MergeHintMissed() {}

#endif

}  // namespace inisections::test_points
