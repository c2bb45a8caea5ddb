// Where one character of a code page's text ends and what it reads as: the
// one rule the reader's decoding, its request names, its name matching, the
// list's name split and the portable comparison all read by. A lead byte of
// a double-byte code page takes the byte after it, whatever that byte is (a
// line break, a "]", an "A"), but a NUL: the service reads a lead byte
// before a NUL as a character alone, the only pairs the tables list as no
// character (cmake/code_pages.cmake refuses a table that lists another).
#pragma once

#include <cstddef>
#include <cstdint>

#include "codepage/code_page.h"

namespace inisections::codepage {

// The bytes of the character that starts at s[0], with n >= 1 bytes left,
// where lead says whether s[0] is a lead byte. Reads nothing at s[n] or
// beyond, so a lead byte that ends a name never takes the byte after it.
inline std::size_t CharacterLength(bool lead, const unsigned char* s, std::size_t n) {
  return lead && n > 1 && s[1] != 0 ? 2 : 1;
}

struct Character {
  enum Kind : std::uint8_t {
    kAscii,    // a byte below 0x80, which every code page reads as itself
    kByte,     // a byte of the code page alone, a lead byte before a NUL too
    kPair,     // a lead byte and the byte after it
    kCutLead,  // a lead byte that the text ends after, read as the byte alone
  };
  Kind kind;
  std::uint8_t length;
  char16_t unit;
};

// The character at s[0..n), n >= 1, in the code page of page.
inline Character NextCharacter(const CodePage& page, const unsigned char* s, std::size_t n) {
  const unsigned char c = s[0];
  if (c < 0x80) return {Character::kAscii, 1, DecodeSingle(page, c)};
  if (CharacterLength(page.lead[c], s, n) == 2)
    return {Character::kPair, 2, DecodePair(page, c, s[1])};
  return {page.lead[c] && n == 1 ? Character::kCutLead : Character::kByte, 1,
          DecodeSingle(page, c)};
}

}  // namespace inisections::codepage
