#include "platform/profile_source.h"

namespace inisections {
namespace {

class Kernel32ProfileSource final : public ProfileSource {
 public:
  explicit Kernel32ProfileSource(std::string fileName) : fileName_(std::move(fileName)) {}

  DWORD Read(const char* section, const char* key, const char* defaultValue, char* buffer,
             DWORD size) override {
    return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, fileName_.c_str());
  }

  // kernel32 answers one request at a time.
  bool ReadSectionPairs(const std::string&, profile::PairVisitor&) override { return false; }

 private:
  std::string fileName_;
};

}  // namespace

std::unique_ptr<ProfileSource> ProfileSource::ForFile(std::string fileName) {
  return std::make_unique<Kernel32ProfileSource>(std::move(fileName));
}

}  // namespace inisections
