// The code pages of the reader, kept as runs of what differs from a plain
// rule (platform/cp<N>_code_page.txt, generated into C++ by
// cmake/code_pages.cmake) and made whole only for a code page in use.
#include "codepage/code_page.h"

#include <algorithm>

#include <cstdint>
#include <memory>
#include <mutex>

namespace inisections::codepage {
namespace {

// count characters from `from` up stand for `to` up (a decoding run), or
// count units from `from` up are written as `to` up (an encoding run). The
// last run of a list has count 0.
struct Run {
  std::uint16_t from;
  std::uint16_t to;
  std::uint16_t count;
};

struct Data {
  unsigned number;
  bool keepsBytes;
  const std::uint8_t* leads;  // first and last of each range, then 0
  char16_t pairDefault;
  std::uint16_t encodeDefault;
  const Run* decode;
  const Run* encode;
  const Run* alone;  // pairs that decode to kAlone
};

#include "code_page_tables.inc"

constexpr std::size_t kCount = sizeof(kTables) / sizeof(kTables[0]);

// The rule of the table's format: a byte is its own unit, a pair not listed
// is the default unit, a unit is written as the first character that
// decodes to it (single bytes before pairs, lone lead bytes not at all) or
// as the default; the runs list what differs.
std::unique_ptr<CodePage> build(const Data& data) {
  auto page = std::make_unique<CodePage>();
  page->number = data.number;
  for (const std::uint8_t* range = data.leads; range[0] != 0; range += 2) {
    for (unsigned b = range[0]; b <= range[1]; ++b) page->lead[b] = true;
  }
  unsigned rows = 0;
  for (unsigned b = 0; b < 256; ++b) {
    page->single[b] = static_cast<char16_t>(b);
    if (page->lead[b]) page->leadRow[b] = static_cast<std::uint8_t>(rows++);
  }
  page->pairs.assign(std::size_t{rows} * 256, data.pairDefault);
  for (const Run* run = data.decode; run->count != 0; ++run) {
    for (unsigned i = 0; i < run->count; ++i) {
      const unsigned bytes = run->from + i;
      const auto unit = static_cast<char16_t>(run->to + i);
      if (bytes <= 0xFF) {
        page->single[bytes] = unit;
      } else {
        page->pairs[std::size_t{page->leadRow[bytes >> 8]} * 256 + (bytes & 0xFF)] = unit;
      }
    }
  }
  for (const Run* run = data.alone; run->count != 0; ++run) {
    for (unsigned i = 0; i < run->count; ++i) {
      const unsigned bytes = run->from + i;
      page->pairs[std::size_t{page->leadRow[bytes >> 8]} * 256 + (bytes & 0xFF)] = kAlone;
    }
  }
  page->encode.assign(0x10000, data.encodeDefault);
  for (unsigned l = 256; l-- > 0;) {
    if (!page->lead[l]) continue;
    for (unsigned t = 256; t-- > 0;) {
      if (page->pairs[std::size_t{page->leadRow[l]} * 256 + t] == kAlone) continue;
      page->encode[page->pairs[std::size_t{page->leadRow[l]} * 256 + t]] =
          static_cast<std::uint16_t>(l << 8 | t);
    }
  }
  for (unsigned b = 256; b-- > 0;) {
    if (!page->lead[b]) page->encode[page->single[b]] = static_cast<std::uint16_t>(b);
  }
  for (const Run* run = data.encode; run->count != 0; ++run) {
    for (unsigned i = 0; i < run->count; ++i) {
      page->encode[run->from + i] = static_cast<std::uint16_t>(run->to + i);
    }
  }
  page->exact.assign(0x10000 / 8, 0);
  for (unsigned u = 0; u < 0x10000; ++u) {
    const unsigned bytes = page->encode[u];
    const char16_t back = bytes > 0xFF ? DecodePair(*page, static_cast<unsigned char>(bytes >> 8),
                                                    static_cast<unsigned char>(bytes & 0xFF))
                                       : page->single[bytes];
    if (back == u) page->exact[u / 8] |= static_cast<std::uint8_t>(1u << (u % 8));
  }
  page->keptPairs.assign(page->pairs.empty() ? 0 : 0x10000 / 8, 0);
  for (unsigned l = 0; l < 256; ++l) {
    if (!page->lead[l]) continue;
    // A lead byte before a NUL is a character alone, never a pair.
    for (unsigned t = 1; t < 256; ++t) {
      const char16_t unit =
          DecodePair(*page, static_cast<unsigned char>(l), static_cast<unsigned char>(t));
      if (unit == kAlone || page->encode[unit] != (l << 8 | t) || !EncodesExactly(*page, unit))
        continue;
      const unsigned i = l << 8 | t;
      page->keptPairs[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
    }
  }
  for (unsigned b = 0; b < 256; ++b) {
    page->keeps[b] = !page->lead[b] && page->encode[page->single[b]] == b &&
                     EncodesExactly(*page, page->single[b]);
  }
  page->keepsAscii = std::all_of(page->keeps, page->keeps + 0x80, [](bool k) { return k; });
  return page;
}

// Built once each, at the first call for the code page; freed when the
// library is unloaded.
std::once_flag builtOnce[kCount];
std::unique_ptr<CodePage> built[kCount];

}  // namespace

const CodePage* Find(unsigned number) {
  for (std::size_t i = 0; i < kCount; ++i) {
    if (kTables[i].number != number) continue;
    std::call_once(builtOnce[i], [i] { built[i] = build(kTables[i]); });
    return built[i].get();
  }
  return nullptr;
}

bool Holds(unsigned number) {
  for (const Data& data : kTables) {
    if (data.number == number) return true;
  }
  return false;
}

bool KeepsBytes(unsigned number) {
  for (const Data& data : kTables) {
    if (data.number == number) return data.keepsBytes;
  }
  return false;
}

}  // namespace inisections::codepage
