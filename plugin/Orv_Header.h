// The host's context record, whose address the host passes first to every
// script function. The library uses the public header's definition, the one
// hosts compile against, so there is one record; these checks pin the
// offsets the library reads: only HostWord and HostByte, only on the first
// call.
#pragma once

#include <cstddef>

#include "include/inisections.h"

static_assert(sizeof(THostContext) == 20, "the host shares a 20-byte record");
static_assert(offsetof(THostContext, HostWord) == 4, "HostWord at offset 4");
static_assert(offsetof(THostContext, HostByte) == 8, "HostByte at offset 8");
