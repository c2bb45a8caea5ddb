#include "platform/global_block.h"

#include "platform/fault_injection.h"

namespace inisections {

HGLOBAL AllocateGlobalBlock(UINT flags, SIZE_T bytes) {
  if (faults::AllocationShouldFail()) return nullptr;
  return GlobalAlloc(flags, bytes);
}

}  // namespace inisections
