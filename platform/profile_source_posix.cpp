#include "platform/posix_profile_file.h"
#include "platform/profile_source.h"

namespace inisections {

DWORD ProfileSource::Read(const char* section, const char* key, const char* defaultValue,
                          char* buffer, DWORD size) {
  if (!loaded_) {
    parsed_ = profile::LoadProfileFile(fileName_.c_str());
    loaded_ = true;
  }
  return profile::ReadProfileString(parsed_.get(), section, key, defaultValue, buffer, size);
}

}  // namespace inisections
