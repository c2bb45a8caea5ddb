// The requests the private-profile service can take. A request beyond these
// limits crashed Wine 8's kernel32 or answered for another name, so the
// library answers it itself, as the service answers a name no file holds.
#pragma once

#include <cstddef>
#include <string_view>

#include "common/name_limit.h"

namespace inisections {

// No name this long or longer can be looked up (see common/name_limit.h).
inline constexpr std::size_t kMaxRequestNameBytes = profile::kMaxFoundNameBytes;

// A file name without a folder is looked for in the Windows folder: the
// service joins that folder, a backslash and the name in a fixed buffer of
// 260 characters with its terminating zero. A longer join overflows it; from
// about 1,000 bytes on that overwrote the caller's return address.
inline constexpr std::size_t kPathBufferChars = 260;

inline bool ServiceTakesName(std::string_view name) { return name.size() <= kMaxRequestNameBytes; }

// Whether the service may be asked about fileName at all; a name it cannot
// take is a file that cannot be opened. windowsFolderChars is the length of
// the folder a name without one is looked for in. Names with a folder (a
// backslash, a slash or a drive) of any length were answered soundly: those
// whose full path has 260 characters or more read as files that cannot be
// opened. Counting bytes as characters errs on the safe side for multi-byte
// code pages, where a character may take two bytes.
inline bool ServiceTakesFileName(std::string_view fileName, std::size_t windowsFolderChars) {
  const bool hasFolder = fileName.find_first_of("\\/") != std::string_view::npos ||
                         (fileName.size() >= 2 && fileName[1] == ':');
  return hasFolder || windowsFolderChars + 1 + fileName.size() + 1 <= kPathBufferChars;
}

}  // namespace inisections
