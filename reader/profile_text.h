// The text the reader answers from, and its pieces.
#pragma once

#include <cstddef>
#include <cstdint>

namespace inisections::profile {

// A piece of the text: [begin, begin + length).
struct Span {
  std::uint32_t begin = 0;
  std::uint32_t length = 0;
};

// The file as one byte per character: the byte the Windows answer carries
// (code page 1252). A file read through UTF-8 or UTF-16 can hold characters
// 1252 lacks; those come back as a look-alike or '?', and a bit per
// character marks that such a byte is not the real character. inexact is
// nullptr when every character is real: the text is plain.
struct Text {
  const char* bytes = nullptr;
  std::size_t size = 0;
  const std::uint8_t* inexact = nullptr;

  bool plain() const { return inexact == nullptr; }
  bool real(std::size_t i) const {
    return inexact == nullptr || ((inexact[i / 8] >> (i % 8)) & 1u) == 0;
  }
  unsigned char operator[](std::size_t i) const { return static_cast<unsigned char>(bytes[i]); }
  const char* at(const Span& span) const { return bytes + span.begin; }
};

}  // namespace inisections::profile
