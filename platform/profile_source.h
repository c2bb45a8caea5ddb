// The private-profile service as one call of the library sees it: every
// request goes to one INI file, named exactly as the script passed it.
// On Windows each request goes to kernel32; the portable build reads and
// parses the file once, at the first request, and answers the rest of the
// call from that, with the same answers separate requests would give.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"
#include "reader/profile_reader.h"

namespace inisections {

class ProfileSource {
 public:
  explicit ProfileSource(std::string fileName) : fileName_(std::move(fileName)) {}

  const std::string& FileName() const { return fileName_; }

  // The length of the folder the service looks for a file name without a
  // folder in: the Windows folder on Windows. The portable build takes such
  // names from the current folder, and counts as Windows' own C:\windows
  // does so that both builds refuse the same names.
  static std::size_t WindowsFolderChars();

  // GetPrivateProfileStringA's contract, for this file.
  DWORD Read(const char* section, const char* key, const char* defaultValue, char* buffer,
             DWORD size);

  // The section's listed names with their values in one step, as the
  // key-name request and one value request per name would give them; false
  // where every request has to go to the platform's service (Windows).
  bool ReadSectionPairs(const std::string& section, profile::PairVisitor& visitor);

 private:
  void load();  // portable build: the file, read once

  std::string fileName_;
  // Portable build only: the file as read at the first request.
  bool loaded_ = false;
  std::shared_ptr<const profile::ParsedProfile> parsed_;
};

}  // namespace inisections
