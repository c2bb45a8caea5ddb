/*
 * SetLinearly finds its line through IndexOfName, which asks NamesEqual about one line after
 * another, so all three share one notion of equal names.
 */
#include "testing/reference_lookups.h"

#include "functions/name_comparison.h"
#include "platform/platform.h"

namespace inisections {

// CompareStringA returns 0 when it fails, so a failed comparison counts as unequal.
bool NamesEqual(std::string_view a, std::string_view b) {
  // The platform takes lengths as int; an empty name has length 0.
  return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                        b.data(), static_cast<int>(b.size())) == CSTR_EQUAL;
}

std::size_t IndexOfName(const std::vector<std::string>& lines, std::string_view name) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const std::size_t length = NamePartLength(line);
    // A line without a name part is skipped; substr with npos would compare the whole line.
    if (length != std::string_view::npos && NamesEqual(line.substr(0, length), name)) return i;
  }
  return lines.size();
}

void SetLinearly(std::vector<std::string>& lines, std::string_view name, std::string_view value) {
  const std::size_t found = IndexOfName(lines, name);
  if (!value.empty()) {
    // The appended line gets index found, so one assignment serves both cases.
    if (found == lines.size()) lines.emplace_back();
    lines[found] = std::string(name) + "=" + std::string(value);
  } else if (found != lines.size()) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(found));
  }
}

}  // namespace inisections
