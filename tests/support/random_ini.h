// Seeded random INI files for the reader's tests: pieces drawn from a
// table, which each test chooses to hit the rules it holds to.
#pragma once

#include <random>
#include <string>
#include <string_view>
#include <vector>

// The fast paths read 8, 16 and 32 bytes at a time from a line's start, a
// header's '[' or a run of bytes kept as they are: a piece after every count
// of filler bytes up to one past the widest block puts it at every offset
// of each block, and on both sides of each block's edge.
inline constexpr unsigned kBlockOffsets = 34;

inline std::string randomIniFile(std::mt19937& random, const std::vector<std::string_view>& pieces,
                                 unsigned maxPieces) {
  std::string file;
  const unsigned count = random() % maxPieces;
  for (unsigned i = 0; i < count; ++i) {
    const std::string_view piece = pieces[random() % pieces.size()];
    file.append(piece.data(), piece.size());
  }
  return file;
}

// Each of the pieces after 0 to kBlockOffsets - 1 filler bytes, between
// before and after: one file a count and piece.
inline std::vector<std::string> atEveryOffset(std::string_view before,
                                              const std::vector<std::string>& pieces,
                                              std::string_view after, char filler = 'n') {
  std::vector<std::string> files;
  for (const std::string& piece : pieces) {
    for (unsigned k = 0; k < kBlockOffsets; ++k) {
      files.push_back(std::string(before) + std::string(k, filler) + piece + std::string(after));
    }
  }
  return files;
}
