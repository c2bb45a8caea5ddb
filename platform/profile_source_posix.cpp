/*
 * Answers the requests for one file from a single parse held in memory. ForFile makes the source
 * without touching the file, and each read method calls load before it uses parsed_. Later
 * requests share that result, so a change on disk in between is not seen.
 */
#include "platform/posix_profile_file.h"
#include "platform/profile_source.h"

namespace inisections {
namespace {

class PortableProfileSource final : public ProfileSource {
 public:
  explicit PortableProfileSource(std::string fileName) : ProfileSource(std::move(fileName)) {}

  DWORD Read(const char* section, const char* key, const char* defaultValue, char* buffer,
             DWORD size) override {
    load();
    return profile::ReadProfileString(parsed_.get(), section, key, defaultValue, buffer, size);
  }

  bool ReadSectionPairs(const std::string& section, profile::PairVisitor& visitor) override {
    load();
    profile::ReadSectionPairs(parsed_.get(), section.c_str(), visitor);
    return true;
  }

  bool ReadSectionNames(profile::NameVisitor& visitor) override {
    load();
    profile::ReadSectionNames(parsed_.get(), visitor);
    return true;
  }

 private:
  // The file, read once: at the first request, in the process's ANSI code
  // page.
  void load() {
    if (loaded_) return;
    parsed_ = profile::LoadProfileFile(fileName_.c_str(), GetACP());
    // Set even when the load gave null, so a failed open is not retried; an exception leaves it
    // false and the next request loads again.
    loaded_ = true;
  }

  bool loaded_ = false;
  std::shared_ptr<const profile::ParsedProfile> parsed_;
};

}  // namespace

std::size_t ProfileSource::WindowsFolderChars() { return sizeof("C:\\windows") - 1; }

std::unique_ptr<ProfileSource> ProfileSource::ForFile(std::string fileName) {
  return std::make_unique<PortableProfileSource>(std::move(fileName));
}

}  // namespace inisections
