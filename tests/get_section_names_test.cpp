#include <gtest/gtest.h>

#include <string>

#include "functions/exports.h"
#include "tests/support/allocation_failures.h"
#include "tests/support/library_calls.h"
#include "tests/support/result_block.h"
#include "tests/support/test_files.h"

namespace {

std::string manySections(int count, std::string& literal) {
  std::string file;
  literal = "[";
  for (int i = 0; i < count; ++i) {
    const std::string name = "section_with_a_rather_long_name_" + std::to_string(i);
    file += "[" + name + "]\r\nkey=value\r\n";
    literal += (i ? ",\"" : "\"") + name + "\"";
  }
  literal += "]";
  return file;
}

struct NamesCase {
  const char* name;
  std::string file;
  std::string expected;
};

const NamesCase kNamesCases[] = {
    {"TwoSections", "[Main]\nx=1\n[Extra]\ny=2\n", "[\"Main\",\"Extra\"]"},
    {"OneSection", "[alpha]\r\n", "[\"alpha\"]"},
    {"EmptyFile", "", "[]"},
    {"NoSections", "x=1\ny=2\n", "[]"},
    {"DuplicatesListedEachTime", "[a]\n[b]\n[a]\n", "[\"a\",\"b\",\"a\"]"},
    {"QuoteAndSeparatorUnescaped", "[say \"hi\"]\n[a,b]\n", "[\"say \"hi\"\",\"a,b\"]"},
    {"HighBytesUnchanged", "[\xC4rger]\n[caf\xE9]\n", "[\"\xC4rger\",\"caf\xE9\"]"},
};

TEST(GetSectionNames, ListsSectionsInFileOrder) {
  for (const NamesCase& c : kNamesCases) {
    SCOPED_TRACE(c.name);
    const TempFile ini(c.file);
    EXPECT_EQ(SectionNames(ini.path().c_str()), c.expected);
  }
}

TEST(GetSectionNames, MissingOrUnnamedFileGivesEmptyList) {
  const TempFile ini("[x]\n");
  const std::string missing = ini.path() + ".missing";
  EXPECT_EQ(SectionNames(missing.c_str()), "[]");
  EXPECT_EQ(SectionNames(nullptr), "[]");
  EXPECT_EQ(SectionNames(""), "[]");
}

// The service's buffer is 16384 bytes at first; larger listings are asked
// for again until they fit, and nothing is dropped.
TEST(GetSectionNames, ListingLargerThanFirstBufferIsComplete) {
  for (int count : {400, 455, 456, 457, 2000}) {
    SCOPED_TRACE(count);
    std::string expected;
    const TempFile ini(manySections(count, expected));
    EXPECT_EQ(SectionNames(ini.path().c_str()), expected);
  }
}

// Every allocation of a call can fail. The copy of the file name and the
// call's objects are made before the protected block, so their failure
// gives the null handle; any later one "#Err", except a failed hand-off,
// which is null again.
TEST(GetSectionNames, EveryAllocationFailureGivesSoundAnswer) {
  const TempFile ini("[Main]\nx=1\n[Extra]\n");
  CheckEveryAllocationFailure([&] { return GetSectionNames(&kTestHost, ini.path().c_str()); },
                              ini.path(), "[\"Main\",\"Extra\"]");
}

}  // namespace
