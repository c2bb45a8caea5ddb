/*
 * Judges from a file's bytes whether it is unmarked UTF-8 about to be read in a double-byte code
 * page, and words the note about it. EncodingNote makes the cheap tests first, the code page and
 * the mark, and scans the whole text only when both leave the question open. The note has no
 * subject, as the caller puts the file name before it.
 */
#include "host/encoding_note.h"

#include <fstream>
#include <iterator>

namespace {

// Whether bytes are valid UTF-8 (shortest forms, no surrogates, nothing
// above U+10FFFF) with at least one byte above 0x7F.
bool isUtf8BeyondAscii(std::string_view bytes) {
  bool high = false;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    high = true;
    std::size_t length;
    unsigned char low = 0x80, top = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      // Narrowing the second byte keeps out longer forms than needed (E0 80 80), surrogates (ED A0
      // 80) and values above U+10FFFF (F4 90 80 80).
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) top = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) top = 0x8F;
    } else {
      // 80 to C1 and F5 to FF cannot start a valid sequence.
      return false;
    }
    // A sequence cut off at the end makes the text invalid; the test also keeps the reads below
    // within bounds.
    if (i + length > bytes.size()) return false;
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    if (second < low || second > top) return false;
    for (std::size_t k = 2; k < length; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return high;
}

// A UTF-16 mark is no UTF-8, the UTF-8 mark is.
bool hasUtf8Mark(std::string_view bytes) { return bytes.substr(0, 3) == "\xEF\xBB\xBF"; }

}  // namespace

bool EncodingMatters(unsigned codePage) {
  return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

std::optional<std::string> EncodingNote(std::string_view bytes, unsigned codePage) {
  if (!EncodingMatters(codePage) || hasUtf8Mark(bytes) || !isUtf8BeyondAscii(bytes))
    return std::nullopt;
  const std::string page = std::to_string(codePage);
  return "is UTF-8 without a byte-order mark, which code page " + page +
         " reads as its own characters: a lead byte takes the byte after it, even ']', '=' or "
         "a line break; save the file with a byte-order mark or in code page " +
         page;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  // Binary mode, so that line breaks are not translated on Windows.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}
