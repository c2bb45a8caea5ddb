// The host's context record, whose address the host passes first to every
// script function. Its layout is shared with the host: 20 bytes, of which the
// library reads only HostWord and HostByte, and only on the first call.
#pragma once

#include <cstddef>
#include <cstdint>

struct THostContext {
  std::uint32_t Reserved;
  std::uint32_t HostWord;
  std::uint8_t HostByte;
  std::uint8_t Rest[11];
};

static_assert(sizeof(THostContext) == 20, "the host shares a 20-byte record");
static_assert(offsetof(THostContext, HostWord) == 4, "HostWord at offset 4");
static_assert(offsetof(THostContext, HostByte) == 8, "HostByte at offset 8");
