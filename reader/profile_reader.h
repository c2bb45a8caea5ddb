// A private-profile (INI) reader that answers as Windows'
// GetPrivateProfileStringA does for the same bytes. It only ever parses bytes
// handed to it; opening the file is the caller's business (see posix_profile_file.h).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "common/profile_visitors.h"

namespace inisections::profile {

class ParsedProfile;

// Bytes as a file's reader hands them over: a block of at least size bytes,
// of which only the first size were written.
struct FileBytes {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
};

// Takes the whole file content and the ANSI code page to read it in (the
// platform's choice; one we hold no table of reads as 1252). An ANSI file's
// bytes are kept as they are where the code page gives each byte back as
// itself, and converted as Windows converts them elsewhere.
// Each request then parses only what it needs (a values request only the
// headers up to its section and that section's lines), and remembers it for
// the requests after it, so one profile serves one thread at a time. Never
// fails except by std::bad_alloc.
std::shared_ptr<const ParsedProfile> ParseProfile(std::string bytes, unsigned codePage = 1252);
// The same for bytes read from a file, which are kept as they were read
// where the code page gives each byte back as itself.
std::shared_ptr<const ParsedProfile> ParseProfile(FileBytes bytes, unsigned codePage = 1252);

// The three requests, with GetPrivateProfileStringA's contract exactly:
// section == nullptr lists section names, key == nullptr lists the key names
// of a section, otherwise the value of one key (def when it is absent).
// buffer/size as the Windows call; the answer is the Windows answer.
// profile == nullptr stands for a file that could not be opened; it answers
// as Windows does for a missing file (as a file without sections). Windows
// differs only when the file's folder is missing too: the default of a value
// request then keeps its quotes.
unsigned ReadProfileString(const ParsedProfile* profile, const char* section, const char* key,
                           const char* def, char* buffer, unsigned size);

// The names the section-name request lists, in its order, in one step: as
// the request with a large enough buffer gives them, without asking again
// with ever larger buffers.
void ReadSectionNames(const ParsedProfile* profile, NameVisitor& visitor);

// Everything a section-values listing asks for, in one step: for each name
// the key-name request lists for section (up to the first empty one, where a
// walk of that list stops), that name and the answer of the value request
// for it, both exactly as the requests with large enough buffers give them.
void ReadSectionPairs(const ParsedProfile* profile, const char* section, PairVisitor& visitor);

}  // namespace inisections::profile
