// How two key names are compared: the user's locale, letter case ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace inisections {

// A key that two names share exactly when the platform's case-ignoring
// comparison calls them equal: its case-ignoring sort key.
std::string NameKey(std::string_view name);

// Length of the name part of a name=value line: the bytes before the first
// "=" that is a character of its own, not the trail byte of a double-byte
// character. npos when the line has no such "=".
std::size_t NamePartLength(std::string_view line);

// The hash of a sort key that NameKeys gives with it.
std::uint32_t NameKeyHash(std::string_view key);

// Makes NameKey's keys, and their hashes, into a buffer of its own that the
// next name reuses, so that making one costs no heap string. A plain name
// is folded and hashed a word at a time, without asking the platform;
// every other name asks it. A name is plain where the platform's keys are
// folded bytes (not on Windows), it has no byte above 0x7F and no "=", each
// of its bytes folds to its small letter with one accent or none, alike in
// both cases, and no two of them make one letter in any case (Czech "ch",
// and so "cH" too, which is two letters): its key is then its bytes with
// the ASCII capitals made small, the platform's part for their accents
// where one of them counts (Vietnamese "P" and "R"), and a zero byte. A
// name equal to a plain one up to ASCII case is plain and equal to it.
class NameKeys {
 public:
  // True, with the key made, when name is plain and not empty; false, and
  // nothing made, otherwise.
  bool MakePlain(std::string_view name);
  // Whether name is plain and no letter of it has an accent that counts:
  // its key is then its bytes with the ASCII capitals made small and a
  // zero byte, whose hash is words::Hash<true> of the name. Nothing made.
  static bool KeyIsFolded(std::string_view name);
  // Makes the key of any name.
  void Make(std::string_view name);

  // The key last made; it lives until the next one is made.
  std::string_view Key() const { return std::string_view(buffer_.data(), length_); }
  std::uint32_t Hash() const { return hash_; }

 private:
  char* room(std::size_t bytes);

  std::string buffer_;
  std::size_t length_ = 0;
  std::uint32_t hash_ = 0;
};

}  // namespace inisections
