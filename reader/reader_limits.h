// Limits of the portable reader.
#pragma once

#include <cstddef>

namespace inisections::profile {

// The reader holds a file in memory while it answers (a file that needs
// decoding, twice), with a record per key of the section asked for. A larger
// file (a sparse or runaway one, say) reads as a file that cannot be opened,
// so a call never takes gigabytes from the host; every settings file is far
// below this.
inline constexpr std::size_t kMaxProfileFileBytes = std::size_t{256} << 20;

}  // namespace inisections::profile
