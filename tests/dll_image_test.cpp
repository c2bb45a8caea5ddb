// The DLL file as Windows sees it: what it exports under which ordinal, how
// many argument bytes each export removes, what it imports, its version.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "platform/platform.h"
#include "tests/support/test_files.h"

namespace {

// Checks the library's binary interface in two ways: by parsing the PE headers from the file's raw
// bytes, and by asking Windows to load it and read its version. The constructor locates the
// optional header and the section table first, because the export and import readers start from
// the one and translate addresses through the other. The tests then compare names, ordinals, stack
// use and version with fixed expectations.
class PeImage {
 public:
  explicit PeImage(std::string bytes) : bytes_(std::move(bytes)) {
    const auto peOffset = u32(0x3C);
    const auto sectionCount = u16(peOffset + 6);
    const auto optionalSize = u16(peOffset + 20);
    // The optional header follows the 4-byte signature and the 20-byte file header; the section
    // table follows the optional header, whose size varies.
    optional_ = peOffset + 24;
    sections_ = optional_ + optionalSize;
    sectionCount_ = sectionCount;
  }

  // name -> ordinal
  std::map<std::string, unsigned> Exports() const {
    std::map<std::string, unsigned> exports;
    // In a 32-bit image the data directories start at offset 96 of the optional header, 8 bytes
    // each: exports first, imports next at 104.
    const std::uint32_t directory = fileOffset(u32(optional_ + 96));
    const std::uint32_t base = u32(directory + 16);
    const std::uint32_t names = u32(directory + 24);
    const std::uint32_t nameTable = fileOffset(u32(directory + 32));
    const std::uint32_t ordinalTable = fileOffset(u32(directory + 36));
    for (std::uint32_t i = 0; i < names; ++i) {
      const char* name = &bytes_[fileOffset(u32(nameTable + 4 * i))];
      // The table holds 16-bit indexes relative to the base: index 1 with base 1 is ordinal 2.
      // Exports without a name do not appear here.
      exports[name] = base + u16(ordinalTable + 2 * i);
    }
    return exports;
  }

  std::set<std::string> ImportedDlls() const {
    std::set<std::string> dlls;
    // Import descriptors are 20 bytes long, and one with a zero name address ends the list.
    for (std::uint32_t entry = fileOffset(u32(optional_ + 104)); u32(entry + 12) != 0;
         entry += 20) {
      std::string name = &bytes_[fileOffset(u32(entry + 12))];
      // Windows ignores case in DLL names, and the allowed set is in lower case.
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      dlls.insert(name);
    }
    return dlls;
  }

 private:
  std::uint32_t u32(std::uint32_t at) const {
    std::uint32_t value;
    // Asking at() for the last byte of the value makes a read past the end throw instead of
    // returning stray memory.
    std::memcpy(&value, &bytes_.at(at + 3) - 3, 4);
    return value;
  }
  std::uint16_t u16(std::uint32_t at) const {
    std::uint16_t value;
    std::memcpy(&value, &bytes_.at(at + 1) - 1, 2);
    return value;
  }
  std::uint32_t fileOffset(std::uint32_t rva) const {
    for (unsigned i = 0; i < sectionCount_; ++i) {
      const std::uint32_t header = sections_ + 40 * i;
      const std::uint32_t start = u32(header + 12), size = u32(header + 8);
      // For a section at address 0x1000 with its data at file offset 0x400, address 0x1010 gives
      // 0x410.
      if (rva >= start && rva < start + size) return rva - start + u32(header + 20);
    }
    throw std::out_of_range("address outside every section");
  }

  std::string bytes_;
  std::uint32_t optional_, sections_;
  unsigned sectionCount_;
};

TEST(DllImage, ExportsExactlyTheTwoFunctionsUndecorated) {
  const PeImage image(ReadFileBytes(INISECTIONS_LIBRARY));
  const std::map<std::string, unsigned> expected = {{"GetSectionValues", 1},
                                                    {"GetSectionNames", 2}};
  EXPECT_EQ(image.Exports(), expected);
}

// The DLL must load on a machine that has only the system DLLs.
TEST(DllImage, ImportsOnlySystemDlls) {
  const PeImage image(ReadFileBytes(INISECTIONS_LIBRARY));
  const std::set<std::string> allowed = {"kernel32.dll", "msvcrt.dll"};
  for (const std::string& dll : image.ImportedDlls()) {
    SCOPED_TRACE(dll);
    EXPECT_TRUE(allowed.count(dll)) << "unexpected import";
  }
}

// Calls fn with `count` null arguments pushed and answers how many argument
// bytes it removed from the stack before returning (stdcall: all of them).
__attribute__((noinline)) unsigned argumentBytesRemoved(void* fn, unsigned count) {
  unsigned left;
  // ebx keeps the old stack pointer because a callee must preserve it; what is still pushed after
  // the call is ebx minus esp. Restoring esp from ebx balances the stack under either calling
  // convention. The count must be at least 1, since loop decrements before it tests.
  asm volatile(
      "movl %%esp, %%ebx\n\t"
      "movl %2, %%ecx\n\t"
      "1:\n\t"
      "pushl $0\n\t"
      "loop 1b\n\t"
      "call *%1\n\t"
      "movl %%ebx, %%ecx\n\t"
      "subl %%esp, %%ecx\n\t"
      "movl %%ebx, %%esp\n\t"
      : "=c"(left)
      : "S"(fn), "D"(count)
      : "eax", "ebx", "edx", "memory");
  // With three arguments, stdcall leaves 0 bytes and gives 12; a callee that leaves the cleanup to
  // its caller gives 0.
  return count * 4 - left;
}

TEST(DllImage, ExportsUseStdcall) {
  HMODULE dll = LoadLibraryA(INISECTIONS_LIBRARY);
  ASSERT_NE(dll, nullptr);
  // Looked up by ordinal, so this also depends on the numbering checked above.
  EXPECT_EQ(
      argumentBytesRemoved(reinterpret_cast<void*>(GetProcAddress(dll, MAKEINTRESOURCEA(1))), 3),
      12u);
  EXPECT_EQ(
      argumentBytesRemoved(reinterpret_cast<void*>(GetProcAddress(dll, MAKEINTRESOURCEA(2))), 2),
      8u);
  FreeLibrary(dll);
}

TEST(DllImage, CarriesVersionInformation) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(INISECTIONS_LIBRARY, &ignored);
  ASSERT_GT(size, 0u);
  std::string info(size, '\0');
  ASSERT_TRUE(GetFileVersionInfoA(INISECTIONS_LIBRARY, 0, size, &info[0]));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // The root block is returned as a pointer into info, which must outlive fixed.
  ASSERT_TRUE(VerQueryValueA(&info[0], "\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
  // The high word holds the major version; the minor one is not compared.
  EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), INISECTIONS_VERSION_MAJOR);
}

}  // namespace
