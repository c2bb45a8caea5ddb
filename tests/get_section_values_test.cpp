#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "functions/exports.h"
#include "functions/ini_file.h"
#include "functions/string_list.h"
#include "reader/profile_reader.h"
#include "testing/fault_injection.h"
#include "tests/support/allocation_failures.h"
#include "tests/support/library_calls.h"
#include "tests/support/random_ini.h"
#include "tests/support/result_block.h"
#include "tests/support/test_files.h"

namespace {

struct ValuesCase {
  const char* name;
  std::string file;
  const char* section;
  std::string expected;
};

const ValuesCase kValuesCases[] = {
    {"InOrder", "[s]\r\nA=1\r\nB=2\r\n", "s", "[\"A=1\",\"B=2\"]"},
    {"SectionNameIgnoresCase", "[Main]\r\nA=1\r\n", "MAIN", "[\"A=1\"]"},
    {"NoSuchSection", "[s]\r\nA=1\r\n", "t", "[]"},
    {"SectionWithoutKeys", "[s]\r\n[t]\r\nA=1\r\n", "s", "[]"},
    {"OnlyKeyReadsEmpty", "[s]\r\nA=\r\n", "s", "[]"},
    {"EmptyValuesLeftOut", "[s]\r\nA=\r\nB=2\r\nC=  \r\n", "s", "[\"B=2\"]"},
    {"ValueHoldsEquals", "[s]\r\nA=x=y\r\n", "s", "[\"A=x=y\"]"},
    // A repeated name reads the first value each time; one line, first place.
    {"RepeatedKey", "[s]\r\nA=1\r\nB=2\r\nA=3\r\n", "s", "[\"A=1\",\"B=2\"]"},
    // Names equal but for case share one line, spelled as the last.
    {"CaseVariants", "[s]\r\nColour=red\r\nSize=9\r\nCOLOUR=blue\r\n", "s",
     "[\"COLOUR=red\",\"Size=9\"]"},
    {"QuotesAroundValueRemoved", "[s]\r\nk=\"a,b\"\r\nq='x'\r\n", "s", "[\"k=a,b\",\"q=x\"]"},
    {"QuoteAndSeparatorInsideKept", "[s]\r\nk=say \"hi\", ok\r\n", "s", "[\"k=say \"hi\", ok\"]"},
    {"CommentsAndBareLinesSkipped", "[s]\r\n;c=1\r\njunk\r\nk=v\r\n", "s", "[\"k=v\"]"},
    {"BlanksAroundNameAndValueTrimmed", "[s]\r\n  k  =  v w  \r\n", "s", "[\"k=v w\"]"},
    {"HighBytesUnchanged", "[s]\r\n\xE9t\xE9=\xC4\r\n", "s", "[\"\xE9t\xE9=\xC4\"]"},
    // A null or empty section is the section named "": keys before any header.
    {"NullSectionIsUnnamedSection", "a=1\r\nb=2\r\n[s]\r\nc=3\r\n", nullptr, "[\"a=1\",\"b=2\"]"},
    {"EmptySectionIsUnnamedSection", "a=1\r\n[s]\r\nc=3\r\n", "", "[\"a=1\"]"},
    // A NUL ends a name; one that ends in a blank reads the value of the
    // name without it.
    {"NulCutsNameAfterBlank", withNuls("[s]\r\nab \0x=1\r\nab=2\r\n"), "s", "[\"ab =2\",\"ab=2\"]"},
    {"NulCutsSectionAfterBlank", withNuls("[s \0x]\r\nk=1\r\n[s]\r\nk=2\r\n"), "s ", "[\"k=2\"]"},
    {"EmptySectionNeverListsSections", "[s]\r\nc=3\r\n[t]\r\n", "", "[]"},
    // The walk of the key list ends at its first empty name.
    {"WalkStopsAtUnnamedKey", "[s]\r\na=1\r\n=2\r\nb=3\r\n", "s", "[\"a=1\"]"},
    // Read from the file as it is: the mark, every byte, and no line end
    // after the last character.
    {"Utf16FileWithoutFinalLineEnd",
     withNuls("\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0"
              "5\0"),
     "s", "[\"k=5\"]"},
};

TEST(GetSectionValues, ListsNameValueLines) {
  for (const ValuesCase& c : kValuesCases) {
    SCOPED_TRACE(c.name);
    const TempFile ini(c.file);
    EXPECT_EQ(SectionValues(ini.path(), c.section), c.expected);
  }
}

// The INI-file object sets a section's lines into the list it is given. One
// that holds lines already, which the script function never passes, has an
// equal name's line replaced in its place, not a second line added.
TEST(GetSectionValues, IniFileSetsLinesIntoAListThatHoldsSome) {
  const TempFile ini("[s]\r\nb=2\r\nA=1\r\n");
  TIniFile file(ini.path());
  TStringList list;
  list.SetValue("a", "0");
  file.ReadSectionValues("s", list);
  const std::vector<std::string_view>& lines = list.Lines();
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()),
            (std::vector<std::string>{"A=1", "b=2"}));
}

TEST(GetSectionValues, MissingFileGivesEmptyList) {
  const TempFile ini("[s]\r\nA=1\r\n");
  EXPECT_EQ(SectionValues(ini.path() + ".missing", "s"), "[]");
  EXPECT_EQ(TakeText(GetSectionValues(&kTestHost, nullptr, "s")), "[]");
}

// Values and key listings are never cut to the first buffer's size.
TEST(GetSectionValues, LongValuesAndLongKeyListsAreWhole) {
  for (std::size_t length : {2046u, 2047u, 2048u, 3000u, 1u << 20}) {
    SCOPED_TRACE("value of " + std::to_string(length) + " bytes");
    const std::string value(length, 'v');
    const TempFile ini("[s]\r\nk=" + value + "\r\n");
    EXPECT_EQ(SectionValues(ini.path(), "s"), "[\"k=" + value + "\"]");
  }
  for (int count : {1000, 1200, 3000}) {
    SCOPED_TRACE(std::to_string(count) + " keys");
    std::string file = "[s]\r\n", expected = "[";
    for (int i = 0; i < count; ++i) {
      const std::string line = "key_number_" + std::to_string(i) + "=" + std::to_string(i);
      file += line + "\r\n";
      expected += (i ? ",\"" : "\"") + line + "\"";
    }
    const TempFile ini(file);
    EXPECT_EQ(SectionValues(ini.path(), "s"), expected + "]");
  }
}

// As for the names: the file name's copy and the objects come before the
// protected block, the section name's inside it, and the hand-off last.
TEST(GetSectionValues, EveryAllocationFailureGivesSoundAnswer) {
  const TempFile ini("[s]\r\nA=1\r\nB=2\r\na=3\r\n");
  CheckEveryAllocationFailure([&] { return GetSectionValues(&kTestHost, ini.path().c_str(), "s"); },
                              ini.path(), "[\"a=1\",\"B=2\"]");
}

// Hostile content gets an answer, never a crash or a hang.
TEST(GetSectionValues, HostileFilesGetAnAnswer) {
  std::string junk;
  for (unsigned i = 0; i < 70000; ++i) junk += static_cast<char>((i * 2654435761u) >> 13);
  const std::string hugeName(1 << 20, 'n');
  const struct {
    const char* name;
    std::string file;
  } kHostile[] = {
      {"BinaryJunk", junk},
      {"NulInsideLines", withNuls("[s]\r\nab\0cd=1\r\nk=v\0w\r\n")},
      {"MegabyteKeyName", "[s]\r\n" + hugeName + "=1\r\n"},
  };
  for (const auto& c : kHostile) {
    SCOPED_TRACE(c.name);
    const TempFile ini(c.file);
    for (const char* section : {"s", "", static_cast<const char*>(nullptr)}) {
      const auto text = SectionValues(ini.path(), section);
      ASSERT_TRUE(text);
      EXPECT_TRUE(*text == "#Err" || (text->front() == '[' && text->back() == ']'));
    }
    const auto names = TakeText(GetSectionNames(&kTestHost, ini.path().c_str()));
    ASSERT_TRUE(names);
    EXPECT_TRUE(names->front() == '[' && names->back() == ']');
  }
}

// The lines of a section whose names repeat, across ASCII case, as the
// merge rule makes them from the key-name request and a value request per
// listed name: an equal name's line takes the new spelling and value in its
// place, an empty value drops it. The one-step listing hands repeats over
// by the number of their first name, which becomes a hint of the line; this
// holds it to the rule on files of ASCII names, where the comparison folds
// ASCII case alone, so no hint may miss either (a hint that does costs a
// lookup, which the lines would not show).
TEST(GetSectionValues, RepeatedNamesMergeAsTheRequestsWould) {
  using namespace std::string_view_literals;
  static const std::vector<std::string_view> kPieces = {
      "a=1\n"sv,     "A=2\n"sv, "b=\n"sv,  "B=3\n"sv,  "key=''\n"sv, "KEY = x \n"sv,
      "Key='q'\n"sv, "c\n"sv,   "=v\n"sv,  ";a=1\n"sv, "\r"sv,       "d=4\r\n"sv,
      "D=\r\n"sv,    "[t]\n"sv, "[s]\n"sv, " "sv,      "e=5\n"sv,    "E=6\n"sv};
  const auto fold = [](std::string text) {
    for (char& c : text)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return text;
  };
  for (unsigned seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const std::string file = "[s]\n" + randomIniFile(random, kPieces, 80);
    const auto profile = inisections::profile::ParseProfile(file);
    std::vector<char> names(1 << 16);
    inisections::profile::ReadProfileString(profile.get(), "s", nullptr, "", names.data(),
                                            static_cast<unsigned>(names.size()));
    std::vector<std::pair<std::string, std::string>> expected;
    for (const char* name = names.data(); *name != '\0'; name += std::strlen(name) + 1) {
      char value[256];
      inisections::profile::ReadProfileString(profile.get(), "s", name, "", value, sizeof value);
      auto line = expected.begin();
      while (line != expected.end() && fold(line->first) != fold(name)) ++line;
      if (*value == '\0') {
        if (line != expected.end()) expected.erase(line);
      } else if (line != expected.end()) {
        *line = {name, value};
      } else {
        expected.emplace_back(name, value);
      }
    }
    std::vector<std::string> expectedLines;
    for (const auto& [name, value] : expected) expectedLines.push_back(name + "=" + value);
    const TempFile ini(file);
    TIniFile iniFile(ini.path());
    TStringList list;
    const long missed = inisections::MergeHintsMissed();
    iniFile.ReadSectionValues("s", list);
    EXPECT_EQ(inisections::MergeHintsMissed(), missed) << file;
    const std::vector<std::string_view>& lines = list.Lines();
    ASSERT_EQ(std::vector<std::string>(lines.begin(), lines.end()), expectedLines) << file;
  }
}

}  // namespace
