// Asks the service how it compares names in a double-byte code page, so
// that the portable build can be held to the same rules. Win32 only; under
// Wine it asks Wine's kernel32.
//
// usage: dbcs_name_fold_fixture check CODEPAGE TABLE
//        dbcs_name_fold_fixture write CODEPAGE TABLE
//
// Run under the Linux locale whose Windows locale has the ANSI code page
// CODEPAGE (Wine takes both from LC_ALL). The service reads a name's bytes
// as UTF-16 (MultiByteToWideChar, CP_ACP) before it compares, so the table
// is one of UTF-16 units: every unit a character of the code page reads as
// is compared as the lowest unit whose one-character name has the same sort
// key (LCMapStringA, LOCALE_USER_DEFAULT and NORM_IGNORECASE, the calls the
// library makes), as two units when its key is that of a two-character name
// (the square "mm" is "mm"), or not at all when the service ignores it.
// Both modes check the table's rule against the service's keys on random
// names of the code page's characters; check also fails when TABLE differs
// from what the service answers now.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/fixture_command.h"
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

bool ServiceIgnores(const std::string& name) {
  return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, name.data(),
                        static_cast<int>(name.size()), "", 0) == CSTR_EQUAL;
}

// The characters of the code page: the first bytes that read as each unit.
struct Characters {
  bool lead[256] = {};
  std::map<unsigned, std::string> bytesOf;  // unit -> bytes
};

Characters AskCharacters() {
  Characters chars;
  CPINFO info = {};
  GetCPInfo(CP_ACP, &info);
  for (int r = 0; r + 1 < MAX_LEADBYTES && info.LeadByte[r] != 0; r += 2)
    for (int b = info.LeadByte[r]; b <= info.LeadByte[r + 1]; ++b) chars.lead[b] = true;
  const auto take = [&chars](const std::string& bytes) {
    wchar_t units[4] = {};
    const int n =
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), units, 4);
    if (n == 1) chars.bytesOf.emplace(static_cast<unsigned>(units[0]), bytes);
  };
  for (int b = 1; b < 256; ++b)
    if (!chars.lead[b]) take(std::string(1, static_cast<char>(b)));
  for (int l = 1; l < 256; ++l) {
    if (!chars.lead[l]) continue;
    for (int t = 1; t < 256; ++t) take(std::string{static_cast<char>(l), static_cast<char>(t)});
  }
  return chars;
}

// unit -> the units it is compared as; units compared as themselves are
// left out.
using UnitFolds = std::map<unsigned, std::vector<unsigned>>;

// The bytes of the sort key's first level: every byte before the first 01.
std::string Primary(const std::string& key) { return key.substr(0, key.find('\x01')); }

// The units that stand for the character before them again after some
// letters (the Japanese iteration and prolonged sound marks, as Wine reads
// them): after one of the letters below, the name sorts as that letter
// twice. No table of units can say that either; they count as marks.
void AddContextMarks(const Characters& chars, std::vector<unsigned>& marks) {
  std::vector<std::string> letters;
  for (unsigned unit : {0x41u, 0x7Au, 0x30A2u, 0x3042u, 0x30ABu, 0xFF71u, 0x4E9Cu, 0xFF21u}) {
    const auto c = chars.bytesOf.find(unit);
    if (c != chars.bytesOf.end()) letters.push_back(c->second);
  }
  for (const auto& [unit, bytes] : chars.bytesOf) {
    if (unit < 0x80) continue;
    for (const std::string& letter : letters) {
      if (ServiceKey(letter) == ServiceKey(bytes)) continue;
      if (ServiceKey(letter + bytes) == ServiceKey(letter + letter)) {
        marks.push_back(unit);
        break;
      }
    }
  }
}

UnitFolds DeriveFolds(const Characters& chars, std::vector<unsigned>& marks) {
  std::map<std::string, unsigned> lowestOfKey;
  std::map<unsigned, std::string> keyOf;
  std::map<std::string, std::vector<unsigned>> unitsOfPrimary;
  std::vector<unsigned> ignored;
  for (const auto& [unit, bytes] : chars.bytesOf) {
    if (ServiceIgnores(bytes)) {
      ignored.push_back(unit);
      continue;
    }
    const std::string key = ServiceKey(bytes);
    keyOf[unit] = key;
    lowestOfKey.emplace(key, unit);
    const std::string primary = Primary(key);
    // A character of no first-level weight that the service does not
    // ignore adds its accent to the letter before it: no table of units
    // can say that, and the random names leave such characters out.
    if (primary.empty() && key.find('\xFF') == std::string::npos &&
        std::find(marks.begin(), marks.end(), unit) == marks.end())
      marks.push_back(unit);
    auto& list = unitsOfPrimary[primary];
    if (list.size() < 4) list.push_back(unit);
  }
  // The lowest two-character name of the same key as each key: a split of
  // its first level into two characters' weights. Shorter keys come first,
  // so that a part that is itself two letters (the "m" and cubed of the
  // square "cm" cubed) is already known.
  std::vector<std::pair<std::string, unsigned>> keys(lowestOfKey.begin(), lowestOfKey.end());
  std::stable_sort(keys.begin(), keys.end(), [](const auto& x, const auto& y) {
    return Primary(x.first).size() < Primary(y.first).size();
  });
  std::map<std::string, std::vector<unsigned>> foldOfKey;
  for (const auto& [key, lowest] : keys) {
    const std::string primary = Primary(key);
    std::vector<unsigned> best;
    for (std::size_t k = 1; k < primary.size() && best.empty(); ++k) {
      const auto first = unitsOfPrimary.find(primary.substr(0, k));
      const auto second = unitsOfPrimary.find(primary.substr(k));
      if (first == unitsOfPrimary.end() || second == unitsOfPrimary.end()) continue;
      for (unsigned a : first->second) {
        for (unsigned b : second->second) {
          if (ServiceKey(chars.bytesOf.at(a) + chars.bytesOf.at(b)) == key &&
              (best.empty() || std::vector<unsigned>{a, b} < best))
            best = {a, b};
        }
      }
    }
    std::vector<unsigned> fold;
    for (unsigned part : best) {
      const auto known = foldOfKey.find(keyOf.at(part));
      if (known == foldOfKey.end()) {
        fold.push_back(lowestOfKey.at(keyOf.at(part)));
      } else {
        fold.insert(fold.end(), known->second.begin(), known->second.end());
      }
    }
    if (best.empty()) fold = {lowest};
    foldOfKey[key] = fold;
  }
  UnitFolds folds;
  for (unsigned unit : ignored) folds[unit] = {};
  for (const auto& [unit, key] : keyOf) {
    const std::vector<unsigned>& fold = foldOfKey.at(key);
    if (fold != std::vector<unsigned>{unit}) folds[unit] = fold;
  }
  return folds;
}

std::string Hex4(unsigned unit) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", unit);
  return text;
}

std::string FormatFolds(const UnitFolds& folds, UINT codePage, const std::string& locale) {
  std::string text =
      "# How CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, ...) compares\n"
      "# names in code page " +
      std::to_string(codePage) + ", as the service answers under Wine\n" + "# (user locale " +
      locale +
      "). It reads a name as UTF-16 first (MultiByteToWideChar,\n"
      "# CP_ACP); each row is a UTF-16 unit and the units it is compared as, \"-\"\n"
      "# for none. A unit not listed is compared as itself.\n"
      "# Written and checked by the Win32 test program dbcs_name_fold_fixture\n"
      "# (tests/dbcs_name_fold_fixture.cpp); the portable build folds by it.\n";
  for (const auto& [unit, fold] : folds) {
    text += Hex4(unit);
    if (fold.empty()) text += " -";
    for (unsigned part : fold) text += " " + Hex4(part);
    text += "\n";
  }
  return text;
}

bool ParseFolds(const std::string& text, UnitFolds& folds) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.empty() || line[0] == '#') continue;
    unsigned unit = 0, a = 0;
    char dash = 0;
    int used = 0;
    if (std::sscanf(line.c_str(), "%4X%n", &unit, &used) == 1 && line.size() > 5 &&
        line[5] != '-') {
      std::vector<unsigned> fold;
      const char* p = line.c_str() + used;
      int more = 0;
      while (std::sscanf(p, " %4X%n", &a, &more) == 1) {
        fold.push_back(a);
        p += more;
      }
      if (*p != '\0' || fold.empty()) return false;
      folds[unit] = fold;
    } else if (std::sscanf(line.c_str(), "%4X %c", &unit, &dash) == 2 && dash == '-')
      folds[unit] = {};
    else
      return false;
  }
  return true;
}

// The table's rule: a name's units, each replaced by its row.
std::string FoldedUnits(const UnitFolds& folds, const std::string& name) {
  std::wstring units(name.size() + 1, L'\0');
  const int n = MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()),
                                    &units[0], static_cast<int>(units.size()));
  std::string key;
  for (int i = 0; i < n; ++i) {
    const unsigned unit = static_cast<unsigned>(units[static_cast<std::size_t>(i)]);
    const auto row = folds.find(unit);
    if (row == folds.end()) {
      key += Hex4(unit);
      continue;
    }
    for (unsigned part : row->second) key += Hex4(part);
  }
  return key;
}

// Random names: short ones over the characters the table says something
// about and their neighbours (so that equal names meet), long ones over all
// characters, ASCII letters among them; marks left out.
std::vector<std::string> RandomNames(const Characters& chars, const UnitFolds& folds,
                                     const std::vector<unsigned>& marks) {
  std::vector<std::string> nearby, all;
  const auto isMark = [&marks](unsigned unit) {
    return std::find(marks.begin(), marks.end(), unit) != marks.end();
  };
  for (const auto& [unit, bytes] : chars.bytesOf) {
    if (isMark(unit)) continue;
    all.push_back(bytes);
    const bool listed = folds.count(unit) != 0;
    if (listed || (unit >= 'A' && unit <= 'z')) nearby.push_back(bytes);
    if (listed) {
      for (unsigned part : folds.at(unit)) {
        const auto other = chars.bytesOf.find(part);
        if (other != chars.bytesOf.end() && !isMark(part)) nearby.push_back(other->second);
      }
    }
  }
  std::mt19937 random(20261224);
  std::vector<std::string> names;
  for (const std::string& c : nearby) names.push_back(c);
  for (int i = 0; i < 20000; ++i) {
    const bool longName = i % 4 == 0;
    const std::vector<std::string>& from = longName || nearby.empty() ? all : nearby;
    const int length = 1 + static_cast<int>(random() % (longName ? 12 : 4));
    std::string name;
    for (int k = 0; k < length; ++k) name += from[random() % from.size()];
    names.push_back(name);
  }
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  FixtureCommand command;
  if (const int status = ReadFixtureCommand(argc, argv, "dbcs_name_fold_fixture", command))
    return status;
  const bool write = command.write;
  const UINT codePage = command.codePage;
  const std::string& path = command.path;
  const Characters chars = AskCharacters();
  std::vector<unsigned> marks;
  AddContextMarks(chars, marks);
  const UnitFolds service = DeriveFolds(chars, marks);
  const std::string text = FormatFolds(service, codePage, UserLocaleName());
  bool ok = true;
  if (write) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr || std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
      std::printf("cannot write %s\n", path.c_str());
      return 1;
    }
    std::fclose(out);
  } else {
    UnitFolds committed;
    if (!ParseFolds(ReadFileBytes(path), committed)) {
      std::printf("%s: a line is not a row\n", path.c_str());
      return 1;
    }
    if (committed != service) {
      std::printf("%s differs from the service; write it anew and compare\n", path.c_str());
      ok = false;
    }
  }
  std::printf("%zu units, %zu rows, %zu marks left out of the names:", chars.bytesOf.size(),
              service.size(), marks.size());
  for (unsigned unit : marks) std::printf(" %04X", unit);
  std::printf("\n");
  const std::vector<std::string> names = RandomNames(chars, service, marks);
  const auto folded = [&service](const std::string& name) { return FoldedUnits(service, name); };
  const std::vector<std::string> lines =
      GroupingDifferences(names, folded, ServiceKey, kMaxReports);
  for (const std::string& line : lines) std::printf("table rule: %s\n", line.c_str());
  ok &= lines.empty();
  std::printf("%zu names compared: %s\n", names.size(), ok ? "the table holds" : "FAILED");
  return ok ? 0 : 1;
}
