// The longest section or key name the private-profile service finds.
#pragma once

#include <cstddef>

namespace inisections::profile {

// Windows carries a request's section or key name as a counted UTF-16
// string whose byte count is 16 bits wide. From 32,767 bytes on the count
// wraps: a longer section name was answered for the unnamed section or
// faulted the caller, and a key name that long is never found, although key
// listings do list such names. So no name of 32,767 bytes or more can be
// looked up; the portable reader finds none either.
inline constexpr std::size_t kMaxFoundNameBytes = 32766;

}  // namespace inisections::profile
