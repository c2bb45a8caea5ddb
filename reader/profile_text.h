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

// The file as the bytes the Windows answer carries: each character as the
// ANSI code page writes it, one byte, or two in a double-byte code page. A
// file can hold characters the code page lacks; those come back as a
// look-alike or the default, and a bit per byte marks that such a byte is
// not the real character. The second byte of a two-byte character is marked
// so too, as it is no character of its own (a trail byte ']' closes no
// header), and a second bit says it is a trail byte, which a name may hold.
// inexact is nullptr when every byte is a real character: the text is plain.
// leads is nullptr but in a text that holds two-byte characters, where it
// tells the code page's lead bytes.
struct Text {
  const char* bytes = nullptr;
  std::size_t size = 0;
  const std::uint8_t* inexact = nullptr;
  const std::uint8_t* trail = nullptr;
  const bool* leads = nullptr;

  bool plain() const { return inexact == nullptr; }
  bool real(std::size_t i) const {
    return inexact == nullptr || ((inexact[i / 8] >> (i % 8)) & 1u) == 0;
  }
  bool isTrail(std::size_t i) const {
    return trail != nullptr && ((trail[i / 8] >> (i % 8)) & 1u) != 0;
  }
  unsigned char operator[](std::size_t i) const { return static_cast<unsigned char>(bytes[i]); }
  const char* at(const Span& span) const { return bytes + span.begin; }
};

}  // namespace inisections::profile
