// Notes for the person at the terminal when the plug-in answered [] for a
// file it could read: the file is UTF-16 without a byte-order mark, or the
// section asked for is not in it. Only the demo host says so; the answer
// and the exit status stay as the plug-in's contract has them.
#pragma once

#include <optional>
#include <string>
#include <vector>

// "looks like UTF-16 ..." when the file's first bytes are UTF-16 text
// without a byte-order mark, which the plug-in reads as 8-bit text.
std::optional<std::string> Utf16WithoutMarkNote(const std::string& file);

// How the section asked for stands among the file's sections: named there
// byte for byte, or not, and then perhaps a section whose name differs
// only in letter case or in its encoding. typed is the section as it was
// typed, before the host took it into the code page.
struct SectionMatch {
  enum class Kind {
    kNone,
    kCase,        // the same letters in another case
    kCodePage,    // typed as UTF-8 bytes (--raw) where the file has the code page
    kTypedBytes,  // the file holds the typed bytes (UTF-8 without a mark, say)
  };
  bool exact = false;
  Kind kind = Kind::kNone;
  std::string nearName;
};
SectionMatch MatchSection(const std::string& section, const std::string& typed,
                          const std::vector<std::string>& sections, unsigned codePage);
