#include "functions/name_comparison.h"

#include <new>
#include <stdexcept>

#include "platform/platform.h"

namespace inisections {

std::string NameKey(std::string_view name) {
  if (name.empty()) return {};
  const DWORD flags = LCMAP_SORTKEY | NORM_IGNORECASE;
  const int length = static_cast<int>(name.size());
  // Most names' keys fit a small buffer; only longer ones ask for the size.
  char small[256];
  int made = LCMapStringA(LOCALE_USER_DEFAULT, flags, name.data(), length, small, sizeof small);
  if (made > 0) return std::string(small, static_cast<std::size_t>(made));
  const int needed = LCMapStringA(LOCALE_USER_DEFAULT, flags, name.data(), length, nullptr, 0);
  if (needed <= 0) throw std::runtime_error("no sort key for a name");
  std::string key(static_cast<std::size_t>(needed), '\0');
  made = LCMapStringA(LOCALE_USER_DEFAULT, flags, name.data(), length, &key[0], needed);
  if (made != needed) throw std::runtime_error("no sort key for a name");
  return key;
}

std::size_t NamePartLength(std::string_view line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return equals;
  // Lead bytes of double-byte characters are never ASCII: a name part of
  // ASCII bytes alone ends at the first "=".
  bool ascii = true;
  for (std::size_t i = 0; i < equals && ascii; ++i)
    ascii = static_cast<unsigned char>(line[i]) < 0x80;
  if (ascii) return equals;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c == '=') return i;
    if (IsDBCSLeadByte(c) && i + 1 < line.size()) ++i;
  }
  return std::string_view::npos;
}

}  // namespace inisections
