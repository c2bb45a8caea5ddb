/*
 * Converts text between a numbered code page, UTF-16 and UTF-8, with UTF-16 as the middle form, so
 * going from UTF-8 to a code page takes two calls. The code-page directions look the page up first
 * and give an empty string when there is no table, which looks the same as the result for empty
 * input. No state is kept between calls.
 */
#include "host/code_page_text.h"

#include "codepage/characters.h"
#include "codepage/code_page.h"

namespace codepage = inisections::codepage;

bool CanConvert(unsigned codePage) { return codepage::Holds(codePage); }

std::u16string CodePageToUtf16(const std::string& bytes, unsigned codePage) {
  std::u16string text;
  const codepage::CodePage* page = codepage::Find(codePage);
  if (page == nullptr) return text;
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t i = 0; i < bytes.size();) {
    const codepage::Character c = codepage::NextCharacter(*page, s + i, bytes.size() - i);
    text += c.unit;
    // Relies on a length of at least 1; with 0 the loop would never end.
    i += c.length;
  }
  return text;
}

std::string Utf16ToCodePage(const std::u16string& text, unsigned codePage, bool& missing) {
  missing = false;
  std::string bytes;
  const codepage::CodePage* page = codepage::Find(codePage);
  if (page == nullptr) return bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (!codepage::EncodesExactly(*page, unit)) missing = true;
    // A character beyond the BMP has no character in an ANSI code page: its
    // pair of surrogates is written once, as the default.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000)
      ++i;
    const unsigned encoded = codepage::Encode(*page, unit);
    // A value above 0xFF is two bytes, high byte first: 0x82A0 goes out as 0x82, then 0xA0.
    if (encoded > 0xFF) bytes += static_cast<char>(encoded >> 8);
    bytes += static_cast<char>(encoded & 0xFF);
  }
  return bytes;
}

std::u16string Utf8ToUtf16(const std::string& text) {
  std::u16string units;
  codepage::DecodeUtf8(text, [&units](char16_t unit) { units += unit; });
  return units;
}

std::string Utf16ToUtf8(const std::u16string& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      // U+1F600 arrives as D83D DE00: 0x3D << 10 is 0xF400, plus 0x200 and 0x10000 gives 0x1F600.
      // The ++i takes the low half, so the loop does not meet it again.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c < 0xE000) {
      // Half a pair on its own has no UTF-8 form.
      c = 0xFFFD;
    }
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else if (c < 0x800) {
      bytes += static_cast<char>(0xC0 | (c >> 6));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // U+20AC becomes E2 82 AC: the top 4 bits, then 6 and 6.
      bytes += static_cast<char>(0xE0 | (c >> 12));
      bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      bytes += static_cast<char>(0xF0 | (c >> 18));
      bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return bytes;
}

std::u16string FoldCase(std::u16string text) {
  for (char16_t& c : text) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F) ||
        (c >= 0xFF21 && c <= 0xFF3A)) {
      c = static_cast<char16_t>(c + 0x20);
    } else if (c >= 0x400 && c <= 0x40F) {
      // This row lies 0x50 below its small letters: 0x401 becomes 0x451.
      c = static_cast<char16_t>(c + 0x50);
    } else if (c >= 0x100 && c <= 0x17F && c % 2 == 0 && c != 0x130 && c != 0x138) {
      c = static_cast<char16_t>(c + 1);
    }
  }
  return text;
}
