// Requests the private-profile service cannot take or answers cut short:
// names too long for it, file names that overflow its path buffer, and
// answers that end within two bytes of the buffer. Under Wine these go to
// kernel32; the portable build must answer the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "functions/exports.h"
#include "functions/ini_file.h"
#include "functions/tuning.h"
#include "tests/support/library_calls.h"
#include "tests/support/result_block.h"
#include "tests/support/test_files.h"

namespace {

std::string names(const std::string& file) {
  return TakeText(GetSectionNames(&kTestHost, file.c_str())).value_or("null");
}
std::string values(const std::string& file, const std::string& section) {
  return TakeText(GetSectionValues(&kTestHost, file.c_str(), section.c_str())).value_or("null");
}

// Around the longest name the service can look up: 32,766 bytes, as its
// byte count of UTF-16 wraps from 32,767 on.
constexpr std::size_t kLongestFound = 32766;
const std::size_t kNameLengths[] = {32765, 32766, 32767, 32768, 65535, 65536, 65541, 100000};

// Before the guard a section name of 32,767 bytes or more crashed the host
// or was answered for the unnamed section ("a=b" here).
TEST(RequestLimits, SectionNameTooLongForTheServiceIsNoSection) {
  const TempFile ini("a=b\r\n[s]\r\nk=1\r\n");
  for (std::size_t length : kNameLengths) {
    SCOPED_TRACE(length);
    EXPECT_EQ(values(ini.path(), std::string(length, 'a')), "[]");
  }
}

// A section whose name is that long is listed, and read only up to the limit.
TEST(RequestLimits, LongSectionNamesInTheFile) {
  for (std::size_t length : kNameLengths) {
    SCOPED_TRACE(length);
    const std::string name(length, 's');
    const TempFile ini("[" + name + "]\r\nk=1\r\n[t]\r\nj=2\r\n");
    EXPECT_EQ(names(ini.path()), "[\"" + name + "\",\"t\"]");
    const bool found = length <= kLongestFound;
    EXPECT_EQ(values(ini.path(), name), found ? "[\"k=1\"]" : "[]");
  }
}

// A key name the service lists but cannot look up gives no item; the keys
// around it stay.
TEST(RequestLimits, KeyNameTooLongToLookUpGivesNoItem) {
  for (std::size_t length : kNameLengths) {
    SCOPED_TRACE(length);
    const std::string name(length, 'k');
    const TempFile ini("[s]\r\nx=0\r\n" + name + "=1\r\ny=2\r\n");
    const bool found = length <= kLongestFound;
    EXPECT_EQ(values(ini.path(), "s"),
              found ? "[\"x=0\",\"" + name + "=1\",\"y=2\"]" : "[\"x=0\",\"y=2\"]");
    TIniFile file(ini.path());
    EXPECT_EQ(file.ReadString("s", name), found ? "1" : "");
  }
}

// Names without a folder are looked for in a folder of the service's
// choosing and joined to it in a fixed buffer: the longest such name still
// fits and is read, one byte more is a file that cannot be opened. Before the
// guard, 1,000 and 20,000 bytes crashed the host under Wine.
TEST(RequestLimits, BareFileNamesLongerThanThePathBufferAreNotOpened) {
  const std::size_t longest = 260 - 2 - ServiceFolderChars();
  for (std::size_t length : {longest, longest + 1}) {
    SCOPED_TRACE(length);
    const std::string name = std::string(length - 4, 'b') + ".ini";
    const std::filesystem::path file = std::filesystem::path(BareNameFolder()) / name;
    {
      std::FILE* out = std::fopen(file.string().c_str(), "wb");
      ASSERT_NE(out, nullptr) << file;
      std::fputs("[s]\r\nk=1\r\n", out);
      std::fclose(out);
    }
    const bool read = length == longest;
    EXPECT_EQ(names(name), read ? "[\"s\"]" : "[]");
    EXPECT_EQ(values(name, "s"), read ? "[\"k=1\"]" : "[]");
    std::filesystem::remove(file);
  }
  for (std::size_t length : {259u, 260u, 261u, 1000u, 20000u, 32767u, 40000u, 70000u}) {
    SCOPED_TRACE(length);
    const std::string name(length, 'b');
    EXPECT_EQ(names(name), "[]");
    EXPECT_EQ(values(name, "s"), "[]");
  }
}

// A name with a folder in any of its three forms is not joined to the
// Windows folder, so a length the bare name would not fit is asked; a colon
// anywhere but after the first byte is no drive. The portable build reads
// each from the current folder, where it can hold any of these bytes.
TEST(RequestLimits, EveryFolderFormIsAskedPastTheBareNameLimit) {
  const std::size_t length = 260 - 2 - ServiceFolderChars() + 4;  // no bare name this long fits
  const struct {
    const char* name;
    std::string file;
    bool folder;
    bool portableOnly;  // a name Windows cannot hold, or a folder it would add to the path
  } kCases[] = {
      {"Drive", "C:" + std::string(length - 2, 'd'), true, false},
      {"LowerCaseDrive", "c:" + std::string(length - 2, 'd'), true, false},
      {"Backslash", "b\\" + std::string(length - 2, 'd'), true, true},
      {"Slash", "b/" + std::string(length - 2, 'd'), true, true},
      {"ColonFirst", ":" + std::string(length - 1, 'd'), false, true},
      {"ColonThird", "ab:" + std::string(length - 3, 'd'), false, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.file.size(), length);
#ifdef _WIN32
    if (c.portableOnly) continue;
#endif
    // Where the system takes the name to be: the current folder, or on
    // Windows the drive's own (its root, as no folder was set for it).
    const std::filesystem::path where = std::filesystem::absolute(c.file);
    std::filesystem::create_directories(where.parent_path());
    {
      std::FILE* out = std::fopen(where.string().c_str(), "wb");
      ASSERT_NE(out, nullptr) << where;
      std::fputs("[a]\r\nk=1\r\n", out);
      std::fclose(out);
    }
    EXPECT_EQ(names(c.file), c.folder ? "[\"a\"]" : "[]");
    EXPECT_EQ(values(c.file, "a"), c.folder ? "[\"k=1\"]" : "[]");
    std::filesystem::remove(where);
  }
  std::filesystem::remove(std::filesystem::absolute("b"));
}

// Names with a folder are the service's to judge at any length.
TEST(RequestLimits, FileNamesWithAFolderAreAskedAtAnyLength) {
  const std::string folder = std::filesystem::temp_directory_path().string() + "/";
  for (std::size_t length : {259u, 260u, 261u, 1000u, 20000u, 32767u, 40000u, 70000u}) {
    SCOPED_TRACE(length);
    const std::string missing = folder + std::string(length - folder.size(), 'm');
    EXPECT_EQ(names(missing), "[]");
    EXPECT_EQ(values(missing, "s"), "[]");
  }
  // A long name for a short path is read.
  const TempFile ini("[s]\r\nk=1\r\n");
  const std::filesystem::path path(ini.path());
  std::string longName = path.parent_path().string();
  while (longName.size() < 600) longName += "/.";
  longName += "/" + path.filename().string();
  EXPECT_EQ(names(longName), "[\"s\"]");
  EXPECT_EQ(values(longName, "s"), "[\"k=1\"]");
}

// The longest full path Windows opens (259 characters) is read.
TEST(RequestLimits, LongestFullPathIsRead) {
  const TempFile unique("");  // names a folder no other test uses
  const std::filesystem::path base = unique.path() + ".d";
  std::filesystem::path folder = base;
  while (folder.string().size() < 200) folder /= std::string(40, 'd');
  std::filesystem::create_directories(folder);
  const std::string prefix = folder.string() + "/";
  const std::string file = prefix + std::string(259 - prefix.size() - 4, 'f') + ".ini";
  ASSERT_EQ(file.size(), 259u);
  {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("[s]\r\nk=1\r\n", out);
    std::fclose(out);
  }
  EXPECT_EQ(names(file), "[\"s\"]");
  EXPECT_EQ(values(file, "s"), "[\"k=1\"]");
  std::filesystem::remove_all(base);
}

std::string inEncoding(const std::string& ascii, const char* encoding) {
  if (std::string(encoding) == "utf-8 bom") return "\xEF\xBB\xBF" + ascii;
  if (std::string(encoding) == "utf-16le") {
    std::string wide = "\xFF\xFE";
    for (char c : ascii) wide += std::string{c, '\0'};
    return wide;
  }
  return ascii;
}

// A value cut inside its quotes is answered with size - 2 bytes; before the
// mend a quoted value of 2,047 bytes came back one byte short.
TEST(RequestLimits, QuotedValuesAtEveryBufferSizeAreWhole) {
  for (const char* encoding : {"plain", "utf-8 bom", "utf-16le"}) {
    for (char quote : {'"', '\''}) {
      for (std::size_t size = inisections::kValueBufferBytes; size <= 65536; size *= 2) {
        for (std::size_t length : {size - 2, size - 1, size}) {
          SCOPED_TRACE(std::string(encoding) + " " + quote + " " + std::to_string(length));
          const std::string value(length, 'x');
          const TempFile ini(inEncoding("[s]\r\nk=" + (quote + value + quote) + "\r\n", encoding));
          EXPECT_EQ(values(ini.path(), "s"), "[\"k=" + value + "\"]");
          TIniFile file(ini.path());
          EXPECT_EQ(file.ReadString("s", "k").size(), length);
        }
      }
    }
  }
}

TEST(RequestLimits, PlainValuesAtEveryBufferSizeAreWhole) {
  for (std::size_t size = inisections::kValueBufferBytes; size <= 65536; size *= 2) {
    for (std::size_t length : {size - 3, size - 2, size - 1, size}) {
      SCOPED_TRACE(length);
      const std::string value(length, 'v');
      const TempFile ini("[s]\r\nk=" + value + "\r\n");
      TIniFile file(ini.path());
      EXPECT_EQ(file.ReadString("s", "k"), value);
    }
  }
}

// Lists whose names with their zero bytes take about the first buffer.
TEST(RequestLimits, ListsAtTheBufferSizeAreWhole) {
  const std::size_t size = inisections::kNameListBufferBytes;
  for (std::size_t total = size - 4; total <= size + 2; ++total) {
    SCOPED_TRACE(total);
    // A first name and "end", each with its zero byte, take total bytes.
    const std::string first(total - 4 - 1, 'n');
    const TempFile sections("[" + first + "]\r\n[end]\r\n");
    EXPECT_EQ(names(sections.path()), "[\"" + first + "\",\"end\"]");
    const TempFile keys("[s]\r\n" + first + "=1\r\nend=2\r\n");
    EXPECT_EQ(values(keys.path(), "s"), "[\"" + first + "=1\",\"end=2\"]");
  }
}

}  // namespace
