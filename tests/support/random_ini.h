// Seeded random INI files for the reader's tests: pieces drawn from a
// table, which each test chooses to hit the rules it holds to.
#pragma once

#include <random>
#include <string>
#include <string_view>
#include <vector>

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
