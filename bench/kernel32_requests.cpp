#include "bench/kernel32_requests.h"

#include <cstring>

#include "functions/tuning.h"
#include "platform/platform.h"

namespace bench {
namespace {

// The listing: an answer within two bytes of the size may be cut (size - 2
// from a file, size - 1 from the registry), and the buffer is then doubled,
// as the library does.
std::vector<std::string> requestList(const char* section, const std::string& file) {
  std::vector<char> buffer(inisections::kNameListBufferBytes);
  DWORD answer;
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    answer = GetPrivateProfileStringA(section, nullptr, nullptr, buffer.data(), size, file.c_str());
    if (answer + 2 < size) break;
    buffer.assign(buffer.size() * 2, '\0');
  }
  std::vector<std::string> names;
  for (const char* at = buffer.data(); answer != 0 && *at != '\0'; at += std::strlen(at) + 1)
    names.emplace_back(at);
  return names;
}

}  // namespace

std::vector<std::string> RequestSectionNames(const std::string& file) {
  return requestList(nullptr, file);
}

std::vector<std::string> RequestSectionValues(const std::string& file, const std::string& section) {
  std::vector<std::string> lines = requestList(section.c_str(), file);
  // One buffer for all values, grown while a value comes within two bytes of
  // its size (size - 1 for a cut value, size - 2 for a cut quoted one).
  std::vector<char> value(inisections::kValueBufferBytes);
  for (std::string& line : lines) {
    DWORD answer;
    for (;;) {
      const DWORD size = static_cast<DWORD>(value.size());
      answer = GetPrivateProfileStringA(section.c_str(), line.c_str(), "", value.data(), size,
                                        file.c_str());
      if (answer + 2 < size) break;
      value.resize(value.size() * 2);
    }
    line.append(1, '=').append(value.data(), answer);
  }
  return lines;
}

}  // namespace bench
