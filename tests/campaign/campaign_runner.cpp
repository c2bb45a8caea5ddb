// One side of the differential campaign: loads the plug-in as a host does,
// answers a list of requests and appends each answer to a file as soon as it
// has it, so that a crash loses only the request that caused it.
//
// usage: campaign_runner PLUGIN REQUESTS ANSWERS FIRST PREFIX
//
// Each request line is "N FILE" (GetSectionNames) or "V FILE SECTION"
// (GetSectionValues), every field hex-encoded bytes; FILE begins with "p" to
// be taken relative to PREFIX or "l" to be passed as it stands, and SECTION is
// "-" for a null pointer. Requests before the one numbered FIRST (from 0) are
// skipped. Each answer line is "INDEX HEX", or "INDEX null" for a null handle.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "host/plugin.h"
#include "include/inisections.h"
#include "tests/campaign/crash_exit.h"

namespace {

bool fromHex(const std::string& text, std::string& bytes) {
  if (text.size() % 2 != 0) return false;
  bytes.clear();
  bytes.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    char digits[3] = {text[i], text[i + 1], 0};
    char* end = nullptr;
    const long value = std::strtol(digits, &end, 16);
    if (end != digits + 2) return false;
    bytes += static_cast<char>(value);
  }
  return true;
}

std::string toHex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const unsigned char c : bytes) {
    text += kDigits[c >> 4];
    text += kDigits[c & 15];
  }
  return text;
}

struct Request {
  bool names = false;
  std::string file;
  bool nullSection = false;
  std::string section;
};

bool parseRequest(const std::string& line, const std::string& prefix, Request& request) {
  const std::size_t first = line.find(' ');
  if (first != 1 || (line[0] != 'N' && line[0] != 'V')) return false;
  request.names = line[0] == 'N';
  const std::size_t second = line.find(' ', first + 1);
  const std::string file =
      line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  if (file.empty() || (file[0] != 'p' && file[0] != 'l')) return false;
  if (!fromHex(file.substr(1), request.file)) return false;
  if (file[0] == 'p') request.file = prefix + request.file;
  if (request.names) return second == std::string::npos;
  if (second == std::string::npos) return false;
  const std::string section = line.substr(second + 1);
  request.nullSection = section == "-";
  return request.nullSection || fromHex(section, request.section);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fputs("usage: campaign_runner PLUGIN REQUESTS ANSWERS FIRST PREFIX\n", stderr);
    return 2;
  }
  ExitQuietlyOnCrash();
  std::string error;
  const auto plugin = Plugin::Load(argv[1], error);
  if (!plugin) {
    std::fprintf(stderr, "campaign_runner: %s\n", error.c_str());
    return 4;
  }
  const auto names = reinterpret_cast<GetSectionNamesFn>(plugin->Function("GetSectionNames"));
  const auto values = reinterpret_cast<GetSectionValuesFn>(plugin->Function("GetSectionValues"));
  if (names == nullptr || values == nullptr) {
    std::fprintf(stderr, "campaign_runner: %s lacks an export\n", argv[1]);
    return 4;
  }
  std::ifstream requests(argv[2], std::ios::binary);
  FILE* answers = std::fopen(argv[3], "ab");
  if (!requests || answers == nullptr) {
    std::fprintf(stderr, "campaign_runner: cannot open %s or %s\n", argv[2], argv[3]);
    return 2;
  }
  const long first = std::strtol(argv[4], nullptr, 10);
  const std::string prefix = argv[5];

  THostContext context{};
  context.HostWord = 1;
  context.HostByte = 1;
  std::string line;
  for (long index = 0; std::getline(requests, line); ++index) {
    if (index < first) continue;
    Request request;
    if (!parseRequest(line, prefix, request)) {
      std::fprintf(stderr, "campaign_runner: bad request %ld\n", index);
      return 2;
    }
    void* handle = request.names ? names(&context, request.file.c_str())
                                 : values(&context, request.file.c_str(),
                                          request.nullSection ? nullptr : request.section.c_str());
    const std::optional<std::string> text = plugin->TakeResult(handle);
    const std::string answer = text ? toHex(*text) : std::string("null");
    std::fprintf(answers, "%ld %s\n", index, answer.c_str());
    // The next request may crash the process; this answer must survive it.
    std::fflush(answers);
  }
  std::fclose(answers);
  return 0;
}
