// Plain lookups the tests set the library's faster paths against: one call of
// the platform's comparison per pair of names, one linear walk per lookup.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace inisections {

// Two names compared as the platform compares key names.
bool NamesEqual(std::string_view a, std::string_view b);

// The index of the first line whose name part (up to its first "=" that is a
// character of its own) equals name under NamesEqual; lines.size() when none
// does.
std::size_t IndexOfName(const std::vector<std::string>& lines, std::string_view name);

// The merge's rule, one pair at a time by IndexOfName: a value replaces the
// line of an equal name in its place or is appended; an empty value deletes
// that line.
void SetLinearly(std::vector<std::string>& lines, std::string_view name, std::string_view value);

}  // namespace inisections
