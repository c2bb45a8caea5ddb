// The public header as a C++ host includes it: first, alone.
#include "inisections.h"

#include <cstddef>

static_assert(offsetof(THostContext, HostWord) == 4, "HostWord at offset 4");
static_assert(offsetof(THostContext, HostByte) == 8, "HostByte at offset 8");

int PublicHeaderNamesLinkInCpp(GetSectionNamesFn names, GetSectionValuesFn values) {
  THostContext context{0, 1, 1, {}};
  INISECTIONS_HANDLE block = names(&context, "a.ini");
  if (block == nullptr) block = values(&context, "a.ini", "s");
  return block != nullptr;
}
