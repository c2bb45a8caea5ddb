// When the demo host notes that a file is UTF-8 without a byte-order mark
// read in a double-byte code page: the bytes must be valid UTF-8 as
// MultiByteToWideChar(CP_UTF8) takes it (shortest forms, no surrogates,
// nothing above U+10FFFF), hold a byte above 0x7F and carry no mark.
#include "host/encoding_note.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EncodingNote, OnlyValidUtf8BeyondAsciiInADoubleByteCodePage) {
  const struct {
    const char* name;
    std::string bytes;
    unsigned codePage;
    bool noted;
  } kRows[] = {
      {"two bytes", "[Ma\xC3\x9F]\n", 932, true},
      {"the first two-byte lead", "\xC2\xA0", 932, true},
      {"the last two-byte lead", "\xDF\xBF", 932, true},
      {"the last three-byte lead", "\xEF\xBF\xBF", 932, true},
      {"no lead above F4", "\xF5\x80\x80\x80", 932, false},
      {"in 936", "[Ma\xC3\x9F]\n", 936, true},
      {"in 949", "[Ma\xC3\x9F]\n", 949, true},
      {"in 950", "[Ma\xC3\x9F]\n", 950, true},
      {"in 1252", "[Ma\xC3\x9F]\n", 1252, false},
      {"in 874", "[Ma\xC3\x9F]\n", 874, false},
      {"ASCII alone", "[Shop]\nk=1\n", 932, false},
      {"a byte-order mark", "\xEF\xBB\xBF[Ma\xC3\x9F]\n", 932, false},
      {"a mark later is a character", "k=\xEF\xBB\xBF\n", 932, true},
      {"code page bytes", "[\x83\x41]\n", 932, false},
      {"cut at the end", "k=\xE4\xB8", 932, false},
      {"the first of three bytes", "\xE0\xA0\x80", 932, true},
      {"overlong three bytes", "\xE0\x9F\xBF", 932, false},
      {"overlong two bytes", "\xC1\xBF", 932, false},
      {"the last before the surrogates", "\xED\x9F\xBF", 932, true},
      {"a surrogate", "\xED\xA0\x80", 932, false},
      {"the first of four bytes", "\xF0\x90\x80\x80", 932, true},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", 932, false},
      {"the last character", "\xF4\x8F\xBF\xBF", 932, true},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 932, false},
      {"a lone continuation byte", "a\x80", 932, false},
      {"a lone continuation byte after a character", "\xC3\x9F\x80", 932, false},
      {"DEL is ASCII", "\x7F\xC3\x9F", 932, true},
      {"a third byte no continuation", "\xE4\xB8\x41", 932, false},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    const auto note = EncodingNote(row.bytes, row.codePage);
    EXPECT_EQ(note.has_value(), row.noted);
    if (note) {
      EXPECT_NE(note->find("code page " + std::to_string(row.codePage)), std::string::npos);
    }
  }
}

}  // namespace
