// A name's key while it is made: its letters, which become the key, and its
// accents beside them (the diacritic weights of a double-byte code page's
// characters, the accents of 874, 1255, 1256 and 1258 and of the letter
// pairs), finished in one place as the service finishes its sort key. Keys
// are only ever compared for equality; each part of a key below starts with
// an ASCII byte or a marker, and each marker is followed by a fixed number
// of bytes, so two keys are equal exactly when their parts are.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace inisections::sortkey {

// The key's markers, each a byte no ASCII letter is, one meaning each:
//   kCodePageMark  a code-page byte follows, as itself;
//   kUnitMark      a UTF-16 unit follows, as kUnitBytes bytes (WriteUnitBits);
//   kAccentsMark   the letters end and the accents follow, each as two bytes
//                  of four bits with the high bit set, up to the key's end;
//   kPairMark      a letter no byte is follows, named by two bytes;
//   kTripleMark    ... named by three bytes;
//   kRepeatMark    a repeat mark's weight that no character spells follows:
//                  kLone alone, kOwn and one unit, or kKana and two units.
constexpr char kCodePageMark = '\xFF';
constexpr char kUnitMark = '\xFE';
constexpr char kAccentsMark = '\xFD';
constexpr char kPairMark = '\xFC';
constexpr char kTripleMark = '\xFB';
constexpr char kRepeatMark = '\xFA';
constexpr char kLone = '\x81', kOwn = '\x82', kKana = '\x83';

constexpr std::size_t kUnitBytes = 3;

// The accent of a letter that has none of its own; accents of this weight
// and below at a key's end count for nothing, as in the service's sort key.
constexpr unsigned char kPlainAccent = 2;

// Writes unit's bits six at a time, the high bit set on each byte, so that
// none is zero or an ASCII letter; answers the end.
inline char* WriteUnitBits(char* out, char16_t unit) {
  out[0] = static_cast<char>(0x80 | (unit >> 12));
  out[1] = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (unit & 0x3F));
  return out + kUnitBytes;
}

// Writes the letter a UTF-16 unit is (an ASCII unit as its byte's fold in
// asciiFold, where it has one); answers the end.
inline char* WriteUnit(char* out, char16_t unit, const int* asciiFold) {
  if (unit < 0x80 && asciiFold[unit] >= 0) {
    *out = static_cast<char>(asciiFold[unit]);
    return out + 1;
  }
  *out = kUnitMark;
  return WriteUnitBits(out + 1, unit);
}

// Writes the letters a byte's row (or a pair's spelling) stands for: an
// ASCII byte of it as its fold, so that the sharp s meets "ss", another byte
// marked as itself; answers the end. A row's bytes are rows of their own,
// so an ASCII byte of a row has its fold.
inline char* WriteSpelling(char* out, const char* row, const int* asciiFold) {
  for (; *row != '\0'; ++row) {
    const auto b = static_cast<unsigned char>(*row);
    if (b < 0x80 && asciiFold[b] >= 0) {
      *out++ = static_cast<char>(asciiFold[b]);
    } else {
      *out++ = kCodePageMark;
      *out++ = static_cast<char>(b);
    }
  }
  return out;
}

// Writes the part of a key that follows its letters, from the accents
// weights[0..count) of its letters in order: nothing where every accent is
// kPlainAccent or below, else kAccentsMark and each accent up to the last
// one above kPlainAccent as two bytes of four bits with the high bit set.
// out has room for 1 + 2 * count bytes; answers the end.
char* WriteAccents(char* out, const unsigned char* weights, std::size_t count);
// The same for a name of n bytes each of which is one letter, with the
// accent accentOf gives its byte, 0 where it has none.
char* WriteAccentsOf(char* out, const unsigned char* accentOf, const unsigned char* name,
                     std::size_t n);

// Bytes with room on the stack for most names' keys; a longer key moves to
// the heap. A state lives for one call, so it pins nothing in the process
// (a thread's own buffer would keep the library from unloading).
class KeyBytes {
 public:
  KeyBytes() = default;
  KeyBytes(const KeyBytes&) = delete;
  KeyBytes& operator=(const KeyBytes&) = delete;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char& operator[](std::size_t i) { return data_[i]; }
  char& back() { return data_[size_ - 1]; }
  void push_back(char c) {
    if (size_ == capacity_) grow(size_ + 1);
    data_[size_++] = c;
  }
  void append(const char* bytes, std::size_t count) {
    if (capacity_ - size_ < count) grow(size_ + count);
    if (count != 0) std::memcpy(data_ + size_, bytes, count);
    size_ += count;
  }
  // The first count of a row's 16 bytes, copied whole where there is room.
  void appendRow(const char (&row)[16], std::size_t count) {
    if (capacity_ - size_ < sizeof row) grow(size_ + sizeof row);
    std::memcpy(data_ + size_, row, sizeof row);
    size_ += count;
  }
  std::string_view view() const { return {data_, size_}; }
  // Room for count bytes after the end, which keep(end) then adds up to end.
  char* roomAfter(std::size_t count) {
    if (capacity_ - size_ < count) grow(size_ + count);
    return data_ + size_;
  }
  void keep(const char* end) { size_ = static_cast<std::size_t>(end - data_); }

 private:
  void grow(std::size_t needed);

  char local_[256];
  std::unique_ptr<char[]> heap_;
  char* data_ = local_;
  std::size_t size_ = 0;
  std::size_t capacity_ = sizeof local_;
};

struct KeyState {
  void AppendLetters(const char* bytes, std::size_t count) { key.append(bytes, count); }
  void AppendLetterRow(const char (&row)[16], std::size_t count) { key.appendRow(row, count); }
  void AppendAccents(const unsigned char* weights, std::size_t count) {
    accents.append(reinterpret_cast<const char*>(weights), count);
  }
  // A mark's weight adds (modulo 256) to the accent before it, or is the
  // first accent.
  void AddToAccent(unsigned char weight);

  // The key: the letters, then the accents but those of kPlainAccent and
  // below at the end.
  std::string_view Finish();

  KeyBytes key;
  KeyBytes accents;
  // The last character that weighed as a letter, which a repeat mark looks
  // back to.
  bool havePrevious = false;
  char16_t previous = 0;
};

}  // namespace inisections::sortkey
