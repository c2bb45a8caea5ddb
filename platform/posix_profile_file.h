// Opens an INI file for the portable reader: read-only, regular files only.
#pragma once

#include <memory>

#include "reader/profile_reader.h"

namespace inisections::profile {

// A missing file reads as an empty one, as on Windows. A file that exists but
// cannot be read as a regular file (no permission, a directory, a FIFO, a
// device) gives nullptr, the reader's "could not be opened"; nothing here
// ever waits on a FIFO or reads a device. A relative name is taken relative
// to the current directory.
std::shared_ptr<const ParsedProfile> LoadProfileFile(const char* fileName);

// The open() the reader calls, so that tests can see the flags it passes.
using OpenFunction = int (*)(const char* path, int flags);
// Returns the function it replaces.
OpenFunction SetOpenFunctionForTesting(OpenFunction open);

}  // namespace inisections::profile
