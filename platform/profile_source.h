// The private-profile service as one call of the library sees it: every
// request goes to one INI file, named exactly as the script passed it. Each
// platform fills in this interface once: on Windows each request goes to
// kernel32; the portable build reads the file once, at the first request,
// parses of it only what the requests need, and answers the rest of the call
// from that, with the same answers separate requests would give.
#pragma once

#include <memory>
#include <string>

#include "common/profile_visitors.h"
#include "platform/platform.h"

namespace inisections {

class ProfileSource {
 public:
  // The platform's source for one file; it touches the file only when asked
  // to read. Throws std::bad_alloc only.
  static std::unique_ptr<ProfileSource> ForFile(std::string fileName);

  virtual ~ProfileSource() = default;

  const std::string& FileName() const { return fileName_; }

  // The length of the folder the service looks for a file name without a
  // folder in: the Windows folder on Windows. The portable build takes such
  // names from the current folder, and counts as Windows' own C:\windows
  // does so that both builds refuse the same names.
  static std::size_t WindowsFolderChars();

  // GetPrivateProfileStringA's contract, for this file.
  virtual DWORD Read(const char* section, const char* key, const char* defaultValue, char* buffer,
                     DWORD size) = 0;

  // The section's listed names with their values in one step, as the
  // key-name request and one value request per name would give them; false
  // where every request has to go to the platform's service (Windows).
  virtual bool ReadSectionPairs(const std::string& section, profile::PairVisitor& visitor) = 0;

  // The section names in one step, as the section-name request with a large
  // enough buffer gives them; false where the requests have to go to the
  // platform's service (Windows).
  virtual bool ReadSectionNames(profile::NameVisitor& visitor) = 0;

 protected:
  explicit ProfileSource(std::string fileName) : fileName_(std::move(fileName)) {}

  const std::string fileName_;
};

}  // namespace inisections
