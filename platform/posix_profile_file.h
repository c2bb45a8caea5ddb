// Opens an INI file for the portable reader: read-only, regular files only.
#pragma once

#include <cstddef>
#include <memory>

#include "reader/profile_reader.h"

namespace inisections::profile {

// A missing file reads as an empty one, as on Windows. A file that exists but
// cannot be read as a regular file (no permission, a directory, a FIFO, a
// device) gives nullptr, the reader's "could not be opened"; nothing here
// ever waits on a FIFO or reads a device. A relative name is taken relative
// to the current directory. The file is read in the ANSI code page codePage.
std::shared_ptr<const ParsedProfile> LoadProfileFile(const char* fileName, unsigned codePage);

// Reads fd to its end into bytes, expecting about expected bytes (the size
// fstat gave). A file that shrinks while it is read gives what was read; one
// that holds more than limit bytes, even if it grew past the limit only
// while it was read, gives false, as does a read error.
bool ReadToEnd(int fd, FileBytes& bytes, std::size_t expected, std::size_t limit);

}  // namespace inisections::profile
