// The portable library's catalogue as the host finds it: the ".dll_header"
// section, through the ELF section headers of a file that may be damaged.
#include <gtest/gtest.h>
#include <unistd.h>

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

// A host started with its standard input closed opens the library as file
// descriptor 0, which is a descriptor like any other.
TEST(CatalogueSection, ReadsTheLibraryOpenedAsDescriptorZero) {
  const int input = dup(0);
  ASSERT_GE(input, 0);
  ASSERT_EQ(close(0), 0);
  std::string error;
  const auto file = CatalogueFile::Open(INISECTIONS_LIBRARY, error);
  ASSERT_EQ(dup2(input, 0), 0);
  close(input);
  ASSERT_TRUE(file) << error;
  const auto bytes = file->Entry(kExpectedCatalogue[0].id, error);
  ASSERT_TRUE(bytes) << error;
  EXPECT_EQ(*bytes, kExpectedCatalogue[0].bytes);
}

// e_type, at byte 16 of every ELF header, little-endian on this machine.
std::string withElfType(std::string library, char type) {
  library[16] = type;
  library[17] = '\0';
  return library;
}

// Cut and patched copies of the real library. A file that is no shared
// library is refused when it is opened (the host: "not loaded"); a library
// whose tables or section reach past the end of the file, or whose
// catalogue is malformed, opens but has no catalogue to read.
TEST(CatalogueSection, RefusesDamagedFiles) {
  const std::string library = ReadFileBytes(INISECTIONS_LIBRARY);
  ASSERT_GT(library.size(), 4096u);
  const struct {
    const char* name;
    std::string bytes;
    bool library;
    const char* reason;
  } kCases[] = {
      {"empty file", "", false, "an empty file"},
      {"not ELF", "[General]\nkey=value\n", false, "not an ELF file"},
      {"only the identification", library.substr(0, 16), false, "ELF header is cut short"},
      {"a relocatable object", withElfType(library, 1), false, "not a shared library"},
      {"an executable", withElfType(library, 2), false, "not a shared library"},
      {"only the header", library.substr(0, 64), true,
       "section header table lies outside the file"},
      {"half the file", library.substr(0, library.size() / 2), true,
       "section header table lies outside the file"},
      {"one byte short", library.substr(0, library.size() - 1), true,
       "section header table lies outside the file"},
      {"ELF without a catalogue", ReadFileBytes("/proc/self/exe"), true, "no .dll_header section"},
      {"bytes after the directory's end", ReadFileBytes(INISECTIONS_JUNK_CATALOGUE), true,
       ".dll_header section is malformed"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const TempFile copy(c.bytes, ".so");
    std::string error;
    const auto file = CatalogueFile::Open(copy.path(), error);
    ASSERT_EQ(file != nullptr, c.library) << error;
    if (file) {
      EXPECT_FALSE(file->Entry("#1", error));
    }
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
