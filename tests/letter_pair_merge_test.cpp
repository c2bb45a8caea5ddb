// Key names whose ASCII letters the user's locale weighs as one letter
// (Czech "ch", Danish "aa", Hungarian "dzs"), merged through the built
// plug-in beside names in other letter cases that do not pair up. ctest
// runs the program once per such locale; INISECTIONS_TEST_LOCALE names it,
// and only its rows run. The answers are the DLL's under Wine with LC_ALL
// set so, and both builds run the same rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "host/plugin.h"
#include "platform/platform.h"
#include "plugin/Orv_Header.h"
#include "tests/support/test_files.h"

namespace {

using ValuesFn = HGLOBAL(WINAPI*)(const THostContext*, const char*, const char*);

const THostContext kHost{0, 7, 1, {}};

struct Row {
  std::string name;
  std::string locale;  // as INISECTIONS_TEST_LOCALE spells it
  std::string lines;   // the section [s], CR+LF line ends
  std::string answer;  // items joined by "|", the list separator
};

// A name where the letters pair up meets the others in the same cases
// only; one where they do not is told apart from it. Each row has a later
// name the reader takes for an earlier one, up to ASCII case, which the
// locale may weigh apart: such a name reads the earlier one's value, as
// the service's profile lookup ignores ASCII case alone.
const Row kRows[] = {
    {"CzechChInEveryCaseButSmallCapital", "cs-CZ", "chata=1\r\nCHATA=2\r\nChata=3\r\ncHata=4\r\n",
     "Chata=1|cHata=1"},
    {"CzechSmallCapitalBeforeCh", "cs-CZ", "cHata=1\r\nchata=2\r\n", "cHata=1|chata=1"},
    {"CzechChBeforeSmallCapital", "cs-CZ", "chata=1\r\ncHATA=2\r\n", "chata=1|cHATA=1"},
    // The pair spans the first word of eight bytes and the second.
    {"CzechChAcrossAWord", "cs-CZ", "abcdefgch=1\r\nABCDEFGcH=2\r\nabcdefgCH=3\r\n",
     "abcdefgCH=1|ABCDEFGcH=1"},
    {"CzechNamesWithoutPairs", "cs-CZ", "Cat=1\r\nhat=2\r\ncAT=3\r\n", "cAT=1|hat=2"},
    {"SlovakChBeforeSmallCapital", "sk-SK", "chlieb=1\r\nCHLIEB=2\r\ncHlieb=3\r\n",
     "CHLIEB=1|cHlieb=1"},
    {"CroatianLjBeforeSmallCapital", "hr-HR", "ljubav=1\r\nLJUBAV=2\r\nlJubav=3\r\n",
     "LJUBAV=1|lJubav=1"},
    {"SerbianNjBeforeSmallCapital", "sr-Latn-RS", "njiva=1\r\nNJIVA=2\r\nnJiva=3\r\n",
     "NJIVA=1|nJiva=1"},
    {"SerbianCyrillicLjBeforeSmallCapital", "sr-Cyrl-RS", "Ljuba=1\r\nLJUBA=2\r\nlJuba=3\r\n",
     "LJUBA=1|lJuba=1"},
    // Seen under Wine: "XH" weighs apart from "xh".
    {"AlbanianXhApartFromItsCapitals", "sq-AL", "xhami=1\r\nXHAMI=2\r\nXhami=3\r\n",
     "xhami=1|Xhami=1"},
    {"DanishAaInEveryCaseButSmallCapital", "da-DK", "Aabenraa=1\r\nAABENRAA=2\r\naAbenraa=3\r\n",
     "AABENRAA=1|aAbenraa=1"},
    {"DanishAaIsNotARing", "da-DK", "aa=1\r\n\xE5=2\r\n", "aa=1|\xE5=2"},
    {"NorwegianAaBeforeSmallCapital", "nb-NO", "aap=1\r\nAAP=2\r\naAp=3\r\n", "AAP=1|aAp=1"},
    {"WelshLlBeforeSmallCapital", "cy-GB", "llan=1\r\nLLAN=2\r\nlLan=3\r\n", "LLAN=1|lLan=1"},
    {"HungarianDzsInEveryCaseButSmallCapital", "hu-HU",
     "dzsungel=1\r\nDZSUNGEL=2\r\nDzsungel=3\r\ndZsungel=4\r\n", "Dzsungel=1|dZsungel=1"},
    // "P" and "R" have an accent of their own, and "ph" is one letter.
    {"VietnamesePhAndAccentedR", "vi-VN", "pho=1\r\nPHO=2\r\npHo=3\r\nrau=4\r\nRAU=5\r\n",
     "PHO=1|pHo=1|RAU=4"},
    // The accented letters at the end of the first word of eight bytes, the
    // start of the second, and beside a pair.
    {"VietnameseAccentedLettersAcrossAWord", "vi-VN",
     "abcdefgpr=1\r\nABCDEFGPR=2\r\nabcdefgPr=3\r\nkeyvalueP=4\r\nKEYVALUEp=5\r\n",
     "abcdefgPr=1|KEYVALUEp=4"},
    {"VietnameseAccentedRBesidePh", "vi-VN", "Rph=1\r\nRPH=2\r\nrpH=3\r\n", "RPH=1|rpH=1"},
    // "\xC6" weighs as "AE" with plain accents, so "P\xC6" meets "Pae".
    {"VietnameseAccentedPMeetsALigature", "vi-VN",
     "Pae=1\r\nP\xC6=2\r\nabcdefgRae=3\r\nabcdefgr\xE6=4\r\n", "P\xC6=2|abcdefgr\xE6=4"},
    // The same with the accented letter first in the second word of eight
    // bytes, and last in it.
    {"VietnameseAccentedLetterInTheSecondWordMeetsALigature", "vi-VN",
     "abcdefghRae=1\r\nabcdefghr\xE6=2\r\nabcdefghijklmnoPae=3\r\nabcdefghijklmnop\xE6=4\r\n",
     "abcdefghr\xE6=2|abcdefghijklmnop\xE6=4"},
};

// Names of accented letters alone whose keys, twice as long in accents as
// in letters, end just below, at and just above the room a key starts with
// (256 bytes), each met again in the other case and by a ligature.
std::vector<Row> LongAccentedRows() {
  std::vector<Row> rows;
  for (const std::size_t letters : {82, 83, 84, 85, 86}) {
    std::string name;
    while (name.size() < letters) name += "Pr";
    name.resize(letters);
    std::string other = name;
    for (char& c : other) c = static_cast<char>(c ^ 0x20);
    rows.push_back({"VietnameseLongAccentedName" + std::to_string(letters), "vi-VN",
                    name + "=1\r\n" + other + "=2\r\n" + name + "ae=3\r\n" + name + "\xE6=4\r\n",
                    other + "=1|" + name + "\xE6=4"});
  }
  return rows;
}

// Wine gives vi-VN ",", every other locale here ";".
char Separator(const std::string& locale) { return locale == "vi-VN" ? ',' : ';'; }

std::string Literal(const std::string& items, char separator) {
  std::string literal = "[\"";
  for (char c : items)
    literal += c == '|' ? std::string("\"") + separator + "\"" : std::string(1, c);
  return literal + "\"]";
}

TEST(LetterPairMerge, RowsOfTheLocaleAsked) {
  const char* asked = std::getenv("INISECTIONS_TEST_LOCALE");
  if (asked == nullptr) GTEST_SKIP() << "no locale asked for";
  std::string error;
  auto plugin = Plugin::Load(INISECTIONS_LIBRARY, error);
  ASSERT_NE(plugin, nullptr) << error;
  auto values = reinterpret_cast<ValuesFn>(plugin->Function("GetSectionValues"));
  ASSERT_NE(values, nullptr);
  int run = 0;
  std::vector<Row> rows(std::begin(kRows), std::end(kRows));
  for (const Row& row : LongAccentedRows()) rows.push_back(row);
  for (const Row& row : rows) {
    if (row.locale != asked) continue;
    SCOPED_TRACE(row.name);
    ++run;
    const TempFile ini(std::string("[s]\r\n") + row.lines);
    EXPECT_EQ(plugin->TakeResult(values(&kHost, ini.path().c_str(), "s")),
              Literal(row.answer, Separator(asked)));
  }
  EXPECT_GT(run, 0) << "no rows for locale " << asked;
}

}  // namespace
