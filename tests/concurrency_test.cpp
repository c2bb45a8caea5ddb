// Calls from many threads at once give exactly the single-threaded answers.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "functions/exports.h"
#include "tests/support/library_calls.h"
#include "tests/support/result_block.h"
#include "tests/support/test_files.h"

namespace {

// Runs the same four library calls first on one thread to record the expected texts, then from
// sixteen threads that repeat them over shared files. The files and the expected texts are only
// read once the threads run; the one thing the threads write in common is an atomic count of
// mismatches.
constexpr int kStressThreads = 16;
constexpr int kStressCallsPerThread = INISECTIONS_STRESS_CALLS;

TEST(Concurrency, ManyThreadsGetSingleThreadedAnswers) {
  const TempFile first("[a]\r\nx=1\r\ny=2\r\nX=3\r\n[b]\r\nk=v\r\n");
  const TempFile second("[Main]\r\nName=demo\r\nSize=\r\n[Extra]\r\n");
  // Names the comparison itself decides (8-bit letters, a repeat after a
  // value-less line), so the threads reach the list's own key buffers.
  const TempFile third("[c]\r\n\xC9t\xE9=1\r\nk=\r\nz=3\r\n\xE9T\xC9=4\r\nK=5\r\n");
  struct Call {
    const TempFile* file;
    const char* section;  // nullptr: the section names
    std::string expected;
  };
  std::vector<Call> calls = {{&first, nullptr, ""},
                             {&first, "a", ""},
                             {&second, nullptr, ""},
                             {&second, "main", ""},
                             {&third, "c", ""}};
  for (Call& call : calls) {
    const HGLOBAL block =
        call.section ? GetSectionValues(&kTestHost, call.file->path().c_str(), call.section)
                     : GetSectionNames(&kTestHost, call.file->path().c_str());
    call.expected = TakeText(block).value_or("null");
  }
  ASSERT_EQ(calls[1].expected, "[\"X=1\",\"y=2\"]");

  std::atomic<long> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kStressThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kStressCallsPerThread; ++i) {
        // Half the threads share one file, the others alternate files.
        const Call& call = calls[(t % 2 ? i : 2 * (i % 2)) % calls.size()];
        const HGLOBAL block =
            call.section ? GetSectionValues(&kTestHost, call.file->path().c_str(), call.section)
                         : GetSectionNames(&kTestHost, call.file->path().c_str());
        if (TakeText(block).value_or("null") != call.expected) ++mismatches;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
