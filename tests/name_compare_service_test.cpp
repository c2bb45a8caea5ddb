// Which names are equal, asked of kernel32 itself (CompareStringA,
// LOCALE_USER_DEFAULT, NORM_IGNORECASE): the labelled rows of
// tests/support/name_compare_rows.h, which the portable comparison is held
// to too, in the locale the test runs under. ctest runs the program once per
// code page and per locale with rules of its own, INISECTIONS_TEST_CODEPAGE
// naming the code page, and only the rows of that code page and locale run.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "tests/support/name_compare_rows.h"

namespace {

TEST(NameCompareService, CompareAsTheRowsSay) {
  const char* asked = std::getenv("INISECTIONS_TEST_CODEPAGE");
  if (asked == nullptr) GTEST_SKIP() << "no code page asked for";
  const auto codePage = static_cast<unsigned>(std::strtoul(asked, nullptr, 10));
  ASSERT_EQ(GetACP(), codePage);
  wchar_t wide[LOCALE_NAME_MAX_LENGTH] = {};
  const int length = GetUserDefaultLocaleName(wide, LOCALE_NAME_MAX_LENGTH);
  std::string locale;
  for (int i = 0; i + 1 < length; ++i)
    locale += static_cast<char>(std::tolower(static_cast<unsigned char>(wide[i])));
  int run = 0;
  for (const NameCompareRow& row : NameCompareRows()) {
    if (row.codePage != codePage || (row.locale != nullptr && locale != row.locale)) continue;
    SCOPED_TRACE(row.name);
    ++run;
    const int answer = CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, row.a.data(),
                                      static_cast<int>(row.a.size()), row.b.data(),
                                      static_cast<int>(row.b.size()));
    EXPECT_EQ(answer == CSTR_EQUAL, row.equal);
  }
  EXPECT_GT(run, 0) << "no rows for code page " << codePage;
}

}  // namespace
