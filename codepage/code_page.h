// The code-page conversions the Windows profile reader applies to a file:
// it reads an ANSI file into UTF-16 with MultiByteToWideChar(CP_ACP) and
// writes each answer back with WideCharToMultiByte(CP_ACP); a UTF-8 or
// UTF-16 file goes the second way only. The tables of each code page are
// the service's own answers (platform/cp<N>_code_page.txt, written and
// checked by tests/code_page_fixture.cpp); the few kept in the library as
// runs are made into whole tables only for the code page a process uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace inisections::codepage {

// A code page's tables, whole. Two-byte characters are a lead byte and the
// byte after it, whatever that byte is.
struct CodePage {
  unsigned number = 0;
  bool lead[256] = {};
  char16_t single[256] = {};
  std::uint8_t leadRow[256] = {};     // lead byte -> its row of pairs
  std::vector<char16_t> pairs;        // row * 256 + trail -> unit
  std::vector<std::uint16_t> encode;  // unit -> byte, or lead << 8 | trail
  std::vector<std::uint8_t> exact;    // a bit per unit: its bytes decode back to it
  // A bit per two bytes (lead << 8 | trail), set where they are a pair that
  // reads as a unit written back as the same two bytes, which decodes back
  // to itself: indexed by the bytes alone, as no lead byte's row need be
  // looked up first.
  std::vector<std::uint8_t> keptPairs;
  // A byte that is a character alone and comes back as itself.
  bool keeps[256] = {};
  bool keepsAscii = false;  // keeps every byte below 0x80
};

// What DecodePair gives for a pair the service reads as no character: the
// lead byte is then a character alone, and the next byte one of its own. In
// every table that is a lead byte before a NUL, which NextCharacter
// (codepage/characters.h) reads alone without asking.
constexpr char16_t kAlone = 0xFFFF;

// The code page's tables, built at the first call for it; nullptr for a
// code page we hold no table of.
const CodePage* Find(unsigned number);

// True when we hold a table of the code page. Answered without building it.
bool Holds(unsigned number);

// True when every byte is a character of its own that comes back as that
// byte, so an ANSI file is its own text. Answered without building tables.
bool KeepsBytes(unsigned number);

inline bool IsLead(const CodePage& page, unsigned char byte) { return page.lead[byte]; }
inline char16_t DecodeSingle(const CodePage& page, unsigned char byte) { return page.single[byte]; }
inline char16_t DecodePair(const CodePage& page, unsigned char lead, unsigned char trail) {
  return page.pairs[std::size_t{page.leadRow[lead]} * 256 + trail];
}
// The bytes WideCharToMultiByte writes for unit: a byte, or a lead byte in
// the high half and its trail byte in the low half.
inline unsigned Encode(const CodePage& page, char16_t unit) { return page.encode[unit]; }
// True when the byte first is a lead byte and it and second are a pair that
// comes back as itself.
inline bool KeepsPair(const CodePage& page, unsigned char first, unsigned char second) {
  const unsigned i = unsigned{first} << 8 | second;
  return (page.keptPairs[i / 8] >> (i % 8)) & 1u;
}
// False when unit has no character in the code page and came back as a
// look-alike or the default.
inline bool EncodesExactly(const CodePage& page, char16_t unit) {
  return (page.exact[unit / 8] >> (unit % 8)) & 1u;
}

// Decodes UTF-8 as MultiByteToWideChar(CP_UTF8, 0) does, handing each UTF-16
// unit to sink. Every invalid sequence becomes one U+FFFD.
template <typename Sink>
void DecodeUtf8(std::string_view bytes, Sink&& sink);

}  // namespace inisections::codepage

namespace inisections::codepage {

template <typename Sink>
void DecodeUtf8(std::string_view bytes, Sink&& sink) {
  constexpr char16_t kReplacement = 0xFFFD;
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned lead = s[i++];
    if (lead < 0x80) {
      sink(static_cast<char16_t>(lead));
      continue;
    }
    // Continuation bytes that lead would need; C0, C1 and F5..FF lead none.
    const int need = lead >= 0xC2 && lead <= 0xDF   ? 1
                     : lead >= 0xE0 && lead <= 0xEF ? 2
                     : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                    : 0;
    if (n - i < static_cast<std::size_t>(need)) {
      // Windows swallows a sequence cut short by the end of the text whole.
      sink(kReplacement);
      return;
    }
    // Each continuation byte is taken only while the prefix stays valid, so a
    // bad sequence ends just before the byte that broke it.
    char32_t value = lead & (need == 1 ? 0x1F : need == 2 ? 0x0F : 0x07);
    bool valid = need > 0;
    for (int left = need; valid && left > 0; --left) {
      const unsigned bits = s[i] ^ 0x80u;
      if (bits >= 0x40) {
        valid = false;
        break;
      }
      value = (value << 6) | bits;
      if (left == 2 && value >= (0x110000 >> 6)) {
        valid = false;  // Beyond U+10FFFF: this byte is not taken.
        break;
      }
      ++i;
      if (left == 3 && value < 0x10) valid = false;  // Overlong 4-byte form.
      if (left == 2 && value < 0x20) valid = false;  // Overlong 3-byte form.
      if (left == 2 && value >= (0xD800 >> 6) && value <= (0xDFFF >> 6)) {
        valid = false;  // Surrogates are not characters in UTF-8.
      }
    }
    if (!valid) {
      sink(kReplacement);
    } else if (value <= 0xFFFF) {
      sink(static_cast<char16_t>(value));
    } else {
      value -= 0x10000;
      sink(static_cast<char16_t>(0xD800 | (value >> 10)));
      sink(static_cast<char16_t>(0xDC00 | (value & 0x3FF)));
    }
  }
}

}  // namespace inisections::codepage
