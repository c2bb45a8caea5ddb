// Our private-profile reader against answers read from kernel32 (Wine 8,
// code page 1252) for the same bytes and requests. Each answer is compared
// over the whole buffer: bytes the call must not write stay 0xCC.
#include "reader/profile_reader.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "gtest/gtest.h"
#include "tests/support/test_files.h"

namespace inisections::profile {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

constexpr unsigned kGuard = 8;

struct Row {
  const char* name;
  std::string_view file;
  const char* section;
  const char* key;
  const char* def;
  unsigned size;
  unsigned result;
  std::string written;  // The bytes the call writes; the rest stay 0xCC.
};

std::string Read(const ParsedProfile* profile, const char* section, const char* key,
                 const char* def, unsigned size, unsigned* result) {
  std::string buffer(size + kGuard, '\xCC');
  *result = ReadProfileString(profile, section, key, def, buffer.data(), size);
  return buffer;
}

void CheckRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto profile = ParseProfile(std::string(row.file));
    unsigned result = 0;
    const std::string buffer =
        Read(profile.get(), row.section, row.key, row.def, row.size, &result);
    std::string expected = row.written;
    expected.resize(row.size + kGuard, '\xCC');
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(buffer, expected);
  }
}

// The files are the fixtures under reader/, which the Windows build also
// hands to kernel32 and to our reader to compare their answers.
std::string readerFixture(const char* name) {
  const std::string bytes = ReadFileBytes(FixturePath(std::string("reader/") + name));
  if (bytes.empty()) {
    std::fprintf(stderr, "fixture reader/%s is missing or empty\n", name);
    std::abort();
  }
  return bytes;
}

const std::string kLineEnds = readerFixture("line_ends.ini");
const std::string kBlanks = readerFixture("blanks.ini");
const std::string kHeaders = readerFixture("headers.ini");
const std::string kEmptyNames = readerFixture("empty_names.ini");
// "=a" then "=b", which is dropped, and "k" the section's last key.
const std::string kUnnamedPair = readerFixture("unnamed_pair.ini");
const std::string kRepeats = readerFixture("repeats.ini");
const std::string kComments = readerFixture("comments.ini");
const std::string kQuotes = readerFixture("quotes.ini");
const std::string kCase = readerFixture("case.ini");
// Not "nul.ini": Windows, and Wine, open that name as the NUL device, which
// reads as an empty file.
const std::string kNul = readerFixture("nul_bytes.ini");
const std::string kList = readerFixture("list.ini");
const std::string kKeys = readerFixture("keys.ini");
const std::string kUtf8 = readerFixture("utf8.ini");
const std::string kUtf16Le = readerFixture("utf16_le.ini");
const std::string kUtf16Be = readerFixture("utf16_be.ini");
// Names of U+00C7 or U+00E7, U+0081 (0x81 in 1252, which has no character
// there), "D" and U+00E3; the first line's name is cut at a NUL and none of
// the first two lines has an "=".
const std::string kUtf16NulC1 = readerFixture("utf16_nul_c1.ini");
const std::string kHeaderTail = readerFixture("header_tail.ini");
const std::string kLookalikeBracket = readerFixture("lookalike_bracket.ini");
const std::string kNulLast = readerFixture("nul_last.ini");
const std::string kLongUnlisted = readerFixture("long_unlisted.ini");
// Keys and sections whose names a NUL cuts to nothing or short: "\0k=1"
// then "=2" in [s] and [u] (after "a=0"), " \0=4" then "=5" in [u],
// "[\0hidden]" and "[t\0u]".
const std::string kNulCutNames = readerFixture("nul_cut_names.ini");
// UTF-8: values that open with a quote and close with a look-alike of one
// (U+FF02, U+FF07, U+201D, U+2033), and one closed by a real quote.
const std::string kLookalikeQuotes = readerFixture("lookalike_quotes.ini");
// ANSI files whose first bytes are one byte of a byte-order mark: "[\xFE]",
// "[\xFF]", "[\xBB\xBF]", and "\xEF\xBB" before the first key's name.
const std::string kNearBomLe = readerFixture("near_bom_le.ini");
const std::string kNearBomBe = readerFixture("near_bom_be.ini");
const std::string kNearBomUtf8 = readerFixture("near_bom_utf8.ini");
const std::string kNearBomUtf8Cut = readerFixture("near_bom_utf8_cut.ini");

// Files for rows that only this test reads.
// "=x" is the last line of one section and "=y" the first of the next.
constexpr std::string_view kEmptyNamesAcrossSections =
    "[a]\x0D\x0A"
    "=x\x0D\x0A"
    "[b]\x0D\x0A"
    "=y\x0D\x0A"
    "k=1\x0D\x0A"sv;
// The first and last ASCII capitals, and the bytes just outside them.
constexpr std::string_view kCaseEdges =
    "[Zone]\x0D\x0A"
    "key=1\x0D\x0A"
    "Abc=2\x0D\x0A"
    "[@]\x0D\x0A"
    "k=3\x0D\x0A"
    "[[]\x0D\x0A"
    "k=4\x0D\x0A"sv;
// Odd length: one byte is left over after the last whole character. Wine's
// kernel32 pairs it with the byte after the file's end in memory (it
// answered "5x" where that byte was zero), so this row is our own answer.
constexpr std::string_view kUtf16LeOdd =
    "\xFF\xFE[\x00s\x00]\x00\x0D\x00\x0A"
    "\x00k\x00=\x00"
    "5\x00x"sv;

// Any run of CR and LF ends a line, a lone CR too.
TEST(ProfileReaderTest, LineEnds) {
  CheckRows({
      {"lone CR ends a line", kLineEnds, "", "a", nullptr, 16, 1, "1\x00"s},
      {"LF CR is one break", kLineEnds, "", "b", nullptr, 16, 1, "2\x00"s},
      {"CR CR LF is one break", kLineEnds, "", "c", nullptr, 16, 1, "3\x00"s},
      {"header ended by CR", kLineEnds, "s", "k", nullptr, 16, 1, "4\x00"s},
      {"last line without break", kLineEnds, "t", "k", nullptr, 16, 1, "5\x00"s},
      {"keys split on CR", kLineEnds, "", nullptr, nullptr, 16, 6,
       "a\x00"
       "b\x00"
       "c\x00\x00"s},
  });
}

// Only HT, LF, VT, FF, CR, 0x1A and space are blanks.
TEST(ProfileReaderTest, Blanks) {
  CheckRows({
      {"tab VT FF 0x1A are trimmed", kBlanks, "s", "k", nullptr, 16, 1, "v\x00"s},
      {"header name trimmed", kBlanks, nullptr, nullptr, nullptr, 16, 2, "s\x00\x00"s},
      {"0xA0 is not blank", kBlanks, "s", "\xA0n\xA0", nullptr, 16, 3, "\xA0w\xA0\x00"s},
      {"value request trims names", kBlanks, " s\x09", " k ", nullptr, 16, 1, "v\x00"s},
      {"key list does not trim section", kBlanks, " s", nullptr, "D", 16, 1, "D\x00"s},
      {"key list of section", kBlanks, "s", nullptr, nullptr, 16, 6, "k\x00\xA0n\xA0\x00\x00"s},
  });
}

// A header runs from a leading [ to the last ] of its line.
TEST(ProfileReaderTest, Headers) {
  CheckRows({
      {"last bracket ends name", kHeaders, "a]b", "k", nullptr, 16, 1, "1\x00"s},
      {"unterminated header is a key", kHeaders, "a]b", nullptr, nullptr, 32, 7,
       "k\x00j\x00[q\x00\x00"s},
      {"unterminated header with equals", kHeaders, "a]b", "[q", nullptr, 16, 1, "3\x00"s},
      {"tail after bracket ignored", kHeaders, "sp", "z", nullptr, 16, 1, "4\x00"s},
      {"listing", kHeaders, nullptr, nullptr, nullptr, 32, 7, "a]b\x00sp\x00\x00"s},
  });
}

// What a line is: a header's text after its ']', a look-alike '[' (U+301A
// in a UTF-8 file), a NUL as the file's last byte, and a line without '='
// longer than any name Windows finds.
TEST(ProfileReaderTest, LineKinds) {
  CheckRows({
      {"text after a header's bracket is no key", kHeaderTail, "s", nullptr, nullptr, 16, 2,
       "k\x00\x00"s},
      {"look-alike bracket opens no section", kLookalikeBracket, nullptr, nullptr, nullptr, 16, 0,
       "\x00"s},
      {"look-alike bracket line is an unlisted key", kLookalikeBracket, "", nullptr, nullptr, 16, 2,
       "k\x00\x00"s},
      {"NUL as the last byte ends the value", kNulLast, "s", "k", nullptr, 16, 1, "1\x00"s},
      {"over-long line without equals not listed", kLongUnlisted, "s", nullptr, nullptr, 16, 2,
       "a\x00\x00"s},
      {"key after the over-long line answers", kLongUnlisted, "s", "a", nullptr, 16, 1, "1\x00"s},
  });
}

// Keys before any header, "[]" sections and "=value" lines.
TEST(ProfileReaderTest, EmptyNames) {
  CheckRows({
      {"keys before any section", kEmptyNames, "", "top", nullptr, 16, 1, "1\x00"s},
      {"blank request finds them", kEmptyNames, "  ", "top", nullptr, 16, 1, "1\x00"s},
      {"empty header not listed", kEmptyNames, nullptr, nullptr, nullptr, 16, 2, "s\x00\x00"s},
      {"empty header keys unreachable", kEmptyNames, "", "hidden", "D", 16, 1, "D\x00"s},
      {"unnamed key read by empty key", kEmptyNames, "", "", nullptr, 16, 2, "e1\x00"s},
      {"second unnamed key dropped", kEmptyNames, "", nullptr, nullptr, 16, 5, "top\x00\x00\x00"s},
      {"key after a dropped unnamed key answers", kUnnamedPair, "s", "k", "D", 16, 1, "1\x00"s},
      {"first unnamed key answers, not the dropped one", kUnnamedPair, "s", "", "D", 16, 1,
       "a\x00"s},
      {"list starting unnamed gives default", kEmptyNames, "s", nullptr, "D", 16, 1, "D\x00"s},
      {"unnamed key read in section", kEmptyNames, "s", "", "D", 16, 5, "first\x00"s},
      {"unnamed key after another section's kept", kEmptyNamesAcrossSections, "b", "", "D", 16, 1,
       "y\x00"s},
      {"so that section's list gives default", kEmptyNamesAcrossSections, "b", nullptr, "D", 16, 1,
       "D\x00"s},
  });
}

// Repeated sections and keys: the first answers, all are listed.
TEST(ProfileReaderTest, Repeats) {
  CheckRows({
      {"sections listed each time", kRepeats, nullptr, nullptr, nullptr, 16, 6,
       "S\x00s\x00x\x00\x00"s},
      {"first section answers", kRepeats, "s", "j", "D", 16, 1, "D\x00"s},
      {"first key answers", kRepeats, "s", "K", nullptr, 16, 1, "1\x00"s},
      {"repeated keys all listed", kRepeats, "s", nullptr, nullptr, 16, 4, "k\x00K\x00\x00"s},
      {"first key without equals gives default", kRepeats, "x", "noeq", "D", 16, 1, "D\x00"s},
  });
}

// Comments and lines without an equals sign.
TEST(ProfileReaderTest, Comments) {
  CheckRows({
      {"semicolon lines not listed", kComments, "s", nullptr, nullptr, 16, 5, "#h\x00k\x00\x00"s},
      {"semicolon line still readable", kComments, "s", ";c", nullptr, 16, 1, "1\x00"s},
      {"hash line is a key", kComments, "s", "#h", nullptr, 16, 1, "2\x00"s},
      {"line without equals gives default", kComments, "s", "plain", "D", 16, 1, "D\x00"s},
  });
}

// One pair of enclosing quotes is dropped from a value.
TEST(ProfileReaderTest, Quotes) {
  CheckRows({
      {"single quotes", kQuotes, "s", "sq", nullptr, 16, 3, "abc\x00"s},
      {"double quotes", kQuotes, "s", "dq", nullptr, 16, 3, "abc\x00"s},
      {"lone quote kept", kQuotes, "s", "one", nullptr, 16, 1, "'\x00"s},
      {"empty quotes", kQuotes, "s", "pair", nullptr, 16, 0, "\x00"s},
      {"mixed quotes kept", kQuotes, "s", "mixed", nullptr, 16, 3, "\"a'\x00"s},
      {"inner quotes kept", kQuotes, "s", "inner", nullptr, 16, 4, "a'b'\x00"s},
      {"quotes inside blanks", kQuotes, "s", "spaced", nullptr, 16, 1, "x\x00"s},
      {"quoted value size 2", kQuotes, "s", "sq", nullptr, 2, 1, "a\x00"s},
      {"quoted value size 3", kQuotes, "s", "sq", nullptr, 3, 2, "ab\x00"s},
      {"quoted value size 4", kQuotes, "s", "sq", nullptr, 4, 2, "ab\x00"s},
      {"quoted value size 5", kQuotes, "s", "sq", nullptr, 5, 3, "abc\x00"s},
      {"quoted value size 6", kQuotes, "s", "sq", nullptr, 6, 3, "abc\x00"s},
  });
}

// Names match ignoring the case of ASCII letters only.
TEST(ProfileReaderTest, Case) {
  CheckRows({
      {"ASCII letters fold", kCase, "SECT\xC4", "KEY", nullptr, 16, 1, "1\x00"s},
      {"0xC4 and 0xE4 differ", kCase, "sect\xE4", "key", nullptr, 16, 1, "2\x00"s},
      {"both listed", kCase, nullptr, nullptr, nullptr, 16, 12, "Sect\xC4\x00sect\xE4\x00\x00"s},
      {"Z folds in a key list", kCaseEdges, "zone", nullptr, nullptr, 16, 8,
       "key\x00"
       "Abc\x00\x00"s},
      {"A folds in a key name", kCaseEdges, "ZONE", "aBC", nullptr, 16, 1, "2\x00"s},
      {"@ does not fold", kCaseEdges, "`", "k", "D", 16, 1, "D\x00"s},
      {"[ does not fold", kCaseEdges, "{", "k", "D", 16, 1, "D\x00"s},
  });
}

// The default answers when the key or section is absent.
TEST(ProfileReaderTest, Defaults) {
  CheckRows({
      {"NULL default is empty", kKeys, "s", "zz", nullptr, 16, 0, "\x00"s},
      {"trailing spaces stripped", kKeys, "s", "zz", "ab  ", 16, 2, "ab\x00"s},
      {"trailing tab kept", kKeys, "s", "zz", "ab\x09", 16, 3, "ab\x09\x00"s},
      {"first space kept", kKeys, "s", "zz", "   ", 16, 1, " \x00"s},
      {"quotes stripped", kKeys, "s", "zz", "'x'", 16, 1, "x\x00"s},
      {"key list default not stripped", kKeys, "none", nullptr, "'x' ", 16, 4, "'x' \x00"s},
      {"key list default quotes stripped", kKeys, "none", nullptr, "'x'", 16, 1, "x\x00"s},
      {"key list default truncated", kKeys, "none", nullptr, "xyz", 2, 1, "x\x00"s},
  });
}

// Names and values are C strings: a NUL ends them.
TEST(ProfileReaderTest, Nul) {
  CheckRows({
      {"key name ends at NUL", kNul, "s", "k", nullptr, 16, 1, "1\x00"s},
      {"value ends at NUL", kNul, "s", "v", nullptr, 16, 1, "a\x00"s},
      {"section names end at NUL", kNul, nullptr, nullptr, nullptr, 16, 4,
       "s\x00"
       "a\x00\x00"s},
      {"section cut at NUL answers", kNul, "a", "n", nullptr, 16, 1, "2\x00"s},
  });
}

// A name that a NUL cuts to nothing is an unnamed one: its key answers
// the empty name, is listed as an empty name, and makes the "=v" after it
// dropped, as an unnamed key does; a header cut to nothing names a section
// no request finds, and one cut short is found by what is left.
TEST(ProfileReaderTest, NulCutNames) {
  CheckRows({
      {"key cut to nothing answers the empty name", kNulCutNames, "s", "", nullptr, 16, 1,
       "1\x00"s},
      {"key after the dropped one answers", kNulCutNames, "s", "k", nullptr, 16, 1, "3\x00"s},
      {"list starting with a cut key gives default", kNulCutNames, "s", nullptr, "D", 16, 1,
       "D\x00"s},
      {"each cut key listed once, the bare key after it dropped", kNulCutNames, "u", nullptr,
       nullptr, 16, 8,
       "a\x00\x00"
       "b\x00\x00"
       "c\x00\x00"s},
      {"blank then NUL is cut too", kNulCutNames, "u", "c", nullptr, 16, 1, "6\x00"s},
      {"headers cut to nothing are not listed", kNulCutNames, nullptr, nullptr, nullptr, 16, 6,
       "s\x00u\x00t\x00\x00"s},
      {"header cut to nothing is found by no name", kNulCutNames, "hidden", "m", "D", 16, 1,
       "D\x00"s},
      {"nor by the empty name", kNulCutNames, "", "m", "D", 16, 1, "D\x00"s},
      {"header cut short found by what is left", kNulCutNames, "t", "n", nullptr, 16, 1, "7\x00"s},
  });
}

// Only a whole byte-order mark makes a file UTF-8 or UTF-16: a file with
// one byte of one in its place is ANSI.
TEST(ProfileReaderTest, NearlyAByteOrderMark) {
  CheckRows({
      {"FE second", kNearBomLe, nullptr, nullptr, nullptr, 16, 2, "\xFE\x00\x00"s},
      {"FF second", kNearBomBe, nullptr, nullptr, nullptr, 16, 2, "\xFF\x00\x00"s},
      {"BB BF second and third", kNearBomUtf8, nullptr, nullptr, nullptr, 16, 3,
       "\xBB\xBF\x00\x00"s},
      {"EF BB without BF is text", kNearBomUtf8Cut, "", nullptr, nullptr, 16, 4,
       "\xEF\xBB"
       "k\x00\x00"s},
      {"and the file's sections follow", kNearBomUtf8Cut, nullptr, nullptr, nullptr, 16, 2,
       "s\x00\x00"s},
  });
}

// In a decoded file only real quotes count: a look-alike closes no quote,
// whether the code page writes it as '"' (U+FF02), as a character of its
// own (U+201D is 0x94) or as '?' (U+2033).
TEST(ProfileReaderTest, LookalikeQuotes) {
  CheckRows({
      {"fullwidth closing quote", kLookalikeQuotes, "s", "fw", nullptr, 16, 3, "\"x\"\x00"s},
      {"fullwidth quotes both sides", kLookalikeQuotes, "s", "fwboth", nullptr, 16, 3,
       "\"x\"\x00"s},
      {"fullwidth apostrophe", kLookalikeQuotes, "s", "fwsingle", nullptr, 16, 3, "'x'\x00"s},
      {"curly closing quote", kLookalikeQuotes, "s", "curly", nullptr, 16, 3, "\"x\x94\x00"s},
      {"double prime", kLookalikeQuotes, "s", "prime", nullptr, 16, 3, "\"x?\x00"s},
      {"real quotes dropped", kLookalikeQuotes, "s", "real", nullptr, 16, 1, "x\x00"s},
  });
}

// Truncation of the section list.
TEST(ProfileReaderTest, SectionListSize) {
  CheckRows({
      {"size 0", kList, nullptr, nullptr, "D", 0, 0, ""s},
      {"size 1", kList, nullptr, nullptr, "D", 1, 0, "\x00"s},
      {"size 2", kList, nullptr, nullptr, "D", 2, 0, "\x00"s},
      {"size 3", kList, nullptr, nullptr, "D", 3, 1, "a\x00"s},
      {"size 4", kList, nullptr, nullptr, "D", 4, 2, "ab\x00"s},
      {"size 5", kList, nullptr, nullptr, "D", 5, 3, "ab\x00\x00"s},
      {"size 6", kList, nullptr, nullptr, "D", 6, 4,
       "ab\x00"
       "c\x00"s},
      {"size 7", kList, nullptr, nullptr, "D", 7, 5,
       "ab\x00"
       "cd\x00"s},
      {"size 8", kList, nullptr, nullptr, "D", 8, 6,
       "ab\x00"
       "cd\x00\x00"s},
  });
}

// Truncation of the key list; two bytes or less answer the default.
TEST(ProfileReaderTest, KeyListSize) {
  CheckRows({
      {"size 0", kKeys, "s", nullptr, "D", 0, 0, ""s},
      {"size 1", kKeys, "s", nullptr, "D", 1, 0, "\x00"s},
      {"size 2", kKeys, "s", nullptr, "D", 2, 1, "D\x00"s},
      {"size 3", kKeys, "s", nullptr, "D", 3, 1, "a\x00"s},
      {"size 4", kKeys, "s", nullptr, "D", 4, 2, "ab\x00"s},
      {"size 5", kKeys, "s", nullptr, "D", 5, 3, "ab\x00\x00"s},
      {"size 6", kKeys, "s", nullptr, "D", 6, 4,
       "ab\x00"
       "c\x00"s},
      {"size 7", kKeys, "s", nullptr, "D", 7, 5,
       "ab\x00"
       "cd\x00"s},
      {"size 8", kKeys, "s", nullptr, "D", 8, 6,
       "ab\x00"
       "cd\x00\x00"s},
      {"size 9", kKeys, "s", nullptr, "D", 9, 7,
       "ab\x00"
       "cd\x00#\x00"s},
      {"size 10", kKeys, "s", nullptr, "D", 10, 8,
       "ab\x00"
       "cd\x00#e\x00"s},
  });
}

// Truncation of a value.
TEST(ProfileReaderTest, ValueSize) {
  CheckRows({
      {"size 0", kQuotes, "s", "inner", nullptr, 0, 0, ""s},
      {"size 1", kQuotes, "s", "inner", nullptr, 1, 0, "\x00"s},
      {"size 2", kQuotes, "s", "inner", nullptr, 2, 1, "a\x00"s},
      {"size 3", kQuotes, "s", "inner", nullptr, 3, 2, "a'\x00"s},
  });
}

// A UTF-8 file (BOM) answers in code page 1252.
TEST(ProfileReaderTest, Utf8) {
  CheckRows({
      {"decoded to 1252 with look-alikes", kUtf8, "s", "k", nullptr, 32, 5,
       "\xE4\x80"
       "A??\x00"s},
      {"1252 letter matches", kUtf8, "s", "\xC4", nullptr, 16, 1, "1\x00"s},
      {"letter outside 1252 never matches", kUtf8, "s", "A", nullptr, 16, 0, "\x00"s},
      {"look-alike equals is not a separator", kUtf8, "s", nullptr, nullptr, 64, 13,
       "k\x00\xC4\x00"
       "A\x00sp\x00"
       "bad\x00\x00"s},
      {"look-alike space not trimmed", kUtf8, "s", "sp", nullptr, 16, 2, "a \x00"s},
      {"each bad sequence one question mark", kUtf8, "s", "bad", nullptr, 32, 9, "?|?|?|??|\x00"s},
  });
}

// UTF-16 files (BOM), little and big endian.
TEST(ProfileReaderTest, Utf16) {
  CheckRows({
      {"little endian", kUtf16Le, "s", "k", nullptr, 16, 2,
       "\xE4"
       "A\x00"s},
      {"listing", kUtf16Le, nullptr, nullptr, nullptr, 16, 4, "s\x00I\x00\x00"s},
      {"dotted I never matches", kUtf16Le, "i", "j", "D", 16, 1, "D\x00"s},
      {"big endian", kUtf16Be, "s", "k", nullptr, 16, 2,
       "\xE4"
       "A\x00"s},
      {"odd last byte reads as question mark", kUtf16LeOdd, "s", "k", nullptr, 16, 2, "5?\x00"s},
      {"C1 unit listed as its byte", kUtf16NulC1, "", nullptr, nullptr, 32, 15,
       "\xC7\x81"
       "D\xE3\x00\xE7\x81"
       "D\xE3\x00\xC7\x81"
       "D\xE3\x00\x00"s},
      {"first of the name has no '='", kUtf16NulC1, "",
       "\xC7\x81"
       "D\xE3",
       "d", 16, 1, "d\x00"s},
      {"1252 letter of the other case", kUtf16NulC1, "",
       "\xE7\x81"
       "D\xE3",
       "d", 16, 3, "[s]\x00"s},
  });
}

// A file that could not be opened reads as one without sections.
TEST(ProfileReaderTest, MissingFile) {
  unsigned result = 0;
  EXPECT_EQ(Read(nullptr, nullptr, nullptr, "D", 4, &result),
            "\x00\xCC\xCC\xCC"s + std::string(kGuard, '\xCC'));
  EXPECT_EQ(result, 0u);
  EXPECT_EQ(Read(nullptr, "s", nullptr, "'x' ", 8, &result).substr(0, 5), "'x' \x00"s);
  EXPECT_EQ(result, 4u);
  EXPECT_EQ(Read(nullptr, "s", "k", "'x' ", 8, &result).substr(0, 3), "x\x00\xCC"s);
  EXPECT_EQ(result, 1u);
}

TEST(ProfileReaderTest, EmptyFile) {
  const auto profile = ParseProfile("");
  unsigned result = 0;
  EXPECT_EQ(Read(profile.get(), nullptr, nullptr, nullptr, 4, &result).substr(0, 2), "\x00\xCC"s);
  EXPECT_EQ(Read(profile.get(), "", nullptr, "D", 4, &result).substr(0, 3), "D\x00\xCC"s);
  EXPECT_EQ(Read(profile.get(), "", "k", "D", 4, &result).substr(0, 3), "D\x00\xCC"s);
}

// The library reads every key of a section one by one: each of 100,000 keys
// answers its own value, and the key list comes whole. (How fast is for the
// benchmarks; a scan per read would run into the test's time limit.)
TEST(ProfileReaderTest, ManyKeysAllAnswer) {
  constexpr int kKeys = 100000;
  std::string file = "[big]\r\n";
  for (int i = 0; i < kKeys; ++i) {
    file += "Key" + std::to_string(i) + "=v" + std::to_string(i) + "\r\n";
  }
  const auto profile = ParseProfile(file);
  char value[32];
  for (int i = 0; i < kKeys; ++i) {
    const std::string key = "KEY" + std::to_string(i);
    ReadProfileString(profile.get(), "BIG", key.c_str(), "", value, sizeof value);
    ASSERT_EQ(value, "v" + std::to_string(i));
  }
  // The key list of the section comes whole.
  std::vector<char> list(file.size());
  const unsigned listed =
      ReadProfileString(profile.get(), "big", nullptr, "", list.data(), list.size());
  EXPECT_EQ(std::string(list.data(), 4), "Key0"s);
  EXPECT_GT(listed, 7u * kKeys);
}

// One very long line is parsed in one pass and read back whole.
TEST(ProfileReaderTest, LongLine) {
  const std::string value(8 << 20, 'v');
  const auto profile = ParseProfile("[s]\nk=" + value + "\n");
  std::vector<char> buffer(value.size() + 2);
  EXPECT_EQ(ReadProfileString(profile.get(), "s", "k", "", buffer.data(), buffer.size()),
            value.size());
  EXPECT_EQ(std::string(buffer.data()), value);
}

}  // namespace
}  // namespace inisections::profile
