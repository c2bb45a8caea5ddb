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
// only in letter case or in its encoding (typed in UTF-8, say, where the
// file has the code page).
struct SectionMatch {
  bool exact = false;
  std::optional<std::string> nearMiss;
  // The near miss is the section's text in UTF-8 read in the code page.
  bool nearMissByEncoding = false;
};
SectionMatch MatchSection(const std::string& section, const std::vector<std::string>& sections,
                          unsigned codePage);
