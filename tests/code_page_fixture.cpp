// Asks the service how it converts between the ANSI code page and UTF-16,
// so that the portable reader converts a file's text as Windows' reader
// does. Win32 only; under Wine it asks Wine's kernel32.
//
// usage: code_page_fixture check CODEPAGE TABLE
//        code_page_fixture write CODEPAGE TABLE
//
// Run under a Linux locale whose Windows locale has the ANSI code page
// CODEPAGE (Wine takes it from LC_ALL). Both read every character of the
// code page through MultiByteToWideChar(CP_ACP, 0) (every byte, and every
// lead byte with every byte after it) and every UTF-16 unit through
// WideCharToMultiByte(CP_ACP, 0), the calls Windows' reader makes. write
// writes TABLE anew; check fails when TABLE, or the table the reader was
// built with, differs from the service in any answer.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "codepage/code_page.h"
#include "platform/platform.h"
#include "tests/support/code_page_table.h"
#include "tests/support/fixture_driver.h"
#include "tests/support/test_files.h"

namespace {

namespace cp = inisections::codepage;

// A pair the service does not read as one character (a lead byte before a
// NUL) gives kAlone: the lead byte alone, then the next byte on its own.
char16_t DecodeBytes(const char* bytes, int length, Service& service) {
  wchar_t units[4] = {};
  const int n = MultiByteToWideChar(CP_ACP, 0, bytes, length, units, 4);
  if (n == 2 && length == 2 && units[0] == service.single[static_cast<unsigned char>(bytes[0])] &&
      units[1] == service.single[static_cast<unsigned char>(bytes[1])]) {
    return cp::kAlone;
  }
  if (n != 1 || units[0] == cp::kAlone) {
    char line[80];
    std::snprintf(line, sizeof line, "%d bytes from %02X%02X give %d units", length,
                  static_cast<unsigned char>(bytes[0]),
                  length > 1 ? static_cast<unsigned char>(bytes[1]) : 0u, n);
    service.problems.push_back(line);
  }
  return static_cast<char16_t>(units[0]);
}

Service AskService() {
  Service service;
  CPINFO info = {};
  GetCPInfo(CP_ACP, &info);
  for (int r = 0; r + 1 < MAX_LEADBYTES && info.LeadByte[r] != 0; r += 2) {
    for (int b = info.LeadByte[r]; b <= info.LeadByte[r + 1]; ++b) service.lead[b] = true;
  }
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    service.single[b] = DecodeBytes(&byte, 1, service);
  }
  std::map<char16_t, int> defaults;
  for (int l = 0; l < 256; ++l) {
    if (!service.lead[l]) continue;
    for (int t = 0; t < 256; ++t) {
      const char bytes[2] = {static_cast<char>(l), static_cast<char>(t)};
      const char16_t unit = DecodeBytes(bytes, 2, service);
      service.pairs[(l << 8) | t] = unit;
      ++defaults[unit];
    }
  }
  int most = 0;
  for (const auto& [unit, count] : defaults) {
    if (count > most) {
      most = count;
      service.pairDefault = unit;
    }
  }
  service.encode.resize(0x10000);
  std::map<unsigned, int> encodeDefaults;
  for (unsigned u = 0; u < 0x10000; ++u) {
    const wchar_t unit = static_cast<wchar_t>(u);
    unsigned char out[4] = {};
    const int n =
        WideCharToMultiByte(CP_ACP, 0, &unit, 1, reinterpret_cast<char*>(out), 4, nullptr, nullptr);
    if (n == 1) {
      service.encode[u] = out[0];
    } else if (n == 2 && service.lead[out[0]]) {
      service.encode[u] = (out[0] << 8) | out[1];
    } else {
      char line[80];
      std::snprintf(line, sizeof line, "unit %04X gives %d bytes", u, n);
      service.problems.push_back(line);
    }
    ++encodeDefaults[service.encode[u]];
  }
  most = 0;
  for (const auto& [bytes, count] : encodeDefaults) {
    if (count > most) {
      most = count;
      service.encodeDefault = bytes;
    }
  }
  return service;
}

// The reader's own table against the service, answer by answer.
std::vector<std::string> ReaderDifferences(const Service& service, UINT codePage) {
  std::vector<std::string> lines;
  const cp::CodePage* table = cp::Find(codePage);
  if (table == nullptr) return {"the reader has no table for this code page"};
  auto report = [&lines](const std::string& line) {
    if (lines.size() < 20) lines.push_back(line);
  };
  for (int b = 0; b < 256; ++b) {
    if (cp::IsLead(*table, static_cast<unsigned char>(b)) != service.lead[b])
      report("lead byte " + Hex(b, 2));
    if (cp::DecodeSingle(*table, static_cast<unsigned char>(b)) != service.single[b])
      report("byte " + Hex(b, 2));
  }
  for (const auto& [bytes, unit] : service.pairs) {
    if (cp::DecodePair(*table, static_cast<unsigned char>(bytes >> 8),
                       static_cast<unsigned char>(bytes & 0xFF)) != unit)
      report("pair " + Hex(bytes, 4));
  }
  for (unsigned u = 0; u < 0x10000; ++u) {
    if (cp::Encode(*table, static_cast<char16_t>(u)) != service.encode[u])
      report("unit " + Hex(u, 4) + ": reader " +
             BytesHex(cp::Encode(*table, static_cast<char16_t>(u))) + ", service " +
             BytesHex(service.encode[u]));
  }
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  return RunFixture(argc, argv, "code_page_fixture", 1, 1, [](const FixtureCommand& command) {
    const Service service = AskService();
    for (const std::string& line : service.problems) std::printf("service: %s\n", line.c_str());
    if (!service.problems.empty()) return false;
    const std::string text = FormatTable(service, command.codePage);
    bool ok = KeepFixtureFile(command, command.paths[0], text, SameBytesAs(text));
    if (command.write) return ok;
    for (const std::string& line : ReaderDifferences(service, command.codePage)) {
      std::printf("reader: %s\n", line.c_str());
      ok = false;
    }
    std::printf("code page %u: %s\n", command.codePage, ok ? "the table holds" : "FAILED");
    return ok;
  });
}
