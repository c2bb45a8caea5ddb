/*
 * Puts the test points around the global memory calls: a chosen failure comes before the real
 * call, and a block is reported only once it exists.
 */
#include "platform/global_block.h"

#include "platform/test_points.h"

namespace inisections {

HGLOBAL AllocateGlobalBlock(UINT flags, SIZE_T bytes) {
  if (test_points::AllocationFails()) return nullptr;
  const HGLOBAL block = GlobalAlloc(flags, bytes);
  if (block != nullptr) test_points::BlockAllocated();
  return block;
}

void* LockGlobalBlock(HGLOBAL block) {
  if (test_points::LockFails()) return nullptr;
  return GlobalLock(block);
}

void FreeGlobalBlock(HGLOBAL block) {
  test_points::BlockFreed();
  GlobalFree(block);
}

}  // namespace inisections
