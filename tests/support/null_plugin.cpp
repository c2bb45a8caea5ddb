// A plug-in with the real catalogue whose functions always answer the null
// handle, as the library does when memory runs out before its protected
// block; the demo host is run on it to see its exit code for a null result.
#include "functions/exports.h"

extern "C" HGLOBAL WINAPI GetSectionNames(const THostContext*, const char*) { return nullptr; }

extern "C" HGLOBAL WINAPI GetSectionValues(const THostContext*, const char*, const char*) {
  return nullptr;
}
