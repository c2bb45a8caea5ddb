// Movable global memory for the portable build. A handle is the address of a
// small header, never the address of the bytes, so that a host which forgets
// to lock the block fails visibly instead of working by accident.
#include <cstdlib>

#include "platform/platform.h"

namespace {

constexpr std::uint32_t kLiveMagic = 0x424C4B31;  // "BLK1"

struct Block {
  std::uint32_t magic;
  UINT lockCount;
  SIZE_T size;
  unsigned char* bytes;
};

Block* blockOf(HGLOBAL handle) {
  auto* block = static_cast<Block*>(handle);
  if (block == nullptr || block->magic != kLiveMagic) return nullptr;
  return block;
}

}  // namespace

extern "C" {

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  auto* block = static_cast<Block*>(std::malloc(sizeof(Block)));
  if (block == nullptr) return nullptr;
  // Windows hands out a block even for zero bytes; keep one byte so the
  // address stays distinct.
  unsigned char* data = static_cast<unsigned char*>(
      (flags & GMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1));
  if (data == nullptr) {
    std::free(block);
    return nullptr;
  }
  *block = Block{kLiveMagic, 0, bytes, data};
  return block;
}

void* GlobalLock(HGLOBAL handle) {
  Block* block = blockOf(handle);
  if (block == nullptr) return nullptr;
  if (block->lockCount < GMEM_LOCKCOUNT) ++block->lockCount;
  return block->bytes;
}

BOOL GlobalUnlock(HGLOBAL handle) {
  Block* block = blockOf(handle);
  if (block == nullptr || block->lockCount == 0) return 0;
  return --block->lockCount != 0;
}

SIZE_T GlobalSize(HGLOBAL handle) {
  Block* block = blockOf(handle);
  return block == nullptr ? 0 : block->size;
}

UINT GlobalFlags(HGLOBAL handle) {
  Block* block = blockOf(handle);
  return block == nullptr ? GMEM_INVALID_HANDLE : block->lockCount;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  Block* block = blockOf(handle);
  if (block == nullptr) return handle;
  block->magic = 0;
  std::free(block->bytes);
  std::free(block);
  return nullptr;
}

}  // extern "C"
