// Which names are equal, as a file's key names merge through the built
// plug-in in the ANSI code page of the locale the test runs under. Each row
// of tests/support/name_compare_rows.h that a file can hold is written as a
// section of its two names; a few files of more names, and the section
// lookups, stand in tables of their own below. ctest runs the program once
// per locale; INISECTIONS_TEST_CODEPAGE names the code page that locale
// gives, and only its rows run. The answers are the DLL's under Wine with
// LC_ALL set so (the row for 1251 was also seen on Windows), and both builds
// run the same rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "host/plugin.h"
#include "platform/platform.h"
#include "plugin/Orv_Header.h"
#include "tests/support/name_compare_rows.h"
#include "tests/support/test_files.h"

namespace {

using ValuesFn = HGLOBAL(WINAPI*)(const THostContext*, const char*, const char*);

const THostContext kHost{0, 7, 1, {}};

unsigned CodePageAsked() {
  const char* asked = std::getenv("INISECTIONS_TEST_CODEPAGE");
  return asked == nullptr ? 0 : static_cast<unsigned>(std::strtoul(asked, nullptr, 10));
}

// The lead bytes of each double-byte code page, as the code pages define
// them.
bool IsLead(unsigned codePage, unsigned char c) {
  switch (codePage) {
    case 932:
      return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    case 936:
    case 949:
    case 950:
      return c >= 0x81 && c <= 0xFE;
    default:
      return false;
  }
}

// The reader's lookup of a key or section name: the same name up to the
// case of ASCII letters and nothing else, where a lead byte and the byte
// after it are one character, which matches only itself.
bool SameForTheReader(unsigned codePage, const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (IsLead(codePage, static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (fold(a[i]) != fold(b[i])) {
      return false;
    }
  }
  return true;
}

// A name a key line holds as it is: not cut by "=" (which a lead byte at
// its end takes), not trimmed, not read as a comment or a header.
bool FileHolds(unsigned codePage, const std::string& name) {
  if (name.empty() || name[0] == ';' || name[0] == '[') return false;
  if (name.find_first_of("=\r\n\t ") != std::string::npos) return false;
  std::size_t i = 0;
  while (i < name.size()) i += IsLead(codePage, static_cast<unsigned char>(name[i])) ? 2 : 1;
  return i == name.size();
}

struct FileRow {
  std::string name;
  unsigned codePage;
  std::string file;
  const char* section;
  std::string answer;  // items joined by "|", the list separator; "" for none
};

// A pair as a file: "a=1" and then "b=2" in [s]. The key-name request lists
// both; the value request for b answers the first line the reader takes for
// b, a's when the two are the same up to ASCII case. The merge then keeps
// b alone in a's place when the pair is equal, or both.
FileRow FileOfPair(const NameCompareRow& row) {
  const std::string value = SameForTheReader(row.codePage, row.a, row.b) ? "1" : "2";
  const std::string second = row.b + "=" + value;
  return {row.name, row.codePage, "[s]\r\n" + row.a + "=1\r\n" + row.b + "=2\r\n", "s",
          row.equal ? second : row.a + "=1|" + second};
}

// Files that no single pair makes: more than two names, a value that reads
// empty, a lead byte that takes the "=", and pairs that hold in the code
// page's test locale but not in every locale of it (Danish weighs the
// ligature as a letter of its own, Welsh the thorn).
const FileRow kFilesOfMoreNames[] = {
    {"Cp1252CasePairsAbove80", 1252,
     "[s]\r\n\x8A=1\r\n\x8C=2\r\n\x8E=3\r\n\x9F=4\r\n\x9A=5\r\n\x9C=6\r\n\x9E=7\r\n\xFF=8\r\n", "s",
     "\x9A=5|\x9C=6|\x9E=7|\xFF=8"},
    // The value request finds "ss" only: empty, so it deletes the line.
    {"Cp1252SharpSDeletedByEmptySs", 1252, "[s]\r\n\xDF=a\r\nss=\r\n", "s", ""},
    {"Cp1252LookAlikesStayApart", 1252, "[s]\r\n\xAA=1\r\na=2\r\n\xB2=3\r\n2=4\r\n", "s",
     "\xAA=1|a=2|\xB2=3|2=4"},
    {"Cp1252LigatureAe", 1252, "[s]\r\n\xC6=1\r\nae=2\r\n", "s", "ae=2"},
    {"Cp1252ThornTh", 1252, "[s]\r\nth=1\r\n\xFE=2\r\n", "s", "\xFE=2"},
    // Shchyolkovo and Moscow, each in two cases: "\xD9\xB8" (Shcha, yo) is
    // also UTF-8 for U+0678 and "\xD9\xA8" (SHCHA, YO) for U+0668, which
    // the locale's character set, UTF-8 here, does not make two names.
    {"Cp1251NamesThatAreAlsoUtf8", 1251,
     "[s]\r\n\xD9\xB8\xEB\xEA\xEE\xE2\xEE=1\r\n\xD9\xA8\xCB\xCA\xCE\xC2\xCE=2\r\n"
     "\xCC\xEE\xF1\xEA\xE2\xE0=3\r\n\xCC\xCE\xD1\xCA\xC2\xC0=4\r\n",
     "s", "\xD9\xA8\xCB\xCA\xCE\xC2\xCE=2|\xCC\xCE\xD1\xCA\xC2\xC0=4"},
    {"Cp1253SigmaInThreeSpellings", 1253, "[s]\r\n\xD3=1\r\n\xF2=2\r\n\xF3=3\r\n", "s", "\xF3=3"},
    // A lead byte before "=" takes it: such a line has no name part and is
    // left out of the merge.
    {"Cp932LeadByteBeforeEquals", 932, "[s]\r\n\x82=1\r\n\x82=2\r\nk=3\r\nK=4\r\n", "s", "K=3"},
    // A prolonged sound mark after a fullwidth letter weighs as that letter
    // in half width; after a hyphen as no character, but the same whichever
    // mark.
    {"Cp932MarkAfterFullwidthIsHalfwidth", 932,
     "[s]\r\n\x82\x60\x81\x5B=1\r\n\x82\x60"
     "A=2\r\n\x82\x60\x82\x60=3\r\n",
     "s",
     "\x82\x60"
     "A=2|\x82\x60\x82\x60=3"},
    {"Cp932MarksAfterHyphenMeet", 932, "[s]\r\n-\x81\x5B=1\r\n-\x81\x54=2\r\n--=3\r\n", "s",
     "-\x81\x54=2|--=3"},
};

// Where the reader's lookup and the list's comparison differ: a section
// name is found by the reader alone, which folds ASCII letters only (and no
// trail byte), as Wine has it, though the comparison would call the names
// equal.
const FileRow kSectionLookups[] = {
    // "caf\xC9" finds [CAF\xC9], not the [Caf\xE9] before it.
    {"Cp1252SectionCaseFoldsAsciiOnly", 1252, "[Caf\xE9]\r\nk=1\r\n[CAF\xC9]\r\nk=2\r\n", "caf\xC9",
     "k=2"},
    {"Cp1251SectionCaseFoldsAsciiOnly", 1251, "[\xC1\xE0\xE7\xE0]\r\nk=1\r\n", "\xE1\xE0\xE7\xE0",
     ""},
    // A trail byte letter is no letter: ja and ya are two names.
    {"Cp932TrailLetterKeepsCase", 932, "[\x83\x61]\r\nk=1\r\n", "\x83\x41", ""},
    {"Cp932TrailLetterSameName", 932, "[\x83\x61]\r\nk=1\r\n", "\x83\x61", "k=1"},
    // ASCII letters beside two-byte characters still match in any case.
    {"Cp932AsciiNamesFoldBesideTwoByteCharacters", 932, "[sec]\r\nk=\x82\xA0\r\n", "SEC",
     "k=\x82\xA0"},
};

// The list separator of each code page's test locale, as Wine gives it
// (en-US, th-TH, ja-JP, zh-CN, ko-KR, zh-TW, he-IL and vi-VN ",", pl-PL,
// ru-RU, el-GR, tr-TR, ar-SA and lt-LT ";"); the override keeps C's.
char Separator(unsigned codePage) {
  if (std::getenv("INISECTIONS_CODEPAGE") != nullptr) return ',';
  switch (codePage) {
    case 874:
    case 932:
    case 936:
    case 949:
    case 950:
    case 1252:
    case 1255:
    case 1258:
      return ',';
    default:
      return ';';
  }
}

std::string Literal(const std::string& items, char separator) {
  if (items.empty()) return "[]";
  std::string literal = "[\"";
  for (char c : items)
    literal += c == '|' ? std::string("\"") + separator + "\"" : std::string(1, c);
  return literal + "\"]";
}

class NameCompareFiles : public testing::Test {
 protected:
  void SetUp() override {
    codePage_ = CodePageAsked();
    if (codePage_ == 0) GTEST_SKIP() << "no code page asked for";
    std::string error;
    plugin_ = Plugin::Load(INISECTIONS_LIBRARY, error);
    ASSERT_NE(plugin_, nullptr) << error;
    values_ = reinterpret_cast<ValuesFn>(plugin_->Function("GetSectionValues"));
    ASSERT_NE(values_, nullptr);
  }

  void Check(const FileRow& row) {
    SCOPED_TRACE(row.name);
    const TempFile ini(row.file);
    EXPECT_EQ(plugin_->TakeResult(values_(&kHost, ini.path().c_str(), row.section)),
              Literal(row.answer, Separator(codePage_)));
  }

  unsigned codePage_ = 0;
  std::unique_ptr<Plugin> plugin_;
  ValuesFn values_ = nullptr;
};

// The rows without a locale of their own: they hold in the test's locale.
TEST_F(NameCompareFiles, PairsMergeAsTheRowsSay) {
  int run = 0;
  for (const NameCompareRow& row : NameCompareRows()) {
    if (row.codePage != codePage_ || row.locale != nullptr) continue;
    if (!FileHolds(row.codePage, row.a) || !FileHolds(row.codePage, row.b)) continue;
    ++run;
    Check(FileOfPair(row));
  }
  EXPECT_GT(run, 0) << "no rows for code page " << codePage_;
}

TEST_F(NameCompareFiles, FilesOfMoreNames) {
  for (const FileRow& row : kFilesOfMoreNames)
    if (row.codePage == codePage_) Check(row);
}

TEST_F(NameCompareFiles, SectionLookupsFoldAsciiOnly) {
  for (const FileRow& row : kSectionLookups)
    if (row.codePage == codePage_) Check(row);
}

}  // namespace
