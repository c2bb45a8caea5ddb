// The portable library's catalogue as the host finds it: the ".dll_header"
// section, through the ELF section headers of a file that may be damaged.
#include <gtest/gtest.h>

#include <string>

#include "host/catalogue_file.h"
#include "tests/support/expected_catalogue.h"
#include "tests/support/test_files.h"

namespace {

TEST(CatalogueSection, NamesTheMissingEntry) {
  std::string error;
  const auto file = CatalogueFile::Open(INISECTIONS_LIBRARY, error);
  ASSERT_TRUE(file) << error;
  EXPECT_FALSE(file->Entry("#2", error));
  EXPECT_EQ(error, "no entry #2 in the .dll_header section");
}

// Cut copies of the real library: every cut leaves a table or the section
// reaching past the end of the file, which must be refused, not read.
TEST(CatalogueSection, RefusesDamagedFiles) {
  const std::string library = ReadFileBytes(INISECTIONS_LIBRARY);
  ASSERT_GT(library.size(), 4096u);
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } kCases[] = {
      {"empty file", "", "not an ELF file"},
      {"not ELF", "[General]\nkey=value\n", "not an ELF file"},
      {"only the identification", library.substr(0, 16), "ELF header is cut short"},
      {"only the header", library.substr(0, 64), "section header table lies outside the file"},
      {"half the file", library.substr(0, library.size() / 2),
       "section header table lies outside the file"},
      {"one byte short", library.substr(0, library.size() - 1),
       "section header table lies outside the file"},
      {"ELF without a catalogue", ReadFileBytes("/proc/self/exe"), "no .dll_header section"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TempFile copy(c.bytes, ".so");
    std::string error;
    EXPECT_FALSE(CatalogueFile::Open(copy.path(), error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
