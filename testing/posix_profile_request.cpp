// GetPrivateProfileStringA for the portable build: each request reads the
// file anew, as the Windows service is specified to.
#include "platform/platform.h"
#include "platform/posix_profile_file.h"

extern "C" DWORD GetPrivateProfileStringA(const char* section, const char* key,
                                          const char* defaultValue, char* buffer, DWORD size,
                                          const char* fileName) {
  const auto parsed = inisections::profile::LoadProfileFile(fileName ? fileName : "", GetACP());
  return inisections::profile::ReadProfileString(parsed.get(), section, key, defaultValue, buffer,
                                                 size);
}
