// The ANSI code page a process gets from its environment: ctest runs this
// once per row of tests/CMakeLists.txt, each with its own variables, and
// INISECTIONS_EXPECT_ACP names the code page the row owes. In the Windows
// build GetACP is Wine's own, which holds each row to the service; in the
// portable build it is ours. Without a row to check, it does nothing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/platform.h"

namespace {

TEST(CodePageChoice, AsTheEnvironmentGivesIt) {
  const char* expected = std::getenv("INISECTIONS_EXPECT_ACP");
  if (expected == nullptr) GTEST_SKIP() << "no row asked for";
  EXPECT_EQ(GetACP(), std::strtoul(expected, nullptr, 10));
}

}  // namespace
