// The reader's three requests on arbitrary file bytes, with arbitrary names
// and buffer sizes; the answer must stay within the buffer and end as
// Windows ends it.
#include <cstring>
#include <vector>

#include "reader/profile_reader.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::string section = input.Line();
  const std::string key = input.Line();
  const unsigned bufferSize = input.Byte() * 17 % 300;
  const auto profile = inisections::profile::ParseProfile(std::string(input.Rest()));

  std::vector<char> buffer(bufferSize + 1, '\xCC');
  for (int request = 0; request < 3; ++request) {
    const char* s = request == 0 ? nullptr : section.c_str();
    const char* k = request == 2 ? key.c_str() : nullptr;
    std::memset(buffer.data(), 0xCC, buffer.size());
    const unsigned answer = inisections::profile::ReadProfileString(profile.get(), s, k, "dflt",
                                                                    buffer.data(), bufferSize);
    if (buffer[bufferSize] != '\xCC') __builtin_trap();  // wrote past the buffer
    if (bufferSize > 0 && answer >= bufferSize) __builtin_trap();
    if (bufferSize > 0 && buffer[answer] != '\0') __builtin_trap();
  }
  return 0;
}
