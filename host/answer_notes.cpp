/*
 * Reads the start of a file, or compares section names, and returns a finding for the caller to
 * report; no state is kept between calls. The encoding check counts zero bytes at even and odd
 * offsets, and the section check compares names as case-folded UTF-16.
 */
#include "host/answer_notes.h"

#include <cstdio>

#include "host/code_page_text.h"

std::optional<std::string> Utf16WithoutMarkNote(const std::string& file) {
  std::FILE* stream = std::fopen(file.c_str(), "rb");
  if (stream == nullptr) return std::nullopt;
  unsigned char head[512];
  const std::size_t size = std::fread(head, 1, sizeof head, stream);
  std::fclose(stream);
  if (size < 4) return std::nullopt;
  if ((head[0] == 0xFF && head[1] == 0xFE) || (head[0] == 0xFE && head[1] == 0xFF))
    return std::nullopt;
  // ASCII text in UTF-16 has a zero in every other byte: the high half of
  // each unit, second in little-endian order, first in big-endian.
  std::size_t zeroEven = 0;
  std::size_t zeroOdd = 0;
  // An odd last byte is left out, so both counts cover the same size / 2 units.
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    zeroEven += head[i] == 0 ? 1 : 0;
    zeroOdd += head[i + 1] == 0 ? 1 : 0;
  }
  const std::size_t units = size / 2;
  const char* order = nullptr;
  // For 256 units this takes at least 192 zeros at odd offsets and at most 63 at even ones; a
  // block of zeros alone meets neither test.
  if (zeroOdd * 4 >= units * 3 && zeroEven * 4 < units) order = "UTF-16LE";
  if (zeroEven * 4 >= units * 3 && zeroOdd * 4 < units) order = "UTF-16BE";
  if (order == nullptr) return std::nullopt;
  return std::string("looks like ") + order +
         " without a byte-order mark, which the plug-in reads as 8-bit text; save it with "
         "a byte-order mark (UTF-16LE) or in the code page";
}

SectionMatch MatchSection(const std::string& section, const std::string& typed,
                          const std::vector<std::string>& sections, unsigned codePage) {
  using Kind = SectionMatch::Kind;
  SectionMatch match;
  const std::u16string asCodePage = FoldCase(CodePageToUtf16(section, codePage));
  const std::u16string asUtf8 = FoldCase(Utf8ToUtf16(section));
  for (const std::string& name : sections) {
    // An exact name ends the search even after a near one, whose kind and nearName then stay set:
    // test exact first.
    if (name == section) {
      match.exact = true;
      return match;
    }
    // The first near name is kept, but later names may still match exactly.
    if (match.kind != Kind::kNone) continue;
    const std::u16string folded = FoldCase(CodePageToUtf16(name, codePage));
    Kind kind = Kind::kNone;
    if (name == typed) {
      kind = Kind::kTypedBytes;
    } else if (!folded.empty() && folded == asCodePage) {
      kind = Kind::kCase;
    } else if (!folded.empty() && folded == asUtf8) {
      kind = Kind::kCodePage;
    }
    if (kind != Kind::kNone) {
      match.kind = kind;
      match.nearName = name;
    }
  }
  return match;
}
