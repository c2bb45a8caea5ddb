// Result blocks come from the platform's global memory; this is the one
// place that asks for them and gives back those the host never sees, so
// that the test build can make a request fail and count the blocks the
// library holds.
#pragma once

#include "platform/platform.h"

namespace inisections {

HGLOBAL AllocateGlobalBlock(UINT flags, SIZE_T bytes);
// Locking a movable block can fail as an allocation can.
void* LockGlobalBlock(HGLOBAL block);
void FreeGlobalBlock(HGLOBAL block);

}  // namespace inisections
