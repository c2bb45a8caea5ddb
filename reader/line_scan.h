// Where things are in the reader's text: line ends, a key line's '=', the
// lines that start with '[', NUL bytes. Each finder answers positions only;
// what a line is, and what its pieces mean, profile_rules.h decides.
//
// Each finder comes in two variants. "plain" is for text in which every
// character is real (Text::plain()): it looks at whole words of eight bytes.
// "decoded" is for text that may hold look-alikes: it asks of every
// character whether it is real, so that a look-alike of a line end, a '[' or
// an '=' is never taken for one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/name_words.h"
#include "reader/profile_rules.h"
#include "reader/profile_text.h"

// The plain finders read eight bytes a word (common/name_words.h), with no
// loop over single bytes: a line is some tens of bytes, and a byte loop's
// unpredictable end costs more than the bytes it looks at. Three facts make
// a word's answer exact:
//
// - Words are read little-endian (name_words.h asserts it), so byte j of the
//   text is byte j of the word, and the lowest flagged byte is the first.
// - ByteHits may flag a byte that is not c, but only above a byte that is:
//   the borrow that makes a false flag starts at a real c. So the lowest
//   flag of a word is always a real c, and a word with no c has no flag.
// - A range that does not end on a word's edge ends with a word that
//   overlaps the one before it. Its bytes already looked at are known to
//   hold no c, so after shifting them out its lowest flag is again real.
//
// Ranges of fewer than eight bytes are left to the callers' byte loops.

namespace inisections::profile::scan {

// A line with something but blanks in it: where that starts, where its
// first '=' is (end when it has none) and where the line ends, before its
// line break.
struct KeyLineBounds {
  std::size_t begin = 0;
  std::size_t equals = 0;
  std::size_t end = 0;
};

// A line whose first character but blanks is '[': where the line starts,
// where that '[' is and where the line ends, before its line break.
struct BracketLineBounds {
  std::size_t lineBegin = 0;
  std::size_t bracket = 0;
  std::size_t end = 0;
};

namespace detail {

// The first place in text[from, to) where hits(at) flags a byte, or to when
// none does. Where the range is shorter than a word, from.
template <typename Hits>
inline std::size_t findFirst(const char* text, std::size_t from, std::size_t to, Hits hits) {
  std::size_t i = from;
  for (; i + 8 <= to; i += 8) {
    const std::uint64_t found = hits(text + i);
    if (found != 0) return i + words::FirstHit(found);
  }
  if (i == to) return to;
  if (to - from >= 8) {
    const std::size_t last = to - 8;
    const std::uint64_t found = hits(text + last) >> (8 * (i - last));
    return found != 0 ? i + words::FirstHit(found) : to;
  }
  return i;
}

inline std::uint64_t breakHits(const char* at) {
  const std::uint64_t word = words::Load(at);
  return words::ByteHits(word, '\n') | words::ByteHits(word, '\r');
}

#if defined(__SSE2__)
// One bit a byte of the sixteen at at: where '=' or a line break is, and in
// breaks where a line break is. Exact: no byte is flagged that is not one.
inline std::uint32_t blockHits(const char* at, std::uint32_t& breaks) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i lineBreaks = _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n')),
                                          _mm_cmpeq_epi8(block, _mm_set1_epi8('\r')));
  const __m128i equals = _mm_cmpeq_epi8(block, _mm_set1_epi8('='));
  breaks = static_cast<std::uint32_t>(_mm_movemask_epi8(lineBreaks));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(lineBreaks, equals)));
}

// The 32 bytes at at as bits, one a byte: the line breaks, and in equals
// where '=' is.
inline std::uint32_t wideHits(const char* at, std::uint32_t& equals) {
  std::uint32_t breaks = 0;
  equals = 0;
  for (std::size_t k = 0; k < 2; ++k) {
    std::uint32_t blockBreaks = 0;
    const std::uint32_t stops = blockHits(at + 16 * k, blockBreaks);
    breaks |= blockBreaks << (16 * k);
    equals |= (stops ^ blockBreaks) << (16 * k);
  }
  return breaks;
}

#endif

}  // namespace detail

inline std::size_t findBreakPlain(const char* text, std::size_t from, std::size_t to) {
  std::size_t i = detail::findFirst(text, from, to, detail::breakHits);
  while (i < to && !rules::isBreakByte(text[i])) ++i;
  return i;
}

#if defined(__SSE2__)
// The first line break in text[from, to), or to: sixteen bytes a block,
// then words.
inline std::size_t findBreakBlocks(const char* text, std::size_t from, std::size_t to) {
  for (; from + 16 <= to; from += 16) {
    std::uint32_t breaks = 0;
    detail::blockHits(text + from, breaks);
    if (breaks != 0) return from + static_cast<std::size_t>(__builtin_ctz(breaks));
  }
  return findBreakPlain(text, from, to);
}

namespace detail {
// Cuts a key line at the first stop of the block of size bytes at from:
// stops marks its '=' and line breaks, breaks the line breaks alone. A
// stop that is no '=' ends the line with no '='; a first stop that is an
// '=' comes before every break of the block, so the line ends at the
// block's first break, or past the block.
inline void cutAtFirstStop(const char* bytes, std::size_t from, std::size_t size,
                           std::uint32_t stops, std::uint32_t breaks, std::size_t to,
                           KeyLineBounds& line) {
  const std::size_t stop = from + static_cast<std::size_t>(__builtin_ctz(stops));
  if (bytes[stop] != '=') {
    line.equals = line.end = stop;
    return;
  }
  line.equals = stop;
  line.end = breaks != 0 ? from + static_cast<std::size_t>(__builtin_ctz(breaks))
                         : findBreakBlocks(bytes, from + size, to);
}
}  // namespace detail
#endif

inline std::size_t findBytePlain(const char* text, std::size_t from, std::size_t to, char c) {
  std::size_t i = detail::findFirst(
      text, from, to, [c](const char* at) { return words::ByteHits(words::Load(at), c); });
  while (i < to && text[i] != c) ++i;
  return i;
}

// The first place in text[from, to) where find, a plain finder, stops at a
// real character, or to: where it stops at a look-alike, the search goes on
// after it. So a decoded finder looks at words as the plain ones do, and
// asks only of the bytes they stop at whether they are real.
template <typename Find>
inline std::size_t findReal(const Text& text, std::size_t from, std::size_t to, Find find) {
  for (;;) {
    const std::size_t i = find(text.bytes, from, to);
    if (i == to || text.real(i)) return i;
    from = i + 1;
  }
}

inline std::size_t findNul(const Text& text, std::size_t from, std::size_t to) {
  const auto nul = [](const char* bytes, std::size_t from, std::size_t to) {
    return findBytePlain(bytes, from, to, '\0');
  };
  return text.plain() ? nul(text.bytes, from, to) : findReal(text, from, to, nul);
}

// The first '=' or line break in text[from, to), or to.
inline std::size_t findKeyStopPlain(const char* text, std::size_t from, std::size_t to) {
  std::size_t stop = detail::findFirst(text, from, to, [](const char* at) {
    return words::ByteHits(words::Load(at), '=') | detail::breakHits(at);
  });
  while (stop < to && text[stop] != '=' && !rules::isBreakByte(text[stop])) ++stop;
  return stop;
}

inline std::size_t countByte(const char* text, std::size_t from, std::size_t to, char c) {
  // A byte equal to c is a zero byte of word ^ pattern. Unlike ByteHits this
  // test flags no other byte: adding 0x7F to the low seven bits carries into
  // bit 7 exactly where they are not all zero.
  constexpr std::uint64_t kLow = words::kOnes * 0x7F;
  const std::uint64_t pattern = words::kOnes * static_cast<unsigned char>(c);
  std::size_t count = 0;
  std::size_t i = from;
#if defined(__SSE2__)
  // Sixteen bytes a step, where most of a section's bytes are: each byte
  // equal to c is 0xFF (-1) in the block's mask, which is taken from sixteen
  // byte counters. A run of at most 255 blocks cannot carry a counter over,
  // and only then are its counters summed.
  const __m128i wanted = _mm_set1_epi8(c);
  const __m128i zero = _mm_setzero_si128();
  while (i + 16 <= to) {
    const std::size_t run = (to - i) / 16 < 255 ? (to - i) / 16 : 255;
    // Byte lanes, taken from with the compiler's vector arithmetic.
    using Lanes = char __attribute__((vector_size(16)));
    Lanes counters = {};
    for (std::size_t block = 0; block < run; ++block, i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
      counters -= reinterpret_cast<Lanes>(_mm_cmpeq_epi8(bytes, wanted));
    }
    const __m128i sums = _mm_sad_epu8(reinterpret_cast<__m128i>(counters), zero);
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#endif
  for (; i + 8 <= to; i += 8) {
    const std::uint64_t word = words::Load(text + i) ^ pattern;
    const std::uint64_t zero = ~(((word & kLow) + kLow) | word) & words::kHigh;
    count += static_cast<std::size_t>(((zero >> 7) * words::kOnes) >> 56);
  }
  for (; i < to; ++i) count += text[i] == c;
  return count;
}

inline bool nextKeyLinePlain(const Text& text, std::size_t& next, std::size_t to,
                             KeyLineBounds& line) {
  const char* const bytes = text.bytes;
  std::size_t begin = next;
  while (begin < to && rules::isSpaceByte(text[begin])) ++begin;
  if (begin == to) {
    next = to;
    return false;
  }
  // Most key lines fit in the 32 bytes from their start: those are looked
  // at once for '=' and the line breaks, so that the line is cut with no
  // loop. Longer lines, and the last ones of a section, go on a block of
  // sixteen bytes at a time.
  std::size_t from = begin;
#if defined(__SSE2__)
  line.begin = begin;
  if (begin + 32 <= to) {
    std::uint32_t equals = 0;
    const std::uint32_t breaks = detail::wideHits(bytes + begin, equals);
    if ((breaks | equals) != 0) {
      detail::cutAtFirstStop(bytes, begin, 32, breaks | equals, breaks, to, line);
      next = line.end;
      return true;
    }
    from = begin + 32;
  }
  for (; from + 16 <= to; from += 16) {
    std::uint32_t breaks = 0;
    const std::uint32_t stops = detail::blockHits(bytes + from, breaks);
    if (stops == 0) continue;
    detail::cutAtFirstStop(bytes, from, 16, stops, breaks, to, line);
    next = line.end;
    return true;
  }
#endif
  const std::size_t stop = findKeyStopPlain(bytes, from, to);
  const bool equals = stop < to && bytes[stop] == '=';
  line.begin = begin;
  line.end = equals ? findBreakPlain(bytes, stop + 1, to) : stop;
  line.equals = equals ? stop : line.end;
  next = line.end;
  return true;
}

inline bool nextKeyLineDecoded(const Text& text, std::size_t& next, std::size_t to,
                               KeyLineBounds& line) {
  std::size_t begin = next;
  while (begin < to && rules::isSpace(text, begin)) ++begin;
  if (begin == to) {
    next = to;
    return false;
  }
  const std::size_t stop = findReal(text, begin, to, findKeyStopPlain);
  line.begin = begin;
  line.equals = stop;
  line.end =
      stop < to && text.bytes[stop] == '=' ? findReal(text, stop + 1, to, findBreakPlain) : stop;
  next = line.end;
  return true;
}

inline bool nextBracketLinePlain(const Text& text, std::size_t& next, BracketLineBounds& line) {
  const char* const bytes = text.bytes;
  const std::size_t n = text.size;
  while (next < n) {
    const void* hit = std::memchr(bytes + next, '[', n - next);
    if (hit == nullptr) break;
    const auto bracket = static_cast<std::size_t>(static_cast<const char*>(hit) - bytes);
    std::size_t lineBegin = bracket;
    while (lineBegin > 0 && rules::isBlankByte(bytes[lineBegin - 1])) --lineBegin;
    if (lineBegin > 0 && !rules::isBreakByte(bytes[lineBegin - 1])) {
      next = bracket + 1;  // inside a line
      continue;
    }
    line.lineBegin = lineBegin;
    line.bracket = bracket;
    line.end = findBreakPlain(bytes, bracket, n);
    next = line.end;
    return true;
  }
  next = n;
  return false;
}

inline bool nextBracketLineDecoded(const Text& text, std::size_t& next, BracketLineBounds& line) {
  const std::size_t n = text.size;
  while (next < n) {
    const std::size_t lineBegin = next;
    next = findReal(text, next, n, findBreakPlain);
    const std::size_t end = next;
    while (next < n && rules::isBreak(text, next)) ++next;
    std::size_t first = lineBegin;
    while (first < end && rules::isSpace(text, first)) ++first;
    if (first < end && rules::is(text, first, '[')) {
      line.lineBegin = lineBegin;
      line.bracket = first;
      line.end = end;
      next = end;
      return true;
    }
  }
  next = n;
  return false;
}

}  // namespace inisections::profile::scan
