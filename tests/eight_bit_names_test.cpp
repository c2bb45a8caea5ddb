// Key names of code page 1252 merged as Windows merges them: by
// CompareStringA in code page 1252 on the DLL, by the portable comparison's
// table elsewhere. The files are written as a Windows editor writes them, one
// byte per letter, so none of these names is UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "functions/exports.h"
#include "tests/support/library_calls.h"
#include "tests/support/result_block.h"
#include "tests/support/test_files.h"

namespace {

TEST(EightBitNames, MergeAsCodePage1252) {
  const struct {
    const char* name;
    std::string lines;
    std::string expected;
  } kCases[] = {
      {"CasePairLatin", "\xE9=a\r\n\xC9=b\r\n", "[\"\xC9=b\"]"},
      {"CasePairsInOneName", "\xE9t\xE9=1\r\n\xC9T\xC9=2\r\n", "[\"\xC9T\xC9=2\"]"},
      {"CasePairsAbove80",
       "\x8A=1\r\n\x8C=2\r\n\x8E=3\r\n\x9F=4\r\n\x9A=5\r\n\x9C=6\r\n\x9E=7\r\n\xFF=8\r\n",
       "[\"\x9A=5\",\"\x9C=6\",\"\x9E=7\",\"\xFF=8\"]"},
      {"TimesAndDivideAreNoPair", "\xD7=1\r\n\xF7=2\r\n", "[\"\xD7=1\",\"\xF7=2\"]"},
      // The value request finds "ss" only: empty, so it deletes the line.
      {"SharpSEqualsSs", "\xDF=a\r\nss=\r\n", "[]"},
      {"SharpSEqualsSsUpper", "\xDF=a\r\nSS=b\r\n", "[\"SS=b\"]"},
      {"SoftHyphenIgnored", "x=a\r\nx\xAD=b\r\n", "[\"x\xAD=b\"]"},
      {"SoftHyphenAlone", "\xAD=a\r\nk=b\r\n", "[\"\xAD=a\",\"k=b\"]"},
      {"LigatureAe", "\xC6=1\r\nae=2\r\n", "[\"ae=2\"]"},
      {"ThornTh", "th=1\r\n\xFE=2\r\n", "[\"\xFE=2\"]"},
      {"LookAlikesStayApart", "\xAA=1\r\na=2\r\n\xB2=3\r\n2=4\r\n",
       "[\"\xAA=1\",\"a=2\",\"\xB2=3\",\"2=4\"]"},
      {"HyphenIsNotIgnored", "coop=1\r\nco-op=2\r\n", "[\"coop=1\",\"co-op=2\"]"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TempFile ini("[s]\r\n" + c.lines);
    EXPECT_EQ(TakeText(GetSectionValues(&kTestHost, ini.path().c_str(), "s")), c.expected);
  }
}

}  // namespace
