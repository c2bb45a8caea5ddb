// The code-page conversions the Windows profile reader applies to a file: the
// ANSI code page is taken to be 1252, which is what Wine uses by default here
// and what our reader answers in.
#pragma once

#include <cstddef>
#include <string_view>

namespace inisections::profile::codepage {

// A byte of code page 1252 as UTF-16; every byte has a character.
char16_t FromCp1252(unsigned char byte);

// A UTF-16 unit as WideCharToMultiByte(1252) writes it. exact is false when
// the unit has no character in 1252 and came back as a look-alike or '?'.
unsigned char ToCp1252(char16_t unit, bool* exact);

// Decodes UTF-8 as MultiByteToWideChar(CP_UTF8, 0) does, handing each UTF-16
// unit to sink. Every invalid sequence becomes one U+FFFD.
template <typename Sink>
void DecodeUtf8(std::string_view bytes, Sink&& sink);

}  // namespace inisections::profile::codepage

namespace inisections::profile::codepage {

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

}  // namespace inisections::profile::codepage
