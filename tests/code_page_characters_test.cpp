// Where a character of a code page's text ends: the rule that the reader's
// decoding, its request names, its name matching, the list's name split and
// the portable comparison share (codepage/characters.h).
#include "codepage/characters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "codepage/code_page.h"

namespace {

namespace cp = inisections::codepage;
using Kind = cp::Character::Kind;

// Each row's text is read with `size` bytes left; the units are Windows'
// own (MultiByteToWideChar in the code page's locale).
struct CharacterCase {
  const char* name;
  unsigned codePage;
  const char* text;
  std::size_t size;
  Kind kind;
  std::size_t length;
  char16_t unit;
};

const CharacterCase kCharacterCases[] = {
    {"AsciiByte", 932, "A\x82", 2, Kind::kAscii, 1, u'A'},
    {"FullwidthLetter", 932, "\x82\x60", 2, Kind::kPair, 2, u'\xFF21'},
    {"TrailByteAIsNoLetter", 932, "\x82\x41", 2, Kind::kPair, 2, u'\x30FB'},
    // A pair the code page has no character for reads as its default.
    {"LeadTakesALineBreak", 932, "\x82\n", 2, Kind::kPair, 2, u'\x30FB'},
    {"LeadBeforeANulIsAlone", 932, "\x82\0\x60", 3, Kind::kByte, 1, u'\x30FB'},
    {"LeadAtTheEnd", 932, "\x82\x60", 1, Kind::kCutLead, 1, u'\x30FB'},
    {"HalfwidthKatakanaIsOneByte", 932, "\xA1\x60", 2, Kind::kByte, 1, u'\xFF61'},
    {"Cp936LeadAtTheEnd", 936, "\x81\x40", 1, Kind::kCutLead, 1, u'?'},
    {"Cp936EuroIsOneByte", 936, "\x80\x40", 2, Kind::kByte, 1, u'\x20AC'},
    {"Cp936Pair", 936, "\xB0\xA1", 2, Kind::kPair, 2, u'\x554A'},
    {"Cp1252HasNoLeads", 1252, "\x82\x60", 2, Kind::kByte, 1, u'\x201A'},
};

TEST(CodePageCharacters, WhereACharacterEnds) {
  for (const CharacterCase& c : kCharacterCases) {
    SCOPED_TRACE(c.name);
    const cp::CodePage* page = cp::Find(c.codePage);
    ASSERT_NE(page, nullptr);
    const auto* s = reinterpret_cast<const unsigned char*>(c.text);
    const cp::Character character = cp::NextCharacter(*page, s, c.size);
    EXPECT_EQ(character.kind, c.kind);
    EXPECT_EQ(character.length, c.length);
    EXPECT_EQ(static_cast<unsigned>(character.unit), static_cast<unsigned>(c.unit));
    EXPECT_EQ(cp::CharacterLength(cp::IsLead(*page, s[0]), s, c.size), c.length);
  }
}

// Every lead byte of every double-byte code page, as a text's last byte in
// memory that ends there (AddressSanitizer reports a read after it), reads
// alone as the byte alone, and before a NUL likewise; before any other byte
// it takes that byte.
TEST(CodePageCharacters, ALeadByteEndingATextReadsNothingAfterIt) {
  for (unsigned number = 1; number < 0x10000; ++number) {
    if (!cp::Holds(number)) continue;
    const cp::CodePage& page = *cp::Find(number);
    for (unsigned lead = 0x80; lead < 0x100; ++lead) {
      if (!cp::IsLead(page, static_cast<unsigned char>(lead))) continue;
      SCOPED_TRACE(std::to_string(number) + ", lead " + std::to_string(lead));
      const auto last = std::make_unique<unsigned char[]>(1);
      last[0] = static_cast<unsigned char>(lead);
      const cp::Character alone = cp::NextCharacter(page, last.get(), 1);
      EXPECT_EQ(alone.kind, Kind::kCutLead);
      EXPECT_EQ(alone.length, 1u);
      EXPECT_EQ(alone.unit, cp::DecodeSingle(page, last[0]));
      const unsigned char beforeNul[] = {last[0], 0};
      EXPECT_EQ(cp::NextCharacter(page, beforeNul, 2).kind, Kind::kByte);
      const unsigned char beforeA[] = {last[0], 'A'};
      EXPECT_EQ(cp::NextCharacter(page, beforeA, 2).length, 2u);
    }
  }
}

}  // namespace
