#include "platform/profile_source.h"

namespace inisections {

DWORD ProfileSource::Read(const char* section, const char* key, const char* defaultValue,
                          char* buffer, DWORD size) {
  return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, fileName_.c_str());
}

// kernel32 answers one request at a time.
bool ProfileSource::ReadSectionPairs(const std::string&, profile::PairVisitor&) { return false; }

}  // namespace inisections
