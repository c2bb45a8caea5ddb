// Routes the test programs' operator new through the fault seam, so a test
// can make the nth allocation of a call throw std::bad_alloc.
#include "tests/support/failing_new.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "testing/fault_injection.h"

namespace {

std::atomic<long> liveBlocks{0};

void* allocate(std::size_t bytes) {
  if (inisections::test_points::AllocationFails()) throw std::bad_alloc();
  if (void* p = std::malloc(bytes ? bytes : 1)) {
    ++liveBlocks;
    return p;
  }
  throw std::bad_alloc();
}

void release(void* p) {
  if (p == nullptr) return;
  --liveBlocks;
  std::free(p);
}

}  // namespace

long LiveHeapBlocks() { return liveBlocks.load(); }

void* operator new(std::size_t bytes) { return allocate(bytes); }
void* operator new[](std::size_t bytes) { return allocate(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  try {
    return allocate(bytes);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t bytes, const std::nothrow_t& tag) noexcept {
  return operator new(bytes, tag);
}
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
