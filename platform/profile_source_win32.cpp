#include "platform/profile_source.h"

namespace inisections {

DWORD ProfileSource::Read(const char* section, const char* key, const char* defaultValue,
                          char* buffer, DWORD size) {
  return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, fileName_.c_str());
}

}  // namespace inisections
