// TEMPORARY stand-in until the real reader lands.
#include <cstring>
#include <string>
#include <vector>

#include "platform/profile_reader.h"

namespace inisections::profile {
class ParsedProfile {
 public:
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> sections;
};

static std::string trim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

std::shared_ptr<const ParsedProfile> ParseProfile(std::string_view bytes) {
  auto p = std::make_shared<ParsedProfile>();
  // The unnamed section takes keys that stand before the first header, so back() below is valid
  // from the first line on.
  p->sections.push_back({"", {}});
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string line = trim(std::string(bytes.substr(pos, end - pos)));
    // A CR LF pair yields an empty line between its two bytes, which the next check drops.
    pos = end + 1;
    if (line.empty()) continue;
    if (line[0] == '[' && line.find(']') != std::string::npos) {
      // The name runs to the last bracket: "[a]b]" gives "a]b". An opening bracket with no closing
      // one falls through to the key test.
      p->sections.push_back({line.substr(1, line.rfind(']') - 1), {}});
      continue;
    }
    // The first equals sign splits the line, so "a=b=c" gives key "a" and value "b=c".
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    p->sections.back().second.push_back({trim(line.substr(0, eq)), trim(line.substr(eq + 1))});
  }
  return p;
}

unsigned ReadProfileString(const ParsedProfile* profile, const char* section, const char* key,
                           const char* def, char* buffer, unsigned size) {
  if (!buffer || !size) return 0;
  std::string out;
  bool list = false;
  if (profile && !section) {
    list = true;
    for (auto& s : profile->sections)
      if (!s.first.empty()) out += s.first + '\0';
  } else if (profile) {
    for (auto& s : profile->sections) {
      if (strcasecmp(s.first.c_str(), section) != 0) continue;
      if (!key) {
        list = true;
        for (auto& k : s.second) out += k.first + '\0';
      } else {
        for (auto& k : s.second)
          if (strcasecmp(k.first.c_str(), key) == 0) {
            out = k.second;
            break;
          }
      }
      // Only the first section of a matching name is searched; a later duplicate is not consulted.
      break;
    }
  }
  if (!list && out.empty() && def) out = def;
  if (list) {
    // A list ends in two zero bytes, the second added here. Ten bytes of names fit a size of 11;
    // with size 8, six bytes are copied, two zeros follow and 6 is returned.
    if (out.size() + 1 > size) {
      if (size < 2) {
        buffer[0] = 0;
        return 0;
      }
      memcpy(buffer, out.data(), size - 2);
      buffer[size - 2] = 0;
      buffer[size - 1] = 0;
      return size - 2;
    }
    memcpy(buffer, out.data(), out.size());
    buffer[out.size()] = 0;
    return out.size() ? out.size() : 0;
  }
  // Size is at least 1 here, so the subtraction cannot wrap. "hello" with size 4 stores "hel" and
  // returns 3.
  std::size_t n = out.size() < size - 1 ? out.size() : size - 1;
  memcpy(buffer, out.data(), n);
  buffer[n] = 0;
  return n;
}
}  // namespace inisections::profile
