#include "platform/profile_source.h"

namespace inisections {

DWORD ProfileSource::Read(const char* section, const char* key, const char* defaultValue,
                          char* buffer, DWORD size) {
  return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, fileName_.c_str());
}

std::size_t ProfileSource::WindowsFolderChars() {
  char folder[MAX_PATH];
  const UINT length = GetWindowsDirectoryA(folder, MAX_PATH);
  // A folder that does not fit (or no answer) leaves no room for any name.
  return length == 0 || length >= MAX_PATH ? MAX_PATH : length;
}

// kernel32 answers one request at a time.
bool ProfileSource::ReadSectionPairs(const std::string&, profile::PairVisitor&) { return false; }

}  // namespace inisections
