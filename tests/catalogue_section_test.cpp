// The portable library's catalogue as the host finds it: the ".dll_header"
// section, through the ELF section headers of a file that may be damaged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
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
      {"an unknown ELF class", library.substr(0, 4) + '\x03' + library.substr(5), false,
       "unknown ELF class or byte order"},
      {"an unknown byte order", library.substr(0, 5) + '\x03' + library.substr(6), false,
       "unknown ELF class or byte order"},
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

// A little-endian field of the library's bytes.
std::uint64_t fieldAt(const std::string& bytes, std::size_t at, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = width; i-- > 0;)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Where the .dll_header section's header keeps its size, and where its
// bytes start, in a 64-bit little-endian library (as this machine builds).
struct CatalogueSectionPlace {
  std::size_t sizeField = 0;
  std::size_t offset = 0;
};

CatalogueSectionPlace catalogueSectionOf(const std::string& library) {
  const std::uint64_t table = fieldAt(library, 0x28, 8);
  const std::uint64_t entrySize = fieldAt(library, 0x3A, 2);
  const std::uint64_t count = fieldAt(library, 0x3C, 2);
  const std::uint64_t names =
      fieldAt(library, table + entrySize * fieldAt(library, 0x3E, 2) + 24, 8);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::size_t header = table + entrySize * i;
    const char* name = library.c_str() + names + fieldAt(library, header, 4);
    if (std::strcmp(name, ".dll_header") == 0)
      return {header + 32, static_cast<std::size_t>(fieldAt(library, header + 24, 8))};
  }
  return {};
}

std::string withSectionSize(std::string library, const CatalogueSectionPlace& place,
                            std::uint64_t size) {
  for (std::size_t i = 0; i < 8; ++i)
    library[place.sizeField + i] = static_cast<char>(size >> (8 * i));
  return library;
}

// The real library with its catalogue section made shorter: cut inside the
// type, inside the first entry's id, before and inside the four bytes of
// its size, inside its bytes, and after it, before the empty id that ends
// the directory. Each such directory is malformed; the whole one reads.
TEST(CatalogueSection, RefusesADirectoryCutShort) {
  const std::string library = ReadFileBytes(INISECTIONS_LIBRARY);
  const CatalogueSectionPlace place = catalogueSectionOf(library);
  ASSERT_NE(place.sizeField, 0u);
  const std::size_t whole = fieldAt(library, place.sizeField, 8);
  const std::string section = library.substr(place.offset, whole);
  // "DLL_HEADER", its zero byte, then the first entry's id and zero byte.
  const std::size_t id = 11;
  const std::size_t sizeField = section.find('\0', id) + 1;
  ASSERT_LT(sizeField, whole);
  const std::size_t entryBytes = fieldAt(section, sizeField, 4);
  const std::size_t entryEnd = sizeField + 4 + entryBytes;
  const struct {
    const char* name;
    std::size_t size;
  } kCuts[] = {
      {"inside the type", 5},
      {"after the type", id},
      {"inside the first id", id + 1},
      {"before the size", sizeField},
      {"one byte of the size", sizeField + 1},
      {"two bytes of the size", sizeField + 2},
      {"three bytes of the size", sizeField + 3},
      {"the size but no bytes", sizeField + 4},
      {"one byte short of the entry", entryEnd - 1},
      {"the entry but no next id", entryEnd},
  };
  for (const auto& cut : kCuts) {
    SCOPED_TRACE(cut.name);
    const TempFile copy(withSectionSize(library, place, cut.size), ".so");
    std::string error;
    const auto file = CatalogueFile::Open(copy.path(), error);
    ASSERT_TRUE(file) << error;
    EXPECT_FALSE(file->Entry(kExpectedCatalogue[0].id, error));
    EXPECT_EQ(error, ".dll_header section is malformed");
  }
  const TempFile copy(withSectionSize(library, place, whole), ".so");
  std::string error;
  const auto file = CatalogueFile::Open(copy.path(), error);
  ASSERT_TRUE(file) << error;
  const auto bytes = file->Entry(kExpectedCatalogue[0].id, error);
  ASSERT_TRUE(bytes) << error;
  EXPECT_EQ(*bytes, kExpectedCatalogue[0].bytes);
}

// A shared library of the given ELF class (1 for 32-bit, 2 for 64-bit) and
// byte order (1 little-endian, 2 big-endian) that holds nothing but a
// section-name table and the given catalogue section, laid out as the ELF
// format has it: header, names, section, then the section headers.
std::string elfLibrary(int elfClass, int order, const std::string& catalogue) {
  const bool wide = elfClass == 2;
  const std::size_t headerSize = wide ? 64 : 52;
  const std::size_t entrySize = wide ? 64 : 40;
  const std::size_t word = wide ? 8 : 4;
  auto put = [order](std::string& bytes, std::size_t at, std::uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
      bytes[at + (order == 2 ? width - 1 - i : i)] = static_cast<char>(value >> (8 * i));
  };
  const std::string names("\0.shstrtab\0.dll_header\0", 23);
  const std::size_t namesAt = headerSize;
  const std::size_t sectionAt = namesAt + names.size();
  std::size_t tableAt = sectionAt + catalogue.size();
  tableAt += (8 - tableAt % 8) % 8;
  std::string bytes(tableAt + 3 * entrySize, '\0');
  bytes.replace(0, 4,
                "\x7F"
                "ELF");
  bytes[4] = static_cast<char>(elfClass);
  bytes[5] = static_cast<char>(order);
  bytes[6] = 1;
  put(bytes, 16, 3, 2);  // a shared object
  put(bytes, 18, wide ? 62 : 3, 2);
  put(bytes, 20, 1, 4);
  put(bytes, wide ? 0x28 : 0x20, tableAt, word);
  put(bytes, wide ? 0x34 : 0x28, headerSize, 2);
  put(bytes, wide ? 0x3A : 0x2E, entrySize, 2);
  put(bytes, wide ? 0x3C : 0x30, 3, 2);
  put(bytes, wide ? 0x3E : 0x32, 1, 2);
  bytes.replace(namesAt, names.size(), names);
  bytes.replace(sectionAt, catalogue.size(), catalogue);
  // Entry 0 stays empty; 1 is the names, 2 the catalogue.
  const std::size_t offsetField = wide ? 24 : 16;
  const std::size_t sizeField = wide ? 32 : 20;
  const std::size_t names1 = tableAt + entrySize;
  put(bytes, names1, 1, 4);
  put(bytes, names1 + 4, 3, 4);
  put(bytes, names1 + offsetField, namesAt, word);
  put(bytes, names1 + sizeField, names.size(), word);
  const std::size_t section2 = tableAt + 2 * entrySize;
  put(bytes, section2, 11, 4);
  put(bytes, section2 + 4, 1, 4);
  put(bytes, section2 + offsetField, sectionAt, word);
  put(bytes, section2 + sizeField, catalogue.size(), word);
  return bytes;
}

// The catalogue as a linker of another machine would lay it out: in 32-
// and 64-bit libraries of either byte order, each entry reads as in ours.
TEST(CatalogueSection, ReadsLibrariesOfEachClassAndByteOrder) {
  const std::string library = ReadFileBytes(INISECTIONS_LIBRARY);
  const CatalogueSectionPlace place = catalogueSectionOf(library);
  ASSERT_NE(place.sizeField, 0u);
  const std::string catalogue = library.substr(place.offset, fieldAt(library, place.sizeField, 8));
  for (const int elfClass : {1, 2}) {
    for (const int order : {1, 2}) {
      SCOPED_TRACE("class " + std::to_string(elfClass) + ", byte order " + std::to_string(order));
      const TempFile copy(elfLibrary(elfClass, order, catalogue), ".so");
      std::string error;
      const auto file = CatalogueFile::Open(copy.path(), error);
      ASSERT_TRUE(file) << error;
      for (const auto& entry : kExpectedCatalogue) {
        const auto bytes = file->Entry(entry.id, error);
        ASSERT_TRUE(bytes) << entry.id << ": " << error;
        EXPECT_EQ(*bytes, entry.bytes) << entry.id;
      }
    }
  }
}

// An empty catalogue section that starts where the file ends lies inside
// the file, and is a malformed directory, not a section outside the file.
TEST(CatalogueSection, AnEmptySectionAtTheFileEndIsMalformed) {
  std::string library = elfLibrary(2, 1, "");
  // The catalogue's section header is the last of the file; its offset is
  // 24 bytes into it.
  const std::size_t header = library.size() - 64;
  for (std::size_t i = 0; i < 8; ++i)
    library[header + 24 + i] = static_cast<char>(library.size() >> (8 * i));
  const TempFile copy(library, ".so");
  std::string error;
  const auto file = CatalogueFile::Open(copy.path(), error);
  ASSERT_TRUE(file) << error;
  EXPECT_FALSE(file->Entry("#1", error));
  EXPECT_EQ(error, ".dll_header section is malformed");
}

}  // namespace
