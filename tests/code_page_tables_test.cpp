// The reader's tables of each code page, as it builds them from the runs
// kept in the library, against the committed files those runs come from:
// the table written from the reader's answers must be the file byte for
// byte. The Windows build checks the files against the service
// (tests/code_page_fixture.cpp); this holds the reader's build of them to
// the files in both builds.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "codepage/code_page.h"
#include "tests/support/code_page_table.h"
#include "tests/support/test_files.h"

namespace {

namespace cp = inisections::codepage;

// What the reader's tables answer, in the form the service's answers take;
// the defaults are the most frequent answers, as for the service.
Service AskReader(const cp::CodePage& page) {
  Service answers;
  std::map<char16_t, int> pairCounts;
  for (unsigned b = 0; b < 256; ++b) {
    answers.lead[b] = cp::IsLead(page, static_cast<unsigned char>(b));
    answers.single[b] = cp::DecodeSingle(page, static_cast<unsigned char>(b));
  }
  for (unsigned l = 0; l < 256; ++l) {
    if (!answers.lead[l]) continue;
    for (unsigned t = 0; t < 256; ++t) {
      const char16_t unit =
          cp::DecodePair(page, static_cast<unsigned char>(l), static_cast<unsigned char>(t));
      answers.pairs[l << 8 | t] = unit;
      ++pairCounts[unit];
    }
  }
  int most = 0;
  for (const auto& [unit, count] : pairCounts) {
    if (count > most) {
      most = count;
      answers.pairDefault = unit;
    }
  }
  answers.encode.resize(0x10000);
  std::map<unsigned, int> encodeCounts;
  for (unsigned u = 0; u < 0x10000; ++u) {
    answers.encode[u] = cp::Encode(page, static_cast<char16_t>(u));
    ++encodeCounts[answers.encode[u]];
  }
  most = 0;
  for (const auto& [bytes, count] : encodeCounts) {
    if (count > most) {
      most = count;
      answers.encodeDefault = bytes;
    }
  }
  return answers;
}

TEST(CodePageTables, BuiltAsTheCommittedFilesHaveThem) {
  for (const unsigned number : {874u, 932u, 936u, 949u, 950u, 1250u, 1251u, 1252u, 1253u, 1254u,
                                1255u, 1256u, 1257u, 1258u}) {
    SCOPED_TRACE(number);
    const cp::CodePage* page = cp::Find(number);
    ASSERT_NE(page, nullptr);
    const std::string file = ReadFileBytes(std::string(INISECTIONS_PLATFORM_DIR) + "/cp" +
                                           std::to_string(number) + "_code_page.txt");
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(FormatTable(AskReader(*page), number) == file);
  }
}

}  // namespace
