// Buffer sizes of the requests to the private-profile service.
#pragma once

#include <cstddef>

namespace inisections {

// First size of a section-name or key-name listing; doubled until the whole
// list fits, so it only sets how often a large file is asked twice.
inline constexpr std::size_t kNameListBufferBytes = 16384;

// First size of a value request; doubled until the whole value fits.
inline constexpr std::size_t kValueBufferBytes = 2048;

}  // namespace inisections
