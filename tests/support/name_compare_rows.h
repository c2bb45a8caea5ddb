// Which names are equal: labelled pairs of names in each code page, and
// whether the service compares them equal (CompareStringA, the user's
// locale, NORM_IGNORECASE) under Wine in that code page's test locale. The
// one table of the behaviour: kernel32 itself (name_compare_service_test,
// win32), the portable comparison (portable_name_compare_test, native) and
// the key names of a file merged through the built plug-in
// (name_compare_files_test, both builds, each pair written as a file) are
// held to these rows.
#pragma once

#include <string>
#include <vector>

struct NameCompareRow {
  const char* name;
  unsigned codePage;
  std::string a, b;
  bool equal;
  // The Windows user locale, in lower case, a row holds in alone; null for
  // every locale of the code page.
  const char* locale = nullptr;
};

// Letters that are a case pair in one code page and not in another, or two
// letters in one; marks whose accent is added to the letter before them,
// and pairs of bytes weighed as one letter.
inline const std::vector<NameCompareRow>& NameCompareRows() {
  static const std::vector<NameCompareRow> rows = {
      {"Cp1252SharpSAndYDiaeresis", 1252, "\xDF", "\xFF", false},
      {"Cp1252YAcutePair", 1252, "\xDD", "\xFD", true},
      {"Cp1252YenAndSuperscriptOne", 1252, "\xA5", "\xB9", false},
      {"Cp1252CentAndUDiaeresis", 1252, "\xA2", "\xDC", false},
      {"Cp1252DiaeresisAndCedilla", 1252, "\xA8", "\xB8", false},
      {"Cp1252TimesAndDivideAreNoPair", 1252, "\xD7", "\xF7", false},
      {"Cp1252CasePairLatin", 1252, "\xE9", "\xC9", true},
      {"Cp1252CasePairsInOneName", 1252, "\xE9t\xE9", "\xC9T\xC9", true},
      {"Cp1252SharpSIsSs", 1252, "\xDF", "SS", true},
      {"Cp1252SoftHyphenIgnored", 1252, "x", "x\xAD", true},
      {"Cp1252SoftHyphenAlone", 1252, "\xAD", "k", false},
      {"Cp1252HyphenIsNotIgnored", 1252, "coop", "co-op", false},
      {"Cp1252AsciiI", 1252, "I", "i", true},
      {"Cp1251YaPair", 1251, "\xDF", "\xFF", true},
      {"Cp1251EPairAfterAscii", 1251, "k\xDD", "K\xFD", true},
      {"Cp1251YaIsNotSs", 1251, "\xDF", "SS", false},
      {"Cp1251YoPair", 1251, "\xA8", "\xB8", true},
      {"Cp1250OgonekAPair", 1250, "\xA5", "\xB9", true},
      {"Cp1250SharpSIsSs", 1250, "\xDF", "ss", true},
      {"Cp1250YAcutePair", 1250, "\xDD", "\xFD", true},
      {"Cp1253FinalSigmaIsSigma", 1253, "\xF2", "\xD3", true},
      {"Cp1253AlphaTonosPair", 1253, "\xA2", "\xDC", true},
      // Wine folds I with i under tr-TR as under en-US, and the dotted
      // capital and the dotless small letter are letters of their own.
      {"Cp1254AsciiI", 1254, "I", "i", true},
      {"Cp1254DottedAndDotless", 1254, "\xDD", "\xFD", false},
      {"Cp1254DottedCapitalIsNotI", 1254, "\xDD", "i", false},
      {"Cp1254DotlessIsNotI", 1254, "\xFD", "I", false},
      {"Cp1254GBrevePair", 1254, "\xD0", "\xF0", true},
      {"Cp1257OSlashPair", 1257, "\xA8", "\xB8", true},
      {"Cp1257SharpSIsSs", 1257, "\xDF", "SS", true},
      // The double-byte code pages compare characters, not bytes: a trail
      // byte "A" or "a" is no letter, a fullwidth letter meets its other case
      // but not the ASCII letter, and a square unit is the letters it shows.
      {"Cp932FullwidthAPair", 932, "\x82\x60", "\x82\x81", true},
      {"Cp932FullwidthIsNotAscii", 932, "\x82\x60", "A", false},
      {"Cp932TrailBytesAreNoLetters", 932, "\x83\x41", "\x83\x61", false},
      {"Cp932GreekAlphaPair", 932, "\x83\x9F", "\x83\xBF", true},
      {"Cp932CyrillicAPair", 932, "\x84\x40", "\x84\x70", true},
      {"Cp932HalfwidthIsNotFullwidth", 932, "\xB1", "\x83\x41", false},
      {"Cp932SquareMmIsMm", 932, "\x87\x6F", "mm", true},
      {"Cp932SquareMmIsCapitalMm", 932, "\x87\x6F", "MM", true},
      // A lead byte at the end is read as the code page's middle dot.
      {"Cp932LoneLeadIsMiddleDot", 932, "a\x82", "a\x81\x45", true},
      {"Cp932PairBeforeAsciiIsNoMiddleDot", 932, "\x82\x81\x41", "\x81\x45", false},
      // Marks that weigh by what stands before them: a repeat mark (here the
      // prolonged sound mark) weighs as the character before it, at a
      // name's start as no character, after a kana as that kana's vowel with
      // a weight of its own, after a square that stands for two letters as
      // at the start; an accent (the voiced sound mark) adds its weight to
      // the character before it, or stands first in the name's diacritic
      // weights.
      {"Cp932ProlongedMarkRepeatsLetter", 932, "A\x81\x5B", "AA", true},
      {"Cp932MarksInARowRepeatLetter", 932, "A\x81\x5B\x81\x52", "AAA", true},
      {"Cp932MarkAfterDigitRepeatsIt", 932, "1\x81\x54", "11", true},
      {"Cp932MarkAtStartIsNoLetter", 932,
       "\x81\x5B"
       "A",
       "AA", false},
      {"Cp932MarkAfterKanaIsNotTheKana", 932, "\x83\x4A\x81\x52", "\x83\x4A\x83\x4A", false},
      {"Cp932ProlongedMarksAfterKanaMeet", 932, "\x83\x4A\x81\x5B", "\x83\x4A\x81\x5C", true},
      {"Cp932MarkAfterSquareIsNoLetter", 932, "\x87\x6F\x81\x5B", "mmm", false},
      {"Cp932VoicedMarkFirstMeetsVoicedKana", 932, "\x81\x4A\x83\x7A", "\x83\x7B", true},
      {"Cp932HalfwidthVoicedMarkAddsAsFullwidth", 932, "\xB6\xDE", "\xB6\x81\x4A", true},
      {"Cp932VoicedMarkAfterKanaIsNotVoicedKana", 932, "\x83\x7A\x81\x4A", "\x83\x7B", false},
      {"Cp932VoicedMarkMakesCDegrees", 932, "C\x81\x4A", "\x81\x8E", true},
      {"Cp932SemiVoicedMeetsVoicedTwice", 932, "\x83\x6E\x81\x4B", "\x83\x6F\x81\x4A", true},
      {"Cp936FullwidthAPair", 936, "\xA3\xC1", "\xA3\xE1", true},
      {"Cp936GreekAlphaPair", 936, "\xA6\xA1", "\xA6\xC1", true},
      {"Cp936CyrillicAPair", 936, "\xA7\xA1", "\xA7\xD1", true},
      {"Cp936TrailBytesAreNoLetters", 936, "\xB0\x41", "\xB0\x61", false},
      {"Cp936SquareMmIsMm", 936, "\xA9\x4C", "MM", true},
      {"Cp936SquareMmIsSmallMm", 936, "\xA9\x4C", "mm", true},
      {"Cp936LoneLeadIsQuestionMark", 936, "\x81", "?", true},
      // An iteration mark repeats the character before it; a hanzi has no
      // diacritic weight, so an accent after it is the name's first.
      {"Cp936IterationMarkRepeatsLetter", 936, "A\xA1\xA9", "AA", true},
      {"Cp936IterationMarkRepeatsHanzi", 936, "\xD6\xD0\xA1\xA9", "\xD6\xD0\xD6\xD0", true},
      {"Cp936AccentPassesHanzi", 936, "\xD6\xD0\xA9\x61", "\xA9\x61\xD6\xD0", true},
      {"Cp949SoftHyphenIgnored", 949, "k\xA1\xA9", "K", true},
      {"Cp949FullwidthAPair", 949, "\xA3\xC1", "\xA3\xE1", true},
      {"Cp949CyrillicAPair", 949, "\xAC\xA1", "\xAC\xD1", true},
      {"Cp949SquareCubicMetres", 949, "\xA7\xA8", "c\xA7\xA9", true},
      // The small alpha's trail byte is a backslash.
      {"Cp950GreekAlphaPair", 950, "\xA3\x44", "\xA3\x5C", true},
      {"Cp950FullwidthAPair", 950, "\xA2\xCF", "\xA2\xE9", true},
      {"Cp950AccentPassesHanzi", 950, "\xA4\xA4\xA1\xC5", "\xA1\xC5\xA4\xA4", true},
      {"Cp950AccentAddsToLetter", 950, "A\xA1\xC5",
       "\xA1\xC5"
       "A",
       false},
      {"Cp950FullwidthIsNotAscii", 950, "\xA2\xCF", "A", false},
      // Where the service adds a mark's accent to the letter before it: a
      // Thai tone mark makes another name, two marks meet the one whose
      // accent is their sum, in either order, and a mark at the start is
      // an accent of its own. 256 marks of 3 add up to nothing.
      {"Cp874ToneMarkMakesAnotherName", 874, "\xA1\xE8", "\xA1", false},
      {"Cp874TwoMarksMeetTheirSum", 874, "\xA1\xE8\xE9", "\xA1\xED", true},
      {"Cp874MarksInEitherOrder", 874, "\xA1\xE8\xE9", "\xA1\xE9\xE8", true},
      {"Cp874MarkAtTheStartStandsAlone", 874, "\xE8\xA1", "\xA1\xE8", false},
      {"Cp874MarkAfterAHyphenTakesTheLetter", 874, "\xA1-\xE8", "\xA1\xE8-", true},
      {"Cp874MarkRunAddsUpToNothing", 874, "\xA1" + std::string(256, '\xE8'), "\xA1", true},
      {"Cp874MarkRunOneShort", 874, "\xA1" + std::string(255, '\xE8'), "\xA1", false},
      {"Cp874ThaiDigitIsNotTheDigit", 874, "\xF1", "1", false},
      {"Cp874ThaiDigitIsTheDigitAndTwoMarks", 874, "\xF1", "1\xEC\xE9", true},
      // A vowel written before its consonant is one letter with it, which a
      // mark between them keeps apart.
      {"Cp874VowelBeforeItsConsonant", 874, "\xE0\xE8\xA1", "\xE0\xA1\xE8", false},
      {"Cp874ConsonantWithThanthakhat", 874, "\xA1\xEC", "\xA1", false},
      {"Cp1255FinalKafIsKaf", 1255, "\xEA", "\xEB", true},
      {"Cp1255PointMakesAnotherName", 1255, "\xE0\xC0", "\xE0", false},
      {"Cp1255HolamHaserIsHolam", 1255, "\xE5\xC9", "\xE5\xCA", true},
      {"Cp1255DoubleVavIsTwoVavs", 1255, "\xD4", "\xE5\xE5", true},
      {"Cp1255MarkOfDirectionIgnored", 1255, "\xE0\xFD", "\xE0", true},
      {"Cp1255PointsInEitherOrder", 1255, "\xE0\xC0\xC1", "\xE0\xC1\xC0", true},
      {"Cp1255PointAtTheStartStandsAlone", 1255, "\xC0\xE0", "\xE0\xC0", false},
      // Arabic's marks weigh above 220: two of them pass 255 and meet any
      // two of the same sum.
      {"Cp1256MarksOfTheSameSum", 1256, "\xC8\xF0\xF3", "\xC8\xF1\xF2", true},
      {"Cp1256TatweelIgnored", 1256, "\xC8\xDC\xC8", "\xC8\xC8", true},
      {"Cp1256FathaMakesAnotherName", 1256, "\xC8\xF3", "\xC8", false},
      // Vietnamese weighs a vowel and its tone mark as the letter with the
      // tone, and "ch" as one letter in any case but "cH".
      {"Cp1258AAndGraveIsAGrave", 1258, "A\xCC", "\xC0", true},
      {"Cp1258AGraveAndGrave", 1258, "\xC0\xCC", "A\xCC\xCC", true},
      {"Cp1258GraveAtTheStart", 1258,
       "\xCC"
       "A",
       "A\xCC", false},
      {"Cp1258ChOneLetter", 1258, "CH", "ch", true},
      {"Cp1258SmallCCapitalHIsTwoLetters", 1258, "cH", "CH", false},
      // Seen under Wine: Q and a tilde weigh as A and a tilde.
      {"Cp1258QTildeIsATilde", 1258, "Q\xDE", "A\xDE", true},
      {"Cp1258QTildeIsNotABreve", 1258, "Q\xDE", "\xC3", false},
      // Locales that weigh two ASCII letters as one in every case but a
      // small letter before a capital; the locale that gives the code page's
      // table has no such letter.
      {"Cp1250PolishCHInAnyCase", 1250, "cH", "CH", true, "pl-pl"},
      {"Cp1250CzechChOneLetter", 1250, "Ch", "CH", true, "cs-cz"},
      {"Cp1250CzechSmallCCapitalH", 1250, "cH", "CH", false, "cs-cz"},
      {"Cp1250SlovakSmallCCapitalH", 1250, "cH", "ch", false, "sk-sk"},
      {"Cp1250CroatianLjOneLetter", 1250, "LJ", "lj", true, "hr-hr"},
      {"Cp1250CroatianSmallLCapitalJ", 1250, "lJ", "LJ", false, "hr-hr"},
      {"Cp1250CroatianDzCaronOneLetter", 1250, "D\x8E", "d\x9E", true, "hr-hr"},
      {"Cp1250SerbianNjOneLetter", 1250, "NJ", "nj", true, "sr-latn-rs"},
      {"Cp1250SerbianSmallNCapitalJ", 1250, "nJ", "NJ", false, "sr-latn-rs"},
      // Seen under Wine: Albanian "XH" equals "Xh" but not "xh".
      {"Cp1250AlbanianXhCapitals", 1250, "XH", "Xh", true, "sq-al"},
      {"Cp1250AlbanianXhSmall", 1250, "xh", "XH", false, "sq-al"},
      {"Cp1251SerbianLatinLj", 1251, "lJ", "LJ", false, "sr-cyrl-rs"},
      {"Cp1251SerbianLatinLjOneLetter", 1251, "Lj", "LJ", true, "sr-cyrl-rs"},
      {"Cp1252DanishAaOneLetter", 1252, "aa", "AA", true, "da-dk"},
      {"Cp1252DanishSmallACapitalA", 1252, "aA", "AA", false, "da-dk"},
      {"Cp1252DanishAaIsNotARing", 1252, "aa", "\xE5", false, "da-dk"},
      {"Cp1252NorwegianSmallACapitalA", 1252, "aA", "aa", false, "nb-no"},
      {"Cp1252WelshLlOneLetter", 1252, "LL", "ll", true, "cy-gb"},
      {"Cp1252WelshSmallLCapitalL", 1252, "lL", "LL", false, "cy-gb"},
      // Hungarian weighs "dzs" as one letter as well, read before "dz", in
      // the same cases; where the case parts it, "dz" or "zs" may still be
      // one. Wine does not weigh a doubled "ccs" as "cscs".
      {"Cp1250HungarianCsOneLetter", 1250, "Cs", "CS", true, "hu-hu"},
      {"Cp1250HungarianSmallCCapitalS", 1250, "cS", "CS", false, "hu-hu"},
      {"Cp1250HungarianDzsOneLetter", 1250, "dzs", "DZS", true, "hu-hu"},
      {"Cp1250HungarianDzsTitleCase", 1250, "Dzs", "dzs", true, "hu-hu"},
      {"Cp1250HungarianDZsIsNotDzs", 1250, "DZs", "DZS", false, "hu-hu"},
      {"Cp1250HungarianDZsIsDzAndS", 1250, "DZs", "dzS", true, "hu-hu"},
      {"Cp1250HungarianDZsIsDAndZs", 1250, "dZs", "dZS", true, "hu-hu"},
      {"Cp1250HungarianSmallDCapitalZs", 1250, "dZs", "dzs", false, "hu-hu"},
      {"Cp1250HungarianDzsBeforeZ", 1250, "dzsz", "DZSZ", true, "hu-hu"},
      {"Cp1250HungarianDzBeforeSz", 1250, "dzsz", "dzSZ", false, "hu-hu"},
      {"Cp1250HungarianDAndDzs", 1250, "ddzs", "DDZS", true, "hu-hu"},
      {"Cp1250HungarianCsAndSz", 1250, "cssz", "CSSZ", true, "hu-hu"},
      {"Cp1250HungarianDoubledCsIsNotTwo", 1250, "ccs", "cscs", false, "hu-hu"},
  };
  return rows;
}
