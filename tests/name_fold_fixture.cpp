// Asks the service how it compares 8-bit names, so that the portable build
// can be held to the same rules. Win32 only; under Wine it asks Wine's
// kernel32.
//
// usage: name_fold_fixture check CODEPAGE FIXTURE
//        name_fold_fixture write CODEPAGE FIXTURE
//
// Run under the Linux locale whose Windows locale has the ANSI code page
// CODEPAGE (Wine takes both from LC_ALL). Both derive the table of FIXTURE
// from CompareStringA and LCMapStringA (the
// calls the library makes, with LOCALE_USER_DEFAULT and NORM_IGNORECASE) and
// check that the table's rule gives the service's answers on every one- and
// two-byte name, on three-byte names and on random names. check fails when
// the committed table differs from the service; write writes it anew.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/fixture_driver.h"
#include "tests/support/name_folds.h"
#include "tests/support/test_files.h"

namespace {

constexpr std::size_t kMaxReports = 20;

std::string ServiceKey(const std::string& name) {
  const DWORD flags = LCMAP_SORTKEY | NORM_IGNORECASE;
  const int length = static_cast<int>(name.size());
  const int needed = LCMapStringA(LOCALE_USER_DEFAULT, flags, name.data(), length, nullptr, 0);
  std::string key(needed > 0 ? static_cast<std::size_t>(needed) : 0, '\0');
  if (needed <= 0 ||
      LCMapStringA(LOCALE_USER_DEFAULT, flags, name.data(), length, &key[0], needed) != needed)
    return "no key";
  return key;
}

bool ServiceEqual(const std::string& a, const std::string& b) {
  return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                        b.data(), static_cast<int>(b.size())) == CSTR_EQUAL;
}

// Each byte's row is spelled in bytes that are rows of their own: "" for a
// byte the service ignores, the rows of the two bytes of the lowest
// two-byte name it equals (a ligature: Æ is AE), else the lowest byte it
// equals. LCMapStringA takes no empty name, so the empty name is asked of
// CompareStringA alone.
FoldTable DeriveTable() {
  std::array<bool, 256> ignored{};
  std::map<std::string, int> lowestByte;
  std::vector<std::string> byteKeys(256);
  for (int c = 1; c < 256; ++c) {
    const std::string byte(1, static_cast<char>(c));
    ignored[c] = ServiceEqual(byte, "");
    byteKeys[c] = ServiceKey(byte);
    lowestByte.emplace(byteKeys[c], c);
  }
  std::map<std::string, std::string> lowestPair;
  for (int a = 1; a < 256; ++a) {
    for (int b = 1; b < 256; ++b) {
      if (ignored[a] || ignored[b]) continue;
      const std::string pair{static_cast<char>(a), static_cast<char>(b)};
      lowestPair.emplace(ServiceKey(pair), pair);
    }
  }
  FoldTable table;
  const auto own = [&](unsigned char c) {
    return std::string(1, static_cast<char>(lowestByte[byteKeys[c]]));
  };
  for (int c = 1; c < 256; ++c) {
    const auto pair = lowestPair.find(byteKeys[c]);
    if (ignored[c])
      table[c].clear();
    else if (pair != lowestPair.end())
      table[c] = own(pair->second[0]) + own(pair->second[1]);
    else
      table[c] = own(c);
  }
  return table;
}

// What each row that is more than a change of case shows, as observed. The
// case pairs, the sharp s, the soft hyphen and the look-alikes ordinal a and
// superscript two were measured on Windows as well; the other rows are
// Wine's answers.
std::array<const char*, 256> RowNotes() {
  std::array<const char*, 256> notes{};
  notes[0x88] = "modifier circumflex equals ^ (seen under Wine)";
  notes[0x8C] = notes[0x9C] = "ligature oe equals OE (seen under Wine; a case pair on Windows too)";
  notes[0xAA] = "ordinal a is not a (Windows too)";
  notes[0xAD] = "soft hyphen is ignored (Windows too)";
  notes[0xB2] = "superscript two is not 2 (Windows too)";
  notes[0xC6] = notes[0xE6] = "ligature ae equals AE (seen under Wine)";
  notes[0xDE] = notes[0xFE] = "thorn equals TH (seen under Wine)";
  notes[0xDF] = "sharp s equals SS (Windows too)";
  return notes;
}

bool Report(const char* what, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) std::printf("%s: %s\n", what, line.c_str());
  return lines.empty();
}

// The rows other code pages' tables note: what is more than a change of
// case, as Wine answers.
std::array<const char*, 256> ObservedNotes(const FoldTable& table) {
  std::array<const char*, 256> notes{};
  for (int c = 1; c < 256; ++c) {
    if (table[c].empty())
      notes[c] = "ignored (seen under Wine)";
    else if (table[c].size() > 1)
      notes[c] = "equals two letters (seen under Wine)";
  }
  return notes;
}

}  // namespace

int main(int argc, char** argv) {
  return RunFixture(argc, argv, "name_fold_fixture", 1, 1, [](const FixtureCommand& command) {
    const FoldTable service = DeriveTable();
    const std::string text =
        FormatFoldTable(service, command.codePage == 1252 ? RowNotes() : ObservedNotes(service),
                        command.codePage, UserLocaleName());
    bool ok =
        KeepFixtureFile(command, command.paths[0], text, [&service](const std::string& bytes) {
          FoldTable committed;
          std::string error;
          if (!ParseFoldTable(bytes, committed, error)) return std::vector<std::string>{error};
          std::vector<std::string> lines;
          for (int c = 1; c < 256; ++c) {
            if (committed[c] == service[c]) continue;
            char row[8];
            std::snprintf(row, sizeof row, "%02X", static_cast<unsigned>(c));
            lines.push_back(std::string("row ") + row + ": committed " + HexName(committed[c]) +
                            ", service " + HexName(service[c]));
          }
          return lines;
        });
    const std::vector<std::string> names = NamesToCompare(ExpandingBytes(service));
    const auto folded = [&service](const std::string& name) { return FoldedName(service, name); };
    ok &= Report("table rule", GroupingDifferences(names, folded, ServiceKey, kMaxReports));
    ok &= Report("CompareStringA",
                 ComparisonDifferences(names, ServiceKey, ServiceEqual, kMaxReports));
    std::printf("%zu names compared: %s\n", names.size(), ok ? "the table holds" : "FAILED");
    return ok;
  });
}
