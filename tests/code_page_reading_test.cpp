// Files read in the ANSI code page of the locale the test runs under,
// through the built plug-in: ANSI files as that code page's characters (a
// lead byte and its trail byte are one), UTF-8 and UTF-16 files converted
// into it; which names are equal, key names and section names, is
// name_compare_files_test's. ctest runs the program once per locale;
// INISECTIONS_TEST_CODEPAGE names the code page that locale gives, and only
// its rows run. The answers are the DLL's under Wine with LC_ALL set so, and
// both builds run the same rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/plugin.h"
#include "platform/platform.h"
#include "plugin/Orv_Header.h"
#include "tests/support/test_files.h"

namespace {

using NamesFn = HGLOBAL(WINAPI*)(const THostContext*, const char*);
using ValuesFn = HGLOBAL(WINAPI*)(const THostContext*, const char*, const char*);

const THostContext kHost{0, 7, 1, {}};

unsigned CodePageAsked() {
  const char* asked = std::getenv("INISECTIONS_TEST_CODEPAGE");
  return asked == nullptr ? 0 : static_cast<unsigned>(std::strtoul(asked, nullptr, 10));
}

struct Row {
  const char* name;
  unsigned codePage;
  std::string file;
  const char* section;  // nullptr: the section names
  std::string answer;   // the list literal, in the code page's bytes
};

std::string Utf16(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

const std::string kBom = "\xEF\xBB\xBF";
// Saved as UTF-8 without a byte-order mark: [Maß] Größe=XL [Shop] Fuß=1
// Ort=Köln.
const std::string kShopUtf8 =
    "[Ma\xC3\x9F]\r\nGr\xC3\xB6\xC3\x9F"
    "e=XL\r\n[Shop]\r\nFu\xC3\x9F=1\r\nOrt=K\xC3\xB6ln\r\n";

const Row kRows[] = {
    // Unchanged under C: what code page 1252 lacks comes back as '?' or a
    // look-alike.
    {"Cp1252Utf16Japanese", 1252, Utf16(u"[\u65E5\u672C]\r\nk=1\r\n"), nullptr, "[\"??\"]"},
    {"Cp1252Utf8Cyrillic", 1252, kBom + "[\xD0\xA0\xD0\xB0]\r\nk=1\r\n", nullptr, "[\"??\"]"},
    {"Cp1252AnsiHighBytes", 1252, "[\x82\x5D]\r\n[\x93\xFA]\r\nk=1\r\n", nullptr,
     "[\"\x82\x5D\";\"\x93\xFA\"]"},
    // UTF-8 without a mark is bytes of the code page: two letters for é.
    {"Cp1252Utf8WithoutMarkIsBytes", 1252, "[Caf\xC3\xA9]\r\nk=Zo\xC3\xAB\r\n", "Caf\xC3\xA9",
     "[\"k=Zo\xC3\xAB\"]"},

    {"Cp1251Utf8Section", 1251,
     kBom + "[\xD0\xA0\xD0\xB0\xD0\xB7\xD0\xB4\xD0\xB5\xD0\xBB]\r\nk=1\r\n", nullptr,
     "[\"\xD0\xE0\xE7\xE4\xE5\xEB\"]"},
    {"Cp1251Utf16Values", 1251, Utf16(u"[\u0420\u0430\u0437]\r\n\u042F=\u0434\r\n"), "\xD0\xE0\xE7",
     "[\"\xDF=\xE4\"]"},
    {"Cp1251Utf16BestFitAndDefault", 1251, Utf16(u"[s]\r\na=\u00E9\u0100\u65E5\r\n"), "s",
     "[\"a=eA?\"]"},
    {"Cp1251AnsiUndefinedByte", 1251, "[s]\r\na=\x98\r\n", "s", "[\"a=\x98\"]"},

    {"Cp1253Utf8Greek", 1253, kBom + "[\xCE\xA9\xCE\xBC]\r\nk=1\r\n", nullptr, "[\"\xD9\xEC\"]"},

    {"Cp932Utf16Section", 932, Utf16(u"[\u65E5\u672C]\r\nk=1\r\n"), nullptr,
     "[\"\x93\xFA\x96\x7B\"]"},
    {"Cp932Utf8Values", 932, kBom + "[s]\r\n\xE6\x97\xA5=\xE6\x9C\xAC\r\n", "s",
     "[\"\x93\xFA=\x96\x7B\"]"},
    // A trail byte ']' closes no header: the line is a key line.
    {"Cp932TrailBracketIsNoHeader", 932, "[s]\r\n[\x83\x5D\r\nk=1\r\n", "s", "[\"k=1\"]"},
    {"Cp932TrailBracketInName", 932, "[\x83\x5D]\r\nk=1\r\n", nullptr, "[\"\x83\x5D\"]"},
    // A lead byte takes the line break after it; at the end of the file it
    // is a character alone.
    {"Cp932LeadBeforeLf", 932, "[s]\na=\x82\nb=2\n", "s", "[\"a=\x81\x45\x62=2\"]"},
    {"Cp932LeadBeforeCrLf", 932, "[s]\r\na=\x82\r\nb=2\r\n", "s", "[\"a=\x81\x45\";\"b=2\"]"},
    {"Cp932LeadAtEnd", 932, "[s]\r\na=\x82", "s", "[\"a=\x81\x45\"]"},
    {"Cp932InvalidPair", 932, "[s]\r\na=\x82\x20x\r\n", "s", "[\"a=\x81\x45x\"]"},
    {"Cp932UndefinedByte", 932, "[s]\r\na=\x80\xA0\xFD\r\n", "s", "[\"a=\x80\xA0\xFD\"]"},
    // UTF-8 without a mark, as an editor saves it: the lead byte 0x9F of
    // the sharp s takes the "]" of [Ma\xC3\x9F] and the "=" of
    // Fu\xC3\x9F=1, so the section is gone (its key belongs to the lines
    // before the first header) and so is the key.
    {"Cp932Utf8WithoutMarkSections", 932, kShopUtf8, nullptr, "[\"Shop\"]"},
    {"Cp932Utf8WithoutMarkKeys", 932, kShopUtf8, "Shop", "[\"Ort=K\xC3\xB6ln\"]"},
    {"Cp932Utf8WithoutMarkHeaderlessKeys", 932, kShopUtf8, "",
     "[\"Gr\xC3\xB6\xC3\x9F"
     "e=XL\"]"},

    // A request is read through the code page too: a lead byte at its end
    // is lost.
    {"Cp932RequestLoneLeadLost", 932, "[s]\r\nk=1\r\n", "s\x82", "[\"k=1\"]"},

    {"Cp936Utf8Section", 936, kBom + "[\xE4\xB8\xAD\xE6\x96\x87]\r\nk=1\r\n", nullptr,
     "[\"\xD6\xD0\xCE\xC4\"]"},
    {"Cp936TrailBracketIsNoHeader", 936, "[s]\r\n[\x81\x5D\r\nk=1\r\n", "s", "[\"k=1\"]"},
    // The last byte of the three of UTF-8 U+4E2D is a lead byte here.
    {"Cp936Utf8WithoutMarkSection", 936, "[\xE4\xB8\xAD]\nk=1\n[s]\nk=2\n", nullptr, "[\"s\"]"},
    // U+F90E comes back as the look-alike 0xB0 0x5D, whose trail byte here is
    // byte 64 of the text: the first whose mark is in the ninth byte of marks.
    {"Cp936Utf8LookalikeTrailBracketIsNoHeader", 936,
     kBom + "[" + std::string(62, 'a') + "\xEF\xA4\x8E\r\nk=1\r\n", nullptr, "[]"},
    {"Cp949Utf16Section", 949, Utf16(u"[\uD55C\uAD6D]\r\nk=1\r\n"), nullptr,
     "[\"\xC7\xD1\xB1\xB9\"]"},
    {"Cp950Utf8Section", 950, kBom + "[\xE4\xB8\xAD\xE6\x96\x87]\r\nk=1\r\n", nullptr,
     "[\"\xA4\xA4\xA4\xE5\"]"},
    {"Cp950TrailBackslashInValue", 950, "[s]\r\nk=\xA5\x5C\r\n", "s", "[\"k=\xA5\x5C\"]"},
};

// The list separator of each code page's test locale as Wine gives it
// (ru-RU and el-GR ';', the others ',').
char Separator(unsigned codePage) { return codePage == 1251 || codePage == 1253 ? ';' : ','; }

std::string WithSeparator(std::string literal, char separator) {
  for (std::size_t i = 0; i + 2 < literal.size(); ++i) {
    if (literal.compare(i, 3, "\";\"") == 0) literal[i + 1] = separator;
  }
  return literal;
}

TEST(CodePageReading, RowsOfTheLocaleAsked) {
  const unsigned codePage = CodePageAsked();
  if (codePage == 0) GTEST_SKIP() << "no code page asked for";
  std::string error;
  auto plugin = Plugin::Load(INISECTIONS_LIBRARY, error);
  ASSERT_NE(plugin, nullptr) << error;
  auto names = reinterpret_cast<NamesFn>(plugin->Function("GetSectionNames"));
  auto values = reinterpret_cast<ValuesFn>(plugin->Function("GetSectionValues"));
  ASSERT_NE(names, nullptr);
  ASSERT_NE(values, nullptr);
  int run = 0;
  for (const Row& row : kRows) {
    if (row.codePage != codePage) continue;
    SCOPED_TRACE(row.name);
    ++run;
    const TempFile ini(row.file);
    const auto answer = row.section == nullptr
                            ? plugin->TakeResult(names(&kHost, ini.path().c_str()))
                            : plugin->TakeResult(values(&kHost, ini.path().c_str(), row.section));
    EXPECT_EQ(answer, WithSeparator(row.answer, Separator(codePage)));
  }
  EXPECT_GT(run, 0) << "no rows for code page " << codePage;
}

}  // namespace
