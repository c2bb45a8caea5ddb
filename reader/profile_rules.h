// What Windows' private-profile reader makes of a file's text: each of its
// rules once, as a small function, so that both ways of listing a section
// and the single requests answer by the same rules. The rules are those Wine
// 8's kernel32 follows, each observed there with the same bytes; where real
// Windows is known to answer otherwise, the rule says so and why we keep
// Wine's answer. Where things are in the text, line_scan.h finds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "codepage/characters.h"
#include "common/name_limit.h"
#include "common/name_words.h"
#include "reader/profile_text.h"

namespace inisections::profile::rules {

// Windows counts only these as white space, and only these ASCII ones: not
// 0xA0, not the Unicode spaces of a UTF-8 or UTF-16 file.
constexpr bool isSpaceByte(unsigned char c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x1A || c == 0x20;
}
// Any run of CR and LF ends a line, a lone CR too.
constexpr bool isBreakByte(char c) { return c == '\n' || c == '\r'; }
// White space inside a line, which never holds a line break.
constexpr bool isBlankByte(char c) {
  return !isBreakByte(c) && isSpaceByte(static_cast<unsigned char>(c));
}

// A look-alike of a blank, a bracket, an '=', a ';' or a quote is not one.
inline bool isSpace(const Text& text, std::size_t i) {
  return isSpaceByte(text[i]) && text.real(i);
}
inline bool isBreak(const Text& text, std::size_t i) {
  return isBreakByte(text.bytes[i]) && text.real(i);
}
inline bool is(const Text& text, std::size_t i, char c) {
  return text.bytes[i] == c && text.real(i);
}

// Windows keeps names and values as C strings: a piece of a line ends at
// its first NUL, which findNul(begin, end) finds (end when there is none).
template <typename FindNul>
Span cString(std::size_t begin, std::size_t end, FindNul& findNul) {
  return {static_cast<std::uint32_t>(begin),
          static_cast<std::uint32_t>(findNul(begin, end) - begin)};
}

struct Key {
  Span name;
  Span value;
  bool hasValue = false;  // the line has an '='
  bool bare = false;      // nothing but blanks stands before its '='
};

// A key line, from its first character but blanks (begin) to its end, is
// split at its first '=' (equals, or end when it has none): the name before
// it, the value after it, each trimmed and then cut at a NUL. A line
// without '=' is a name alone.
template <typename FindNul>
Key keyOfLine(const Text& text, std::size_t begin, std::size_t equals, std::size_t lineEnd,
              FindNul& findNul) {
  std::size_t end = lineEnd;
  while (end > begin && isSpace(text, end - 1)) --end;
  Key key;
  key.hasValue = equals < lineEnd;
  std::size_t nameEnd = key.hasValue ? equals : end;
  while (nameEnd > begin && isSpace(text, nameEnd - 1)) --nameEnd;
  if (key.hasValue) {
    std::size_t valueBegin = equals + 1;
    while (valueBegin < end && isSpace(text, valueBegin)) ++valueBegin;
    key.value = cString(valueBegin, end, findNul);
  }
  key.name = cString(begin, nameEnd, findNul);
  key.bare = nameEnd == begin;
  return key;
}

// Windows drops an unnamed key ("=v") that follows another unnamed key.
inline bool dropsKey(const Key& key, bool previousUnnamed) { return key.bare && previousUnnamed; }

struct Header {
  Span name;
  std::size_t bodyBegin = 0;  // where the section's lines start
};

// A line whose first character but blanks is '[' (at bracket) is a header
// when it holds a ']': the name runs to the last one, trimmed and cut at a
// NUL, and the text after it is lost, so the section's lines start on the
// next line. Without a ']' the line is an ordinary key line.
template <typename FindNul>
bool headerOfLine(const Text& text, std::size_t bracket, std::size_t lineEnd, FindNul& findNul,
                  Header& header) {
  std::size_t end = lineEnd;
  while (end > bracket && isSpace(text, end - 1)) --end;
  std::size_t close = end;
  while (close > bracket && !is(text, close - 1, ']')) --close;
  if (close <= bracket + 1) return false;
  std::size_t nameBegin = bracket + 1;
  std::size_t nameEnd = close - 1;
  while (nameBegin < nameEnd && isSpace(text, nameBegin)) ++nameBegin;
  while (nameEnd > nameBegin && isSpace(text, nameEnd - 1)) --nameEnd;
  header.name = cString(nameBegin, nameEnd, findNul);
  header.bodyBegin = end;
  return true;
}

// Keys met before the first header belong to a section with no name, which
// comes first. Windows leaves sections with an empty name out of the list.
inline bool listsSection(const Span& name) { return name.length > 0; }

// The key-name request lists only lines with an '=', and not those whose
// name starts with ';'; a value request still finds those, so no name it
// lists starts with ';'.
inline bool listed(const Text& text, const Key& key) {
  return key.hasValue && !(key.name.length > 0 && is(text, key.name.begin, ';'));
}

// A walk of the key list, as the library makes one, stops at the first
// listed name that is empty: the list holds a double NUL there.
inline bool endsListing(const Key& listedKey) { return listedKey.name.length == 0; }

// A name Windows can look up at all (see common/name_limit.h); a longer one
// is found nowhere, and a request with it answers as for an absent name.
inline bool findable(std::size_t length) { return length <= kMaxFoundNameBytes; }

// A request's name: the caller's C string, with no look-alikes in it.
struct Request {
  const char* text;
  std::uint32_t length;
};

// A value request trims its section and key names; the key-name request
// looks its section up untrimmed.
inline Request valueRequestName(const char* name, std::size_t length) {
  std::size_t begin = 0;
  while (begin < length && isSpaceByte(static_cast<unsigned char>(name[begin]))) ++begin;
  while (length > begin && isSpaceByte(static_cast<unsigned char>(name[length - 1]))) --length;
  return {name + begin, static_cast<std::uint32_t>(length - begin)};
}
inline Request keyListSectionName(const char* name) {
  return {name, static_cast<std::uint32_t>(std::strlen(name))};
}

// Names match with the case of ASCII letters folded, and nothing else:
// 0xC4 and 0xE4 are different names. A name holding a look-alike matches no
// request, as its real character is not one of the code page.
inline unsigned char fold(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}
inline bool sameName(const char* a, const char* b, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}
// In a text of two-byte characters a lead byte and the byte after it are
// one character, which matches only itself: its trail byte is no letter.
// Two names that agree up to a byte agree on where their characters start.
inline bool sameName(const Text& text, const char* a, const char* b, std::size_t length) {
  if (text.leads == nullptr) return sameName(a, b, length);
  for (std::size_t i = 0; i < length;) {
    const auto c = static_cast<unsigned char>(a[i]);
    if (codepage::CharacterLength(text.leads[c], reinterpret_cast<const unsigned char*>(a) + i,
                                  length - i) == 2) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      i += 2;
      continue;
    }
    if (fold(c) != fold(static_cast<unsigned char>(b[i]))) return false;
    ++i;
  }
  return true;
}
// Names that match hash alike.
inline std::uint32_t hashName(const char* name, std::size_t length) {
  return words::Hash<true>(name, length);
}
inline bool matchable(const Text& text, const Span& name) {
  if (text.plain()) return true;
  for (std::uint32_t i = 0; i < name.length; ++i) {
    if (!text.real(name.begin + i) && !text.isTrail(name.begin + i)) return false;
  }
  return true;
}

// Of sections, and of keys in a section, whose names match, the first in
// the file answers a value request; the listings list every one. The
// section without a name counts as the first one named "", ahead of any
// "[]" header. That is Wine 8's answer; Windows 2003 and later read a "[]"
// section instead when the file has one. We keep Wine's: the DLL asks
// Windows itself, and the portable build cannot tell which Windows it
// stands in for.

// Windows drops one pair of enclosing quotes, single or double, from a
// value and from a default; in the file, only real quotes count.
inline bool quoted(const char* text, std::size_t length) {
  return length >= 2 && (text[0] == '\'' || text[0] == '"') && text[length - 1] == text[0];
}
inline bool quotedValue(const Text& text, const Span& value) {
  return quoted(text.at(value), value.length) && text.real(value.begin) &&
         text.real(value.begin + value.length - 1);
}

// A value request's default loses its trailing spaces (' ' only), but for
// its first character.
inline std::size_t valueDefaultLength(const char* def) {
  std::size_t length = std::strlen(def);
  while (length > 1 && def[length - 1] == ' ') --length;
  return length;
}

// A value or a default as Windows copies it, the quotes dropped when quoted:
// a buffer exactly one short of the quoted text loses the last kept
// character too, as Windows trims the quote from what it copied.
inline unsigned copyEntry(const char* text, std::uint32_t length, bool isQuoted, char* buffer,
                          unsigned size) {
  std::uint32_t n = 0;
  if (isQuoted) {
    ++text;
    --length;
    n = std::min<std::uint32_t>(length, size - 1);
    if (size >= length && n > 0) --n;
  } else {
    n = std::min<std::uint32_t>(length, size - 1);
  }
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
  return n;
}

// A list answer (of sections or of keys) into a buffer of size >= 2 bytes:
// each name with its NUL, then a final NUL. A name that does not fit is cut
// so that its NUL lands at size - 2, and the answer is then size - 2. Wine 8
// leaves the last byte as it was; Windows 2003 and later also write a zero
// there. We keep Wine's bytes, which the differential test holds us to; the
// library never meets a cut list, as it grows the buffer until one fits.
class ListAnswer {
 public:
  ListAnswer(char* buffer, unsigned size) : buffer_(buffer), size_(size), room_(size - 1) {}

  // False once the list is cut: nothing more goes in.
  bool add(const char* name, std::uint32_t length) {
    if (length + 1 >= room_) {
      std::memcpy(buffer_ + pos_, name, room_ - 1);
      buffer_[pos_ + room_ - 1] = '\0';
      cut_ = true;
      return false;
    }
    std::memcpy(buffer_ + pos_, name, length);
    buffer_[pos_ + length] = '\0';
    pos_ += length + 1;
    room_ -= length + 1;
    return true;
  }

  unsigned finish() {
    if (cut_) return size_ - 2;
    buffer_[pos_] = '\0';
    return pos_;
  }

 private:
  char* buffer_;
  unsigned size_;
  unsigned room_;
  unsigned pos_ = 0;
  bool cut_ = false;
};

}  // namespace inisections::profile::rules
