// GetSectionNames and GetSectionValues on arbitrary file bytes and section
// names: the answer is always a list literal or "#Err".
#include <unistd.h>
#include <cstdio>
#include <string>

#include "functions/exports.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/result_block.h"

namespace {

// The process id keeps fuzzing processes that run side by side off each other's file; within one
// process every input overwrites the same one.
const std::string& scratchFile() {
  static const std::string path = "/tmp/inisections-fuzz-" + std::to_string(getpid()) + ".ini";
  return path;
}

// A null answer traps, "#Err" passes. The size test comes first, since front and back are
// undefined on an empty string.
void expectListOrError(HGLOBAL block) {
  const auto text = TakeText(block);
  if (!text) __builtin_trap();
  if (*text == "#Err") return;
  if (text->size() < 2 || text->front() != '[' || text->back() != ']') __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Line must come before Rest: "s\n[s]\nk=v" gives section "s" and file "[s]\nk=v". Without a
  // newline the whole input is the section and the file is empty.
  FuzzInput input(data, size);
  const std::string section = input.Line();
  const std::string_view file = input.Rest();
  FILE* out = std::fopen(scratchFile().c_str(), "wb");
  if (out == nullptr) return 0;
  std::fwrite(file.data(), 1, file.size(), out);
  std::fclose(out);

  const THostContext host{0, 1, 1, {}};
  expectListOrError(GetSectionNames(&host, scratchFile().c_str()));
  expectListOrError(GetSectionValues(&host, scratchFile().c_str(), section.c_str()));
  expectListOrError(GetSectionValues(&host, scratchFile().c_str(), nullptr));
  return 0;
}
