// Each of the reader's fast ways against its general twin, on arbitrary
// file bytes: the one-step section listing against the key-name request
// and one value request per listed name, and the plain scan of a file
// against the decoding scan of the same characters in UTF-16. Any
// difference traps.
#include <cstring>
#include <string>
#include <vector>

#include "codepage/code_page.h"
#include "reader/profile_reader.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

using inisections::profile::ParsedProfile;
using inisections::profile::ReadProfileString;

void check(bool holds) {
  if (!holds) __builtin_trap();
}

// A request's answer with a buffer grown until it fits, as the library asks.
// A value starts with room for any value of a fuzzed file: a quoted value
// one byte longer than the buffer comes back one byte short, and looks as if
// it fit.
std::string request(const ParsedProfile* profile, const char* section, const char* key) {
  const bool list = key == nullptr;
  std::vector<char> buffer(list ? 16 : 1 << 17);
  for (;;) {
    const auto size = static_cast<unsigned>(buffer.size());
    const unsigned answer = ReadProfileString(profile, section, key, "", buffer.data(), size);
    if (answer < size - (list ? 2 : 1)) return std::string(buffer.data(), answer + (list ? 1 : 0));
    buffer.assign(buffer.size() * 2, '\0');
  }
}

std::vector<std::string> split(const std::string& list) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < list.size() && list[i] != '\0'; i += names.back().size() + 1)
    names.emplace_back(list.c_str() + i);
  return names;
}

struct Collect final : inisections::profile::PairVisitor {
  void Expect(std::size_t, std::size_t) override {}
  void Visit(std::string_view name, std::string_view value, bool) override {
    pairs += std::string(name) + '=' + std::string(value) + '\n';
  }
  std::string pairs;
};

// The one-step listing of section equals the requests'; both on a profile
// no request has touched, which takes the one-pass way where it may.
void checkPairs(const std::string& file, const std::string& section) {
  const auto fresh = inisections::profile::ParseProfile(file);
  Collect collect;
  inisections::profile::ReadSectionPairs(fresh.get(), section.c_str(), collect);
  const auto asked = inisections::profile::ParseProfile(file);
  std::string pairs;
  for (const std::string& name : split(request(asked.get(), section.c_str(), nullptr)))
    pairs += name + '=' + request(asked.get(), section.c_str(), name.c_str()) + '\n';
  check(collect.pairs == pairs);
}

// Every answer about the file's own names, and a few others, with a buffer
// of size bytes.
std::string answers(const ParsedProfile* profile, const std::vector<std::string>& sections,
                    unsigned size) {
  std::string all;
  std::vector<char> buffer(size + 1);
  const auto add = [&](const char* section, const char* key) {
    std::memset(buffer.data(), 0xCC, buffer.size());
    const unsigned n = ReadProfileString(profile, section, key, "d", buffer.data(), size);
    all += std::to_string(n) + ':' + std::string(buffer.data(), buffer.size()) + '\n';
  };
  add(nullptr, nullptr);
  for (const std::string& section : sections) {
    add(section.c_str(), nullptr);
    for (const std::string& key : split(request(profile, section.c_str(), nullptr)))
      add(section.c_str(), key.c_str());
    add(section.c_str(), "");
  }
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const unsigned bufferSize = 1 + input.Byte() % 64;
  const std::string file(input.Rest());
  // A file that starts like a byte-order mark is decoded either way.
  if (file.size() >= 2 && (file[0] == '\xEF' || file[0] == '\xFF' || file[0] == '\xFE')) return 0;

  const auto plain = inisections::profile::ParseProfile(file);
  std::vector<std::string> sections = split(request(plain.get(), nullptr, nullptr));
  sections.insert(sections.end(), {"", " ", "s"});
  for (const std::string& section : sections) checkPairs(file, section);

  // The same characters in UTF-16, and after them a line of one character
  // code page 1252 lacks, so that the text needs the decoding scan. That
  // line has no '=' and matches no name: no answer about the file changes.
  std::string utf16 = "\xFF\xFE";
  const auto unit = [&utf16](char16_t u) {
    utf16.push_back(static_cast<char>(u & 0xFF));
    utf16.push_back(static_cast<char>(u >> 8));
  };
  const auto& cp1252 = *inisections::codepage::Find(1252);
  for (const char c : file)
    unit(inisections::codepage::DecodeSingle(cp1252, static_cast<unsigned char>(c)));
  unit(u'\n');
  unit(0x0100);
  const auto decoded = inisections::profile::ParseProfile(utf16);
  check(answers(plain.get(), sections, bufferSize) == answers(decoded.get(), sections, bufferSize));
  return 0;
}
