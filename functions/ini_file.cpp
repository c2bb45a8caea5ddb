#include "functions/ini_file.h"

#include <cstring>
#include <vector>

#include "functions/tuning.h"

namespace {

// Appends each zero-terminated name in buffer to target; the first empty
// name ends the list, and nothing behind it is taken.
void appendNames(const std::vector<char>& buffer, TStringList& target) {
  std::size_t count = 0;
  for (const char* name = buffer.data(); *name != '\0'; name += std::strlen(name) + 1) ++count;
  target.Reserve(target.Count() + count);
  for (const char* name = buffer.data(); *name != '\0';) {
    const std::size_t length = std::strlen(name);
    target.Add(std::string(name, length));
    name += length + 1;
  }
}

}  // namespace

void TIniFile::readNameList(const char* section, TStringList& target) {
  target.Clear();
  std::vector<char> buffer(inisections::kNameListBufferBytes);
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD answer = FSource->Read(section, nullptr, nullptr, buffer.data(), size);
    if (answer == 0) return;
    // The service cuts a list that does not fit and then answers size - 2.
    if (answer != size - 2) break;
    buffer.assign(buffer.size() * 2, '\0');
  }
  appendNames(buffer, target);
}

void TIniFile::ReadSections(TStringList& target) { readNameList(nullptr, target); }

void TIniFile::ReadSection(const std::string& section, TStringList& target) {
  readNameList(section.c_str(), target);
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key) {
  if (FValueBuffer.empty()) FValueBuffer.resize(inisections::kValueBufferBytes);
  for (;;) {
    const DWORD size = static_cast<DWORD>(FValueBuffer.size());
    const DWORD answer = FSource->Read(section.c_str(), key.c_str(), "", &FValueBuffer[0], size);
    // A value that does not fit is cut to size - 1 bytes.
    if (answer < size - 1) return std::string(FValueBuffer.data(), answer);
    FValueBuffer.resize(FValueBuffer.size() * 2);
  }
}

void TIniFile::ReadSectionValues(const std::string& section, TStringList& target) {
  struct SetEach final : inisections::profile::PairVisitor {
    explicit SetEach(TStringList& into) : list(into) {}
    void Expect(std::size_t count) override { list.Reserve(list.Count() + count); }
    void Visit(std::string_view name, std::string_view value) override {
      list.SetValue(name, value);
    }
    TStringList& list;
  } setEach(target);
  if (FSource->ReadSectionPairs(section, setEach)) return;
  TStringList names;
  ReadSection(section, names);
  const std::size_t count = names.Count();
  target.Reserve(target.Count() + count);
  for (std::size_t i = 0; i < count; ++i) target.SetValue(names[i], ReadString(section, names[i]));
}
