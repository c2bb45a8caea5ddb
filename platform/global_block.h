// Result blocks come from the platform's global memory; this is the one
// place that asks for them, so tests can make the request fail.
#pragma once

#include "platform/platform.h"

namespace inisections {

HGLOBAL AllocateGlobalBlock(UINT flags, SIZE_T bytes);

}  // namespace inisections
