// Key names of 8-bit files merged as the service merges them in the ANSI
// code page of the locale the test runs under, through the built plug-in.
// ctest runs the program once per locale; INISECTIONS_TEST_CODEPAGE names
// the code page that locale gives, and only its rows run. The answers are
// the DLL's under Wine with LC_ALL set so (the row for 1251 was also seen on
// Windows), and both builds run the same rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "host/plugin.h"
#include "platform/platform.h"
#include "plugin/Orv_Header.h"
#include "tests/support/test_files.h"

namespace {

using ValuesFn = HGLOBAL(WINAPI*)(const THostContext*, const char*, const char*);

const THostContext kHost{0, 7, 1, {}};

unsigned CodePageAsked() {
  const char* asked = std::getenv("INISECTIONS_TEST_CODEPAGE");
  return asked == nullptr ? 0 : static_cast<unsigned>(std::strtoul(asked, nullptr, 10));
}

struct Row {
  const char* name;
  unsigned codePage;
  const char* lines;   // the section [s], CR+LF line ends
  const char* answer;  // items joined by "|", the list separator
};

// Each pair of bytes is a case pair in one code page and two letters, or no
// letters, in another; 1252 gives the other side of every row.
constexpr Row kRows[] = {
    {"Cp1252SharpSAndYDiaeresis", 1252, "\xDF=1\r\n\xFF=2\r\n", "\xDF=1|\xFF=2"},
    {"Cp1252YAcutePair", 1252, "\xDD=1\r\n\xFD=2\r\n", "\xFD=2"},
    {"Cp1252YenAndSuperscriptOne", 1252, "\xA5=1\r\n\xB9=2\r\n", "\xA5=1|\xB9=2"},
    {"Cp1252CentAndUDiaeresis", 1252, "\xA2=1\r\n\xDC=2\r\n", "\xA2=1|\xDC=2"},
    {"Cp1252DiaeresisAndCedilla", 1252, "\xA8=1\r\n\xB8=2\r\n", "\xA8=1|\xB8=2"},
    {"Cp1252AsciiI", 1252, "I=1\r\ni=2\r\n", "i=1"},

    {"Cp1251YaPair", 1251, "\xDF=1\r\n\xFF=2\r\n", "\xFF=2"},
    {"Cp1251YoPair", 1251, "\xA8=1\r\n\xB8=2\r\n", "\xB8=2"},
    {"Cp1251YaIsNotSs", 1251, "\xDF=1\r\nSS=2\r\n", "\xDF=1|SS=2"},
    {"Cp1251EPairAfterAscii", 1251, "k\xDD=1\r\nK\xFD=2\r\n", "K\xFD=2"},
    // Shchyolkovo and Moscow, each in two cases: "\xD9\xB8" (Shcha, yo) is
    // also UTF-8 for U+0678 and "\xD9\xA8" (SHCHA, YO) for U+0668, which
    // the locale's character set, UTF-8 here, does not make two names.
    {"Cp1251NamesThatAreAlsoUtf8", 1251,
     "\xD9\xB8\xEB\xEA\xEE\xE2\xEE=1\r\n\xD9\xA8\xCB\xCA\xCE\xC2\xCE=2\r\n"
     "\xCC\xEE\xF1\xEA\xE2\xE0=3\r\n\xCC\xCE\xD1\xCA\xC2\xC0=4\r\n",
     "\xD9\xA8\xCB\xCA\xCE\xC2\xCE=2|\xCC\xCE\xD1\xCA\xC2\xC0=4"},

    {"Cp1250OgonekAPair", 1250, "\xA5=1\r\n\xB9=2\r\n", "\xB9=2"},
    {"Cp1250SharpSIsSs", 1250, "\xDF=1\r\nss=2\r\n", "ss=2"},
    {"Cp1250YAcutePair", 1250, "\xDD=1\r\n\xFD=2\r\n", "\xFD=2"},

    {"Cp1253AlphaTonosPair", 1253, "\xA2=1\r\n\xDC=2\r\n", "\xDC=2"},
    {"Cp1253FinalSigmaIsSigma", 1253, "\xD3=1\r\n\xF2=2\r\n\xF3=3\r\n", "\xF3=3"},

    // Wine folds I with i under tr-TR as under en-US, and the dotted capital
    // and the dotless small letter are letters of their own.
    {"Cp1254AsciiI", 1254, "I=1\r\ni=2\r\n", "i=1"},
    {"Cp1254DottedAndDotless", 1254, "\xDD=1\r\n\xFD=2\r\n", "\xDD=1|\xFD=2"},
    {"Cp1254DottedCapitalIsNotI", 1254, "\xDD=1\r\ni=2\r\n", "\xDD=1|i=2"},
    {"Cp1254GBrevePair", 1254, "\xD0=1\r\n\xF0=2\r\n", "\xF0=2"},

    {"Cp1257OSlashPair", 1257, "\xA8=1\r\n\xB8=2\r\n", "\xB8=2"},
    {"Cp1257SharpSIsSs", 1257, "\xDF=1\r\nSS=2\r\n", "SS=2"},

    // The double-byte code pages compare characters, not bytes: a trail
    // byte "A" or "a" is no letter, a fullwidth letter meets its other case
    // but not the ASCII letter, and a square unit is the letters it shows.
    {"Cp932FullwidthAPair", 932, "\x82\x60=1\r\n\x82\x81=2\r\n", "\x82\x81=2"},
    {"Cp932FullwidthIsNotAscii", 932, "\x82\x60=1\r\nA=2\r\n", "\x82\x60=1|A=2"},
    {"Cp932TrailBytesAreNoLetters", 932, "\x83\x41=1\r\n\x83\x61=2\r\n", "\x83\x41=1|\x83\x61=2"},
    {"Cp932GreekAlphaPair", 932, "\x83\x9F=1\r\n\x83\xBF=2\r\n", "\x83\xBF=2"},
    {"Cp932CyrillicAPair", 932, "\x84\x40=1\r\n\x84\x70=2\r\n", "\x84\x70=2"},
    {"Cp932SquareMmIsMm", 932, "\x87\x6F=1\r\nMM=2\r\n", "MM=2"},
    // A lead byte before "=" takes it: such a line has no name part and is
    // left out of the merge.
    {"Cp932LeadByteBeforeEquals", 932, "\x82=1\r\n\x82=2\r\nk=3\r\nK=4\r\n", "K=3"},
    {"Cp932HalfwidthIsNotFullwidth", 932, "\xB1=1\r\n\x83\x41=2\r\n", "\xB1=1|\x83\x41=2"},

    {"Cp936FullwidthAPair", 936, "\xA3\xC1=1\r\n\xA3\xE1=2\r\n", "\xA3\xE1=2"},
    {"Cp936GreekAlphaPair", 936, "\xA6\xA1=1\r\n\xA6\xC1=2\r\n", "\xA6\xC1=2"},
    {"Cp936CyrillicAPair", 936, "\xA7\xA1=1\r\n\xA7\xD1=2\r\n", "\xA7\xD1=2"},
    {"Cp936SquareMmIsMm", 936, "\xA9\x4C=1\r\nmm=2\r\n", "mm=2"},
    {"Cp936TrailBytesAreNoLetters", 936, "\xB0\x41=1\r\n\xB0\x61=2\r\n", "\xB0\x41=1|\xB0\x61=2"},

    {"Cp949FullwidthAPair", 949, "\xA3\xC1=1\r\n\xA3\xE1=2\r\n", "\xA3\xE1=2"},
    {"Cp949CyrillicAPair", 949, "\xAC\xA1=1\r\n\xAC\xD1=2\r\n", "\xAC\xD1=2"},
    {"Cp949SoftHyphenIgnored", 949, "k\xA1\xA9=1\r\nK=2\r\n", "K=2"},
    {"Cp949SquareCubicMetres", 949, "\xA7\xA8=1\r\nc\xA7\xA9=2\r\n", "c\xA7\xA9=2"},

    {"Cp950FullwidthAPair", 950, "\xA2\xCF=1\r\n\xA2\xE9=2\r\n", "\xA2\xE9=2"},
    // The small alpha's trail byte is a backslash.
    {"Cp950GreekAlphaPair", 950, "\xA3\x44=1\r\n\xA3\x5C=2\r\n", "\xA3\x5C=2"},

    // A mark's accent is added to the letter before it: two Thai tone
    // marks meet the one of their sum, a mark at the start stands alone,
    // and a vowel before its consonant is one letter with it.
    {"Cp874ToneMarkMakesAnotherName", 874, "\xA1\xE8=1\r\n\xA1=2\r\n", "\xA1\xE8=1|\xA1=2"},
    {"Cp874TwoMarksMeetTheirSum", 874, "\xA1\xE8\xE9=1\r\n\xA1\xED=2\r\n", "\xA1\xED=2"},
    {"Cp874MarkAtTheStartStandsAlone", 874, "\xE8\xA1=1\r\n\xA1\xE8=2\r\n",
     "\xE8\xA1=1|\xA1\xE8=2"},
    {"Cp874MarkAfterAHyphenTakesTheLetter", 874, "\xA1-\xE8=1\r\n\xA1\xE8-=2\r\n", "\xA1\xE8-=2"},
    {"Cp874ThaiDigitIsTheDigitAndTwoMarks", 874, "\xF1=1\r\n1\xEC\xE9=2\r\n", "1\xEC\xE9=2"},
    {"Cp874VowelBeforeItsConsonant", 874, "\xE0\xE8\xA1=1\r\n\xE0\xA1\xE8=2\r\n",
     "\xE0\xE8\xA1=1|\xE0\xA1\xE8=2"},

    {"Cp1255FinalKafIsKaf", 1255, "\xEA=1\r\n\xEB=2\r\n", "\xEB=2"},
    {"Cp1255PointMakesAnotherName", 1255, "\xE0\xC0=1\r\n\xE0=2\r\n", "\xE0\xC0=1|\xE0=2"},
    {"Cp1255DoubleVavIsTwoVavs", 1255, "\xD4=1\r\n\xE5\xE5=2\r\n", "\xE5\xE5=2"},
    {"Cp1255MarkOfDirectionIgnored", 1255, "\xE0\xFD=1\r\n\xE0=2\r\n", "\xE0=2"},
    {"Cp1255PointAtTheStartStandsAlone", 1255, "\xC0\xE0=1\r\n\xE0\xC0=2\r\n",
     "\xC0\xE0=1|\xE0\xC0=2"},

    {"Cp1256MarksOfTheSameSum", 1256, "\xC8\xF0\xF3=1\r\n\xC8\xF1\xF2=2\r\n", "\xC8\xF1\xF2=2"},
    {"Cp1256TatweelIgnored", 1256, "\xC8\xDC\xC8=1\r\n\xC8\xC8=2\r\n", "\xC8\xC8=2"},
    {"Cp1256FathaMakesAnotherName", 1256, "\xC8\xF3=1\r\n\xC8=2\r\n", "\xC8\xF3=1|\xC8=2"},

    {"Cp1258AAndGraveIsAGrave", 1258, "A\xCC=1\r\n\xC0=2\r\n", "\xC0=2"},
    {"Cp1258AGraveAndGrave", 1258, "\xC0\xCC=1\r\nA\xCC\xCC=2\r\n", "A\xCC\xCC=2"},
    {"Cp1258GraveAtTheStart", 1258,
     "\xCC"
     "A=1\r\nA\xCC=2\r\n",
     "\xCC"
     "A=1|A\xCC=2"},
    {"Cp1258QTildeIsATilde", 1258, "Q\xDE=1\r\nA\xDE=2\r\n", "A\xDE=2"},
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
  std::string literal = "[\"";
  for (char c : items)
    literal += c == '|' ? std::string("\"") + separator + "\"" : std::string(1, c);
  return literal + "\"]";
}

TEST(CodePage, RowsOfTheLocaleAsked) {
  const unsigned codePage = CodePageAsked();
  if (codePage == 0) GTEST_SKIP() << "no code page asked for";
  std::string error;
  auto plugin = Plugin::Load(INISECTIONS_LIBRARY, error);
  ASSERT_NE(plugin, nullptr) << error;
  auto values = reinterpret_cast<ValuesFn>(plugin->Function("GetSectionValues"));
  ASSERT_NE(values, nullptr);
  int run = 0;
  for (const Row& row : kRows) {
    if (row.codePage != codePage) continue;
    SCOPED_TRACE(row.name);
    ++run;
    const TempFile ini(std::string("[s]\r\n") + row.lines);
    EXPECT_EQ(plugin->TakeResult(values(&kHost, ini.path().c_str(), "s")),
              Literal(row.answer, Separator(codePage)));
  }
  EXPECT_GT(run, 0) << "no rows for code page " << codePage;
}

}  // namespace
