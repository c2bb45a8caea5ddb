// How two key names are compared: the user's locale, letter case ignored.
#pragma once

#include <cstddef>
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

}  // namespace inisections
