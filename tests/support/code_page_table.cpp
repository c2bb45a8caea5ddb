#include "tests/support/code_page_table.h"

#include <cstdio>

#include "codepage/code_page.h"

namespace {
namespace cp = inisections::codepage;
}  // namespace

std::string Hex(unsigned value, int digits) {
  char text[8];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

std::string BytesHex(unsigned bytes) { return Hex(bytes, bytes > 0xFF ? 4 : 2); }

// The encoding the table leaves unsaid: a unit that a character decodes to
// is written as the first such character, single bytes before pairs, lone
// lead bytes not at all; any other unit as the default.
static std::vector<unsigned> ImpliedEncode(const Service& service) {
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
std::string FormatTable(const Service& service, unsigned codePage) {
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
