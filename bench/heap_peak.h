// Peak heap use of the code between Reset() and Peak(), counted in a
// replacement of the global operator new, so that every allocation of the
// statically linked library is seen.
#pragma once

#include <cstddef>

namespace bench {

// Starts a measurement: the peak becomes what is in use now.
void ResetHeapPeak();

// The most bytes in use since ResetHeapPeak(), beyond what was in use then.
std::size_t HeapPeakSinceReset();

}  // namespace bench
