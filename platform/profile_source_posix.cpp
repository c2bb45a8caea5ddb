#include "platform/posix_profile_file.h"
#include "platform/profile_source.h"

namespace inisections {

std::size_t ProfileSource::WindowsFolderChars() { return sizeof("C:\\windows") - 1; }

void ProfileSource::load() {
  if (loaded_) return;
  parsed_ = profile::LoadProfileFile(fileName_.c_str());
  loaded_ = true;
}

DWORD ProfileSource::Read(const char* section, const char* key, const char* defaultValue,
                          char* buffer, DWORD size) {
  load();
  return profile::ReadProfileString(parsed_.get(), section, key, defaultValue, buffer, size);
}

bool ProfileSource::ReadSectionPairs(const std::string& section, profile::PairVisitor& visitor) {
  load();
  profile::ReadSectionPairs(parsed_.get(), section.c_str(), visitor);
  return true;
}

}  // namespace inisections
