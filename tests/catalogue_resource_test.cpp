// The DLL's catalogue resources as Windows hands them out, and the host's
// reading of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "host/catalogue.h"
#include "host/catalogue_file.h"
#include "platform/platform.h"
#include "tests/support/expected_catalogue.h"

namespace {

// Turns a catalogue id into what the resource functions take: "#1" becomes the integer identifier
// 1, while a name is passed on as it stands.
const char* resourceName(const char* id) {
  return id[0] == '#' ? MAKEINTRESOURCEA(std::atoi(id + 1)) : id;
}

// found carries the address of the caller's vector through the API's LONG_PTR; returning TRUE
// keeps the enumeration going to the last language.
BOOL CALLBACK collectLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR found) {
  reinterpret_cast<std::vector<WORD>*>(found)->push_back(language);
  return TRUE;
}

class CatalogueResource : public ::testing::Test {
 protected:
  void SetUp() override {
    // Mapped as data, so the resources can be read without running the DLL's entry point.
    module_ = LoadLibraryExA(INISECTIONS_LIBRARY, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module_, nullptr) << GetLastError();
  }
  void TearDown() override {
    // TearDown runs even when the assertion in SetUp failed, and then there is no module to free.
    if (module_ != nullptr) FreeLibrary(module_);
  }
  HMODULE module_ = nullptr;
};

TEST_F(CatalogueResource, EachEntryIsLanguageNeutralAndByteExact) {
  for (const ExpectedCatalogueEntry& expected : kExpectedCatalogue) {
    SCOPED_TRACE(expected.id);
    // FindResourceEx falls back to other languages, so the languages present
    // are listed as well: language 0 must be the only one.
    std::vector<WORD> languages;
    EnumResourceLanguagesA(module_, "DLL_HEADER", resourceName(expected.id), collectLanguage,
                           reinterpret_cast<LONG_PTR>(&languages));
    EXPECT_EQ(languages, std::vector<WORD>{0});
    HRSRC resource = FindResourceExA(module_, "DLL_HEADER", resourceName(expected.id), 0);
    ASSERT_NE(resource, nullptr);
    const DWORD size = SizeofResource(module_, resource);
    EXPECT_EQ(size, expected.size);
    const void* bytes = LockResource(LoadResource(module_, resource));
    ASSERT_NE(bytes, nullptr);
    // The size must go along with the pointer: a function entry starts with the zero byte of its
    // empty first string, so a string built from the pointer alone would be empty.
    EXPECT_EQ(std::string(static_cast<const char*>(bytes), size), expected.bytes);
  }
}

// The name list must name exactly what the DLL exports.
TEST(CatalogueExports, NameListMatchesTheExports) {
  // Loaded as a running module, not as data: the offsets below are relative to the image base and
  // hold only when the sections are mapped at their virtual addresses.
  HMODULE module = LoadLibraryA(INISECTIONS_LIBRARY);
  ASSERT_NE(module, nullptr) << GetLastError();
  const auto* base = reinterpret_cast<const BYTE*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  const auto* exports =
      reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
  const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
  std::set<std::string> exported;
  // AddressOfNames leads to an array of offsets, so each element needs the base added once more.
  // The names are copied, as they lie in the module that is freed next.
  for (DWORD i = 0; i < exports->NumberOfNames; ++i)
    exported.insert(reinterpret_cast<const char*>(base + names[i]));
  FreeLibrary(module);

  std::string error;
  const auto file = CatalogueFile::Open(INISECTIONS_LIBRARY, error);
  ASSERT_TRUE(file) << error;
  const auto nameList = file->Entry("#1", error);
  ASSERT_TRUE(nameList) << error;
  std::vector<std::string> listed;
  ASSERT_TRUE(ParseNameList(*nameList, listed, error)) << error;
  // Compared as sets because the export table is sorted by name, while the name list keeps the
  // order of its rows.
  EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), exported);
}

}  // namespace
