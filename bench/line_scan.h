// The physical limit of any INI reader: read the whole file and find its
// line ends. Nothing that answers from the file's lines can be faster.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

// Reads the file through one reused buffer and counts its '\n' bytes;
// returns the count, or (size_t)-1 when the file cannot be opened.
std::size_t ScanLines(const std::string& path);

}  // namespace bench
