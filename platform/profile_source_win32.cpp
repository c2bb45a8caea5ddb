#include "platform/profile_source.h"

namespace inisections {
namespace {

class Kernel32ProfileSource final : public ProfileSource {
 public:
  explicit Kernel32ProfileSource(std::string fileName) : ProfileSource(std::move(fileName)) {}

  DWORD Read(const char* section, const char* key, const char* defaultValue, char* buffer,
             DWORD size) override {
    return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, fileName_.c_str());
  }

  // kernel32 answers one request at a time.
  bool ReadSectionPairs(const std::string&, profile::PairVisitor&) override { return false; }
  bool ReadSectionNames(profile::NameVisitor&) override { return false; }
};

}  // namespace

std::unique_ptr<ProfileSource> ProfileSource::ForFile(std::string fileName) {
  return std::make_unique<Kernel32ProfileSource>(std::move(fileName));
}

std::size_t ProfileSource::WindowsFolderChars() {
  char folder[MAX_PATH];
  const UINT length = GetWindowsDirectoryA(folder, MAX_PATH);
  // A folder that does not fit (or no answer) leaves no room for any name.
  return length == 0 || length >= MAX_PATH ? MAX_PATH : length;
}

}  // namespace inisections
