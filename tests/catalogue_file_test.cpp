// The host reads the catalogue from the built library's file, without
// running its code: a resource of the DLL, a section of the .so.
#include <gtest/gtest.h>

#include <string>

#include "host/catalogue_file.h"
#include "tests/support/expected_catalogue.h"

namespace {

TEST(CatalogueFile, ReadsEachEntryFromTheBuiltLibrary) {
  std::string error;
  const auto file = CatalogueFile::Open(INISECTIONS_LIBRARY, error);
  ASSERT_TRUE(file) << error;
  for (const ExpectedCatalogueEntry& expected : kExpectedCatalogue) {
    SCOPED_TRACE(expected.id);
    const auto bytes = file->Entry(expected.id, error);
    ASSERT_TRUE(bytes) << error;
    EXPECT_EQ(bytes->size(), expected.size);
    EXPECT_EQ(*bytes, expected.bytes);
  }
  // Looked up without regard to case, as resource names are.
  const auto lower = file->Entry("getsectionnames", error);
  ASSERT_TRUE(lower) << error;
  EXPECT_EQ(*lower, kExpectedCatalogue[1].bytes);
  error.clear();
  EXPECT_FALSE(file->Entry("GETSECTIONKEYS", error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
