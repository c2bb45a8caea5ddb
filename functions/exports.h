// The two script functions the host calls. Both take the host's context
// record first, then zero-terminated 8-bit texts (or null), and answer the
// handle of a movable global memory block holding a list literal or "#Err";
// 0 when no block could be made. The block belongs to the caller.
#pragma once

#include "platform/platform.h"
#include "plugin/Orv_Header.h"

extern "C" {

INISECTIONS_EXPORT HGLOBAL WINAPI GetSectionNames(const THostContext* context, const char* inifile);

INISECTIONS_EXPORT HGLOBAL WINAPI GetSectionValues(const THostContext* context, const char* inifile,
                                                   const char* section);
}
