// Names read eight bytes at a time: finding a byte, folding ASCII capitals
// and hashing, with no loop over single bytes, whose unpredictable end costs
// more than the work on names some tens of bytes long. The reader and the
// merge's sort keys share one hash function, so a name folded by either
// hashes alike in both. Why the word tricks give the right places is told
// with the reader's scans (reader/line_scan.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace inisections::words {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kHigh = kOnes * 0x80;

inline std::uint64_t Load(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, 8);
  return word;
}

// The n < 8 bytes at at, zero-padded to a word, without reading past them:
// pieces that overlap hold the same bytes.
inline std::uint64_t LoadTail(const char* at, std::size_t n) {
  if (n >= 4) {
    std::uint32_t low;
    std::uint32_t high;
    std::memcpy(&low, at, 4);
    std::memcpy(&high, at + n - 4, 4);
    return low | (std::uint64_t{high} << (8 * (n - 4)));
  }
  if (n == 0) return 0;
  const auto byte = [at](std::size_t i) {
    return std::uint64_t{static_cast<unsigned char>(at[i])} << (8 * i);
  };
  return byte(0) | byte(n / 2) | byte(n - 1);
}

// Bit 7 of byte j set where byte j of word may be c; the lowest set bit is
// always a real c.
inline std::uint64_t ByteHits(std::uint64_t word, char c) {
  word ^= kOnes * static_cast<unsigned char>(c);
  return (word - kOnes) & ~word & kHigh;
}

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "a word's first byte in memory must be its lowest");

// The place of the byte whose bit ByteHits set lowest.
inline std::size_t FirstHit(std::uint64_t hits) {
  return static_cast<std::size_t>(__builtin_ctzll(hits)) / 8;
}

// The word with its ASCII capitals made small; every other byte, those
// above 0x7F included, stays as it is.
inline std::uint64_t FoldCapitals(std::uint64_t word) {
  const std::uint64_t low = word & ~kHigh;
  const std::uint64_t fromA = low + kOnes * (0x80 - 'A');
  const std::uint64_t pastZ = low + kOnes * (0x80 - 'Z' - 1);
  const std::uint64_t capital = fromA & ~pastZ & ~word & kHigh;
  return word | (capital >> 2);
}

inline std::uint64_t Mix(std::uint64_t h, std::uint64_t word) {
  h = (h ^ word) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 29);
}

inline std::uint64_t HashStart(std::size_t length) {
  return 0xCBF29CE484222325ull ^ static_cast<std::uint64_t>(length);
}

inline std::uint32_t HashFinish(std::uint64_t h) {
  h *= 0xFF51AFD7ED558CCDull;
  return static_cast<std::uint32_t>(h >> 32);
}

// The last n bytes before end, 0 < n <= 8, zero-padded to a word: what
// LoadTail gives for them, from one load where the 8 bytes before end are
// readable.
inline std::uint64_t LoadLast(const char* end, std::size_t n) {
  return Load(end - 8) >> (8 * (8 - n));
}

// The hash of text's words, zero-padded at the end, with its capitals folded
// when kFold: names equal up to ASCII case hash alike, and a name's folded
// hash is the plain hash of its folded bytes. A name of 8 to 16 bytes, most
// names, takes two loads and no loop, whose unpredictable end costs more
// than the hash.
template <bool kFold>
std::uint32_t Hash(const char* text, std::size_t length) {
  const auto fold = [](std::uint64_t word) { return kFold ? FoldCapitals(word) : word; };
  std::uint64_t h = HashStart(length);
  if (length < 8) {
    if (length > 0) h = Mix(h, fold(LoadTail(text, length)));
    return HashFinish(h);
  }
  h = Mix(h, fold(Load(text)));
  if (length <= 16) {
    if (length > 8) h = Mix(h, fold(LoadLast(text + length, length - 8)));
    return HashFinish(h);
  }
  std::size_t i = 8;
  for (; i + 8 <= length; i += 8) h = Mix(h, fold(Load(text + i)));
  if (i < length) h = Mix(h, fold(LoadLast(text + length, length - i)));
  return HashFinish(h);
}

}  // namespace inisections::words
