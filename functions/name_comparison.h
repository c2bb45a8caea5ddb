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

// Whether the comparison tells name from every other name by the case of
// its ASCII letters alone: the platform folds ASCII names by a table that
// only makes capitals small, and name has no byte above 0x7F and no "=".
bool FoldsAsAscii(std::string_view name);

// Makes NameKey's keys, and their hashes, into a buffer of its own that the
// next name reuses, so that making one costs no heap string. A name of
// bytes that fold by a table (ASCII, where the platform's sort key is the
// folded bytes) is folded and hashed in one pass, without asking the
// platform; every other name asks it.
class NameKeys {
 public:
  // True, with the key made, when name holds no byte above 0x7F and no "="
  // and the platform folds its bytes by the table; false, and nothing made,
  // otherwise.
  bool MakePlain(std::string_view name);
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
