// The host's reader of the catalogue in an ELF file, on arbitrary bytes: it
// reads nothing outside the file, says why when it refuses, and every
// entry it hands out is bytes of the file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "host/catalogue.h"
#include "host/catalogue_file.h"

namespace {

const std::string& scratchFile() {
  static const std::string path = "/tmp/inisections-fuzz-" + std::to_string(getpid()) + ".so";
  return path;
}

void expectFromFile(std::string_view file, const std::optional<std::string>& entry,
                    const std::string& error) {
  if (!entry) {
    if (error.empty()) __builtin_trap();
    return;
  }
  if (file.find(*entry) == std::string_view::npos) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  FILE* out = std::fopen(scratchFile().c_str(), "wb");
  if (out == nullptr) return 0;
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);

  std::string error;
  const auto file = CatalogueFile::Open(scratchFile(), error);
  if (!file) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  const auto nameList = file->Entry("#1", error);
  expectFromFile(bytes, nameList, error);
  if (!nameList) return 0;
  ParseCatalogue(
      *nameList,
      [&](const std::string& id, std::string& e) {
        auto entry = file->Entry(id, e);
        expectFromFile(bytes, entry, e);
        return entry;
      },
      error);
  return 0;
}
