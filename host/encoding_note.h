// A note for the person at the terminal when the plug-in reads a file
// saved as UTF-8 without a byte-order mark in a double-byte code page: the
// plug-in reads such a file as the code page's characters, as Windows does,
// and there a lead byte takes the byte after it, which may be the "]", the
// "=" or the line break, so a section or key can vanish. Only the demo host
// says so; the answer and the exit status stay as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The note for a file of these bytes read in codePage, or nullopt: a file
// with a byte-order mark, one that is not valid UTF-8 or holds ASCII only,
// and every single-byte code page give none.
std::optional<std::string> EncodingNote(std::string_view bytes, unsigned codePage);

// Whether a note can be given in codePage at all: only a double-byte code
// page reads UTF-8 so, and elsewhere the host need not read the file.
bool EncodingMatters(unsigned codePage);

// The bytes of the file at path, or nullopt when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);
