// The demo host's own text work: UTF-16 back to UTF-8 for the terminal,
// names folded to one case, and when a file's first bytes look like UTF-16
// without a byte-order mark.
#include <gtest/gtest.h>

#include <string>

#include "host/answer_notes.h"
#include "host/code_page_text.h"
#include "tests/support/test_files.h"

namespace {

// The bytes are the standard UTF-8 forms of each character.
TEST(HostText, Utf16ToUtf8) {
  const struct {
    const char* name;
    std::u16string units;
    std::string bytes;
  } kRows[] = {
      {"ASCII", u"Ab", "Ab"},
      {"two bytes", u"\u00E9", "\xC3\xA9"},
      {"three bytes", u"\u20AC", "\xE2\x82\xAC"},
      {"the first pair", u"\U00010000", "\xF0\x90\x80\x80"},
      {"a pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"the last pair", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      {"a lone high surrogate", std::u16string(1, u'\xD800') + u"a",
       "\xEF\xBF\xBD"
       "a"},
      {"a lone low surrogate", std::u16string(1, u'\xDFFF'), "\xEF\xBF\xBD"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Utf16ToUtf8(row.units), row.bytes);
  }
}

// Two names that differ only in letter case fold alike; a capital's
// neighbour that is no small letter of it does not.
TEST(HostText, FoldCase) {
  const struct {
    const char* name;
    std::u16string one;
    std::u16string other;
    bool alike;
  } kRows[] = {
      {"ASCII", u"Shop", u"sHOP", true},
      {"Latin-1", u"\u00C9", u"\u00E9", true},
      {"the multiplication sign is no letter", u"\u00D7", u"\u00F7", false},
      {"Latin Extended-A", u"\u0104", u"\u0105", true},
      {"Latin Extended-A, the next capital", u"\u0105", u"\u0106", false},
      {"the dotted capital I", u"\u0130", u"\u0131", false},
      {"Greek", u"\u0391", u"\u03B1", true},
      {"Cyrillic", u"\u0410", u"\u0430", true},
      {"Cyrillic IO", u"\u0401", u"\u0451", true},
      {"fullwidth Latin", u"\uFF21", u"\uFF41", true},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FoldCase(row.one) == FoldCase(row.other), row.alike);
  }
}

// Files of ASCII text in UTF-16 have a zero in the high byte of most units;
// a quarter of the units may be other characters.
TEST(HostText, Utf16WithoutMarkNote) {
  using namespace std::string_literals;
  const struct {
    const char* name;
    std::string bytes;
    const char* order;  // nullptr: no note
  } kRows[] = {
      {"little-endian ASCII", "[\0a\0]\0\n\0"s, "UTF-16LE"},
      {"big-endian ASCII", "\0[\0a\0]\0\n"s, "UTF-16BE"},
      // 3 of 4 units with a zero high byte is enough.
      {"little-endian, one unit in four not ASCII", "[\0a\0]\0\xE9\x04"s, "UTF-16LE"},
      {"big-endian, one unit in four not ASCII", "\0[\0a\0]\x04\xE9"s, "UTF-16BE"},
      {"little-endian, two units in four not ASCII", "[\0a\0\xE9\x04\xE9\x04"s, nullptr},
      // Zero low bytes in under a quarter of the units still reads as one order.
      {"big-endian, one zero low byte in five units", "\0a\0b\0c\0d\x01\0"s, "UTF-16BE"},
      {"little-endian, one zero low byte in five units", "a\0b\0c\0d\0\0\x01"s, "UTF-16LE"},
      {"a byte-order mark", "\xFF\xFE[\0a\0]\0"s, nullptr},
      {"a big-endian byte-order mark", "\xFE\xFF\0[\0a\0]"s, nullptr},
      {"8-bit text", "[a]\nk=1\n"s, nullptr},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    const TempFile file(row.bytes);
    const auto note = Utf16WithoutMarkNote(file.path());
    ASSERT_EQ(note.has_value(), row.order != nullptr);
    if (note) {
      EXPECT_EQ(note->rfind(std::string("looks like ") + row.order + " ", 0), 0u);
    }
  }
}

}  // namespace
