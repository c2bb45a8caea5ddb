#include "platform/global_block.h"

#include <atomic>

#include "platform/fault_injection.h"

namespace inisections {
namespace {
std::atomic<long> handedOut{0};
}

HGLOBAL AllocateGlobalBlock(UINT flags, SIZE_T bytes) {
  if (faults::AllocationShouldFail()) return nullptr;
  const HGLOBAL block = GlobalAlloc(flags, bytes);
  if (block != nullptr) handedOut.fetch_add(1, std::memory_order_relaxed);
  return block;
}

void* LockGlobalBlock(HGLOBAL block) {
  if (faults::AllocationShouldFail()) return nullptr;
  return GlobalLock(block);
}

void FreeGlobalBlock(HGLOBAL block) {
  handedOut.fetch_sub(1, std::memory_order_relaxed);
  GlobalFree(block);
}

long GlobalBlocksHandedOut() { return handedOut.load(std::memory_order_relaxed); }

}  // namespace inisections
