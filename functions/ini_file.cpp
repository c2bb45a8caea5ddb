#include "functions/ini_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "functions/request_limits.h"
#include "functions/tuning.h"

namespace {

// Appends each zero-terminated name in buffer to target; the first empty
// name ends the list, and nothing behind it is taken.
void appendNames(const std::vector<char>& buffer, TStringList& target) {
  std::size_t count = 0;
  std::size_t bytes = 0;
  for (const char* name = buffer.data(); *name != '\0'; ++count) {
    const std::size_t length = std::strlen(name);
    bytes += length;
    name += length + 1;
  }
  target.Reserve(target.Count() + count, bytes);
  for (const char* name = buffer.data(); *name != '\0';) {
    const std::size_t length = std::strlen(name);
    target.Add(std::string_view(name, length));
    name += length + 1;
  }
}

// The service cuts what does not fit and answers size - 2 for a list read
// from a file and for a quoted value (whose closing quote fell outside), but
// size - 1 for a plain value and for a list it reads from the registry (the
// sections of win.ini and system.ini that Windows keeps there). An answer
// that close to the size is therefore asked again with a larger buffer.
bool fits(DWORD answer, DWORD size) { return answer + 2 < size; }

}  // namespace

bool TIniFile::mayAsk(const std::string* section, const std::string* key) {
  if (FFileName == TFileName::Unchecked) {
    FFileName = inisections::ServiceTakesFileName(FSource->FileName(),
                                                  inisections::ProfileSource::WindowsFolderChars())
                    ? TFileName::Askable
                    : TFileName::Refused;
  }
  return FFileName == TFileName::Askable &&
         (section == nullptr || inisections::ServiceTakesName(*section)) &&
         (key == nullptr || inisections::ServiceTakesName(*key));
}

void TIniFile::readNameList(const std::string* section, TStringList& target) {
  target.Clear();
  if (!mayAsk(section, nullptr)) return;
  std::vector<char> buffer(inisections::kNameListBufferBytes);
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD answer =
        FSource->Read(section ? section->c_str() : nullptr, nullptr, nullptr, buffer.data(), size);
    if (answer == 0) return;
    if (fits(answer, size)) break;
    buffer.assign(buffer.size() * 2, '\0');
  }
  appendNames(buffer, target);
}

void TIniFile::ReadSections(TStringList& target) {
  struct AddEach final : inisections::profile::NameVisitor {
    explicit AddEach(TStringList& into) : list(into) {}
    // The names are views of the source's text, which lasts as long as this
    // object: the list keeps them as they are.
    void Expect(std::size_t count, std::size_t) override { list.Reserve(count); }
    void Visit(std::string_view name) override { list.Add(name, TStringList::TBytes::Lasting); }
    TStringList& list;
  } addEach(target);
  target.Clear();
  if (!mayAsk(nullptr, nullptr)) return;
  if (FSource->ReadSectionNames(addEach)) return;
  readNameList(nullptr, target);
}

void TIniFile::ReadSection(const std::string& section, TStringList& target) {
  readNameList(&section, target);
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key) {
  if (!mayAsk(&section, &key)) return std::string();
  if (FValueBuffer.empty()) FValueBuffer.resize(inisections::kValueBufferBytes);
  for (;;) {
    const DWORD size = static_cast<DWORD>(FValueBuffer.size());
    const DWORD answer = FSource->Read(section.c_str(), key.c_str(), "", &FValueBuffer[0], size);
    if (fits(answer, size)) return std::string(FValueBuffer.data(), answer);
    FValueBuffer.resize(FValueBuffer.size() * 2);
  }
}

void TIniFile::ReadSectionValues(const std::string& section, TStringList& target) {
  // Every pair goes to the list's one setter. What the reader knows of a
  // name becomes a hint of where its line stands: a first name's line is
  // the next one, a repeat's is the line its first name added: the
  // number-th first name's, after the lines the list held before and but
  // for the first names before it that had no value and so added none. The
  // list's comparison decides whether the name there is equal; a hint that
  // is off (the comparison and the reader's ASCII case disagree, or a line
  // was deleted) costs a lookup, not a line.
  struct SetEach final : inisections::profile::PairVisitor {
    explicit SetEach(TStringList& into) : list(into), before(into.Count()) {}
    // No room for bytes up front: a line that the source's text holds as
    // it is listed stays a view of that text, which lasts as long as this
    // object, and only the others are copied.
    void Expect(std::size_t count, std::size_t) override { list.Reserve(list.Count() + count); }
    // The source already answers a listed name too long to look up with an
    // empty value, as a value request would.
    void Visit(std::string_view name, std::string_view value, bool firstOfName) override {
      if (firstOfName) {
        setFirst(name, value, std::nullopt);
      } else {
        list.SetValue(name, value, TStringList::TBytes::Lasting);
      }
    }
    void VisitFirst(std::string_view name, std::string_view value,
                    std::uint32_t foldedHash) override {
      setFirst(name, value, foldedHash);
    }
    void VisitRepeat(std::string_view name, std::string_view value, std::size_t number) override {
      const auto skipped = static_cast<std::size_t>(
          std::lower_bound(lineless.begin(), lineless.end(), number) - lineless.begin());
      // A number past the first names gives a hint past the end: a lookup.
      const bool hasLine = !(skipped < lineless.size() && lineless[skipped] == number);
      list.SetValue(name, value, TStringList::TBytes::Lasting,
                    hasLine ? before + number - skipped : end());
    }
    void setFirst(std::string_view name, std::string_view value,
                  std::optional<std::uint32_t> foldedHash) {
      list.SetValue(name, value, TStringList::TBytes::Lasting, end(), foldedHash);
      if (value.empty()) lineless.push_back(firsts);
      ++firsts;
    }
    // Where the next first name's line goes.
    std::size_t end() const { return before + firsts - lineless.size(); }
    TStringList& list;
    const std::size_t before;
    std::size_t firsts = 0;
    std::vector<std::size_t> lineless;  // numbers of the first names without a value
  } setEach(target);
  if (!mayAsk(&section, nullptr)) return;
  if (FSource->ReadSectionPairs(section, setEach)) return;
  TStringList names;
  ReadSection(section, names);
  const std::size_t count = names.Count();
  target.Reserve(target.Count() + count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string name(names[i]);
    target.SetValue(name, ReadString(section, name));
  }
}
