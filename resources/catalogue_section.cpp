// The portable library has no resources, so it carries the catalogue in an
// ELF section of its own, ".dll_header", which a host reads from the file
// without loading the library. The section is a small directory:
//
//   "DLL_HEADER" and its zero byte             the resource type
//   then for each entry:
//     the entry's id and its zero byte         "#1" for the name list
//     the entry's size, 4 bytes little-endian
//     the entry's bytes
//   a zero byte: the empty id that ends the directory
#include <array>
#include <cstddef>

#include "resources/catalogue_bytes.h"

namespace {

constexpr std::size_t sectionSize() {
  std::size_t size = kCatalogueType.size() + 1;
  for (const CatalogueEntryBytes& entry : kCatalogueEntries)
    size += entry.id.size() + 1 + 4 + entry.bytes.size();
  return size + 1;
}

using Section = std::array<char, sectionSize()>;

constexpr std::size_t appendText(Section& section, std::size_t at, std::string_view text) {
  for (const char c : text) section[at++] = c;
  section[at++] = '\0';
  return at;
}

constexpr Section buildSection() {
  Section section{};
  std::size_t at = appendText(section, 0, kCatalogueType);
  for (const CatalogueEntryBytes& entry : kCatalogueEntries) {
    at = appendText(section, at, entry.id);
    for (int shift = 0; shift < 32; shift += 8)
      section[at++] = static_cast<char>((entry.bytes.size() >> shift) & 0xFF);
    for (const char c : entry.bytes) section[at++] = c;
  }
  section[at++] = '\0';
  return section;
}

// Never read by the library: "used" keeps it although no code refers to it.
__attribute__((section(".dll_header"), used)) constexpr Section kCatalogueSection = buildSection();

}  // namespace
