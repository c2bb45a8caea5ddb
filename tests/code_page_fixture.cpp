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
#include "tests/support/fixture_driver.h"
#include "tests/support/test_files.h"

namespace {

// What the service answers for every character, in both directions.
struct Service {
  bool lead[256] = {};
  char16_t single[256] = {};
  std::map<unsigned, char16_t> pairs;  // (lead << 8 | trail) -> unit
  std::vector<unsigned> encode;        // unit -> byte, or lead << 8 | trail
  unsigned encodeDefault = 0;
  char16_t pairDefault = 0;
  std::vector<std::string> problems;
};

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

std::string Hex(unsigned value, int digits) {
  char text[8];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

std::string BytesHex(unsigned bytes) { return Hex(bytes, bytes > 0xFF ? 4 : 2); }

// The encoding the table leaves unsaid: a unit that a character decodes to
// is written as the first such character, single bytes before pairs, lone
// lead bytes not at all; any other unit as the default.
std::vector<unsigned> ImpliedEncode(const Service& service) {
  std::vector<unsigned> encode(0x10000, service.encodeDefault);
  for (auto pair = service.pairs.rbegin(); pair != service.pairs.rend(); ++pair) {
    if (pair->second != cp::kAlone) encode[pair->second] = pair->first;
  }
  for (int b = 255; b >= 0; --b) {
    if (!service.lead[b]) encode[service.single[b]] = static_cast<unsigned>(b);
  }
  return encode;
}

// The table: what differs from the identity (a byte is its own unit), from
// the default of a pair, and from the implied encoding, in runs where both
// sides count up by one.
std::string FormatTable(const Service& service, UINT codePage) {
  std::string text;
  text += "# Code page " + std::to_string(codePage) +
          " as the service converts it (MultiByteToWideChar and\n"
          "# WideCharToMultiByte with CP_ACP, flags 0), written by tests/code_page_fixture.cpp\n"
          "# under Wine. Lines:\n"
          "#   keeps-bytes            every byte is a character that comes back as itself\n"
          "#   lead FIRST LAST        lead bytes of two-byte characters\n"
          "#   pair-default UNIT      the unit of any pair not listed\n"
          "#   default BYTES          what a unit nothing decodes to is written as\n"
          "#   alone BYTES COUNT      COUNT pairs from BYTES up are no character: the\n"
          "#                          lead byte stands alone, the next byte on its own\n"
          "#   d BYTES UNIT COUNT     COUNT characters from BYTES up decode to UNIT up;\n"
          "#                          any other byte is its own unit\n"
          "#   e UNIT BYTES COUNT     COUNT units from UNIT up are written as BYTES up,\n"
          "#                          where not as the first character that decodes to them\n";
  for (int b = 0; b < 256; ++b) {
    if (!service.lead[b] || (b > 0 && service.lead[b - 1])) continue;
    int last = b;
    while (last + 1 < 256 && service.lead[last + 1]) ++last;
    text += "lead " + Hex(b, 2) + " " + Hex(last, 2) + "\n";
  }
  bool keepsBytes = service.pairs.empty();
  for (int b = 0; b < 256; ++b) keepsBytes &= service.encode[service.single[b]] == unsigned(b);
  if (keepsBytes) text += "keeps-bytes\n";
  if (!service.pairs.empty()) text += "pair-default " + Hex(service.pairDefault, 4) + "\n";
  text += "default " + BytesHex(service.encodeDefault) + "\n";
  // Runs of decoded characters.
  std::vector<std::pair<unsigned, char16_t>> decoded;
  for (int b = 0; b < 256; ++b) {
    if (service.single[b] != b) decoded.emplace_back(b, service.single[b]);
  }
  for (const auto& [bytes, unit] : service.pairs) {
    if (unit != service.pairDefault) decoded.emplace_back(bytes, unit);
  }
  for (std::size_t i = 0; i < decoded.size();) {
    std::size_t j = i + 1;
    while (j < decoded.size() && decoded[j].first == decoded[j - 1].first + 1 &&
           (decoded[j].first & 0xFF) != 0 && decoded[j].second == decoded[j - 1].second + 1) {
      ++j;
    }
    if (decoded[i].second == cp::kAlone) {
      j = i + 1;
      while (j < decoded.size() && decoded[j].first == decoded[j - 1].first + 1 &&
             (decoded[j].first & 0xFF) != 0 && decoded[j].second == cp::kAlone) {
        ++j;
      }
      text += "alone " + BytesHex(decoded[i].first) + " " + std::to_string(j - i) + "\n";
    } else {
      text += "d " + BytesHex(decoded[i].first) + " " + Hex(decoded[i].second, 4) + " " +
              std::to_string(j - i) + "\n";
    }
    i = j;
  }
  const std::vector<unsigned> implied = ImpliedEncode(service);
  for (unsigned u = 0; u < 0x10000;) {
    if (service.encode[u] == implied[u]) {
      ++u;
      continue;
    }
    unsigned v = u + 1;
    while (v < 0x10000 && service.encode[v] != implied[v] &&
           service.encode[v] == service.encode[v - 1] + 1 && (service.encode[v] & 0xFF) != 0 &&
           (service.encode[v] > 0xFF) == (service.encode[u] > 0xFF)) {
      ++v;
    }
    text +=
        "e " + Hex(u, 4) + " " + BytesHex(service.encode[u]) + " " + std::to_string(v - u) + "\n";
    u = v;
  }
  return text;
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
