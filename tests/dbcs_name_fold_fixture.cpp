// Asks the service how it compares names in a double-byte code page, so
// that the portable build can be held to the same rules. Win32 only; under
// Wine it asks Wine's kernel32.
//
// usage: dbcs_name_fold_fixture check CODEPAGE TABLE [MARKS]
//        dbcs_name_fold_fixture write CODEPAGE TABLE [MARKS]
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
//
// With MARKS (platform/cp<N>_context_marks.txt) the same for the marks that
// the table leaves out, whose weight depends on the characters before them
// (tests/support/context_marks.h): their record is derived, written or
// checked, and its rule held to the service on random names of marks and
// the characters they follow.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/context_marks.h"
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

// The levels of a sort key are separated by 01; the second is the diacritic
// weights, one byte for each character that has one (trailing 02s left out).
std::string DiacriticLevel(const std::string& key) {
  const std::size_t first = key.find('\x01');
  if (first == std::string::npos) return "";
  const std::size_t second = key.find('\x01', first + 1);
  return key.substr(first + 1,
                    second == std::string::npos ? std::string::npos : second - first - 1);
}

std::string WithoutDiacritics(const std::string& key) {
  const std::string level = DiacriticLevel(key);
  const std::size_t first = key.find('\x01');
  if (first == std::string::npos) return key;
  return key.substr(0, first + 1) + key.substr(first + 1 + level.size());
}

std::string Bytes(const Characters& chars, unsigned unit) { return chars.bytesOf.at(unit); }

// The record of the marks, from the service's keys of names of two
// characters: a mark and what stands before or after it.
ContextMarks DeriveContextMarks(const Characters& chars, const UnitFolds& folds,
                                const std::vector<unsigned>& repeats,
                                const std::vector<unsigned>& accents) {
  ContextMarks marks;
  const auto isMark = [&](unsigned unit) {
    return std::find(repeats.begin(), repeats.end(), unit) != repeats.end() ||
           std::find(accents.begin(), accents.end(), unit) != accents.end();
  };
  const auto foldSize = [&folds](unsigned unit) {
    const auto row = folds.find(unit);
    return row == folds.end() ? 1 : row->second.size();
  };
  for (unsigned unit : accents) {
    const std::string level = DiacriticLevel(ServiceKey(Bytes(chars, unit)));
    marks.accents[unit] = level.empty() ? 2 : static_cast<unsigned char>(level[0]);
  }
  // After a kana a repeat mark weighs the kana's weight, its own kind and
  // diacritic weight (the kana's, 02, comes first).
  std::string kana;
  for (unsigned unit : {0x30A2u, 0x3042u})
    if (kana.empty() && chars.bytesOf.count(unit) != 0) kana = Bytes(chars, unit);
  std::map<std::string, unsigned> kindOfKey;
  for (unsigned unit : repeats) {
    const std::string key =
        kana.empty() ? Bytes(chars, unit) : ServiceKey(kana + Bytes(chars, unit));
    const std::string level = DiacriticLevel(key);
    const unsigned kind = kindOfKey.emplace(WithoutDiacritics(key), unit).first->second;
    marks.repeats[unit] = {kind, level.size() == 2 ? static_cast<unsigned char>(level[1]) : 2u};
  }
  // Characters by their first level, for a copy that differs from them.
  std::map<std::string, std::vector<unsigned>> unitsOfPrimary;
  for (const auto& [unit, bytes] : chars.bytesOf)
    if (!isMark(unit) && foldSize(unit) == 1)
      unitsOfPrimary[Primary(ServiceKey(bytes))].push_back(unit);
  for (const auto& [unit, bytes] : chars.bytesOf) {
    if (repeats.empty() || isMark(unit) || foldSize(unit) == 0) continue;
    const std::string key = ServiceKey(bytes + Bytes(chars, repeats[0]));
    if (key == ServiceKey(bytes + bytes)) continue;
    std::string alone = ServiceKey(bytes);
    alone.insert(std::min(alone.find('\x01'), alone.size()), "\xFF\xFF");
    if (key == alone) {
      marks.after[unit] = {ContextMarks::After::kLone, 0};
      continue;
    }
    unsigned as = 0;
    for (unsigned other : unitsOfPrimary[Primary(ServiceKey(bytes))]) {
      if (ServiceKey(bytes + Bytes(chars, other)) == key) {
        as = other;
        break;
      }
    }
    if (as != 0) {
      marks.after[unit] = {ContextMarks::After::kAs, as};
      continue;
    }
    bool sameForAll = true;
    for (unsigned mark : repeats) sameForAll &= ServiceKey(bytes + Bytes(chars, mark)) == key;
    marks.after[unit] = {sameForAll ? ContextMarks::After::kOwn : ContextMarks::After::kKana, 0};
  }
  if (accents.empty()) return marks;
  // What an accent adds to: each character's diacritic weight and the
  // lowest character of the same weights but that, and whether an accent
  // after it is one before it.
  std::map<std::string, unsigned> lowestWithout;
  for (const auto& [unit, bytes] : chars.bytesOf)
    if (!isMark(unit) && foldSize(unit) == 1)
      lowestWithout.emplace(WithoutDiacritics(ServiceKey(bytes)), unit);
  const std::string accent = Bytes(chars, accents[0]);
  for (const auto& [unit, bytes] : chars.bytesOf) {
    if (isMark(unit) || foldSize(unit) != 1) continue;
    const std::string key = ServiceKey(bytes);
    const std::string level = DiacriticLevel(key);
    // Listed where the lowest character of these weights but the
    // diacritic one is another than the table's, or the weight is not 02.
    const unsigned base = lowestWithout.at(WithoutDiacritics(key));
    const auto row = folds.find(unit);
    const unsigned folded = row == folds.end() ? unit : row->second[0];
    const unsigned diacritic = level.empty() ? 2 : static_cast<unsigned char>(level[0]);
    if (level.size() <= 1 && (base != folded || diacritic != 2))
      marks.diacritics[unit] = {base, diacritic};
    if (ServiceKey(bytes + accent) == ServiceKey(accent + bytes)) marks.bare.insert(unit);
  }
  return marks;
}

// The record's rows for the characters of the code page only (a range of a
// committed record may span units the code page lacks).
ContextMarks OfCodePage(ContextMarks marks, const Characters& chars) {
  for (auto it = marks.after.begin(); it != marks.after.end();)
    it = chars.bytesOf.count(it->first) == 0 ? marks.after.erase(it) : std::next(it);
  for (auto it = marks.bare.begin(); it != marks.bare.end();)
    it = chars.bytesOf.count(*it) == 0 ? marks.bare.erase(it) : std::next(it);
  return marks;
}

// The same record with the runs of bare characters joined over the units
// the code page lacks, so that it lists ranges, not each character.
ContextMarks Bridged(ContextMarks marks, const Characters& chars) {
  std::set<unsigned> bare = marks.bare;
  for (auto it = marks.bare.begin(); it != marks.bare.end(); ++it) {
    const auto next = std::next(it);
    if (next == marks.bare.end()) break;
    bool absent = true;
    for (unsigned u = *it + 1; u < *next && absent; ++u) absent = chars.bytesOf.count(u) == 0;
    for (unsigned u = *it + 1; absent && u < *next; ++u) bare.insert(u);
  }
  marks.bare = bare;
  return marks;
}

std::vector<unsigned> UnitsOf(const std::string& name) {
  std::wstring units(name.size() + 1, L'\0');
  const int n = MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()),
                                    &units[0], static_cast<int>(units.size()));
  std::vector<unsigned> out;
  for (int i = 0; i < n; ++i)
    out.push_back(static_cast<unsigned>(units[static_cast<std::size_t>(i)]));
  return out;
}

// Random names of marks among the characters the record lists, kana,
// letters, digits, symbols and characters the service ignores, two to six
// characters long, and every mark after every listed character.
std::vector<std::string> NamesWithMarks(const Characters& chars, const UnitFolds& folds,
                                        const ContextMarks& marks) {
  std::vector<std::string> marksBytes, others;
  for (const auto& [unit, adds] : marks.accents) marksBytes.push_back(Bytes(chars, unit));
  for (const auto& [unit, r] : marks.repeats) marksBytes.push_back(Bytes(chars, unit));
  std::set<unsigned> chosen;
  for (const auto& [unit, f] : marks.after) chosen.insert(unit);
  for (const auto& [unit, d] : marks.diacritics) chosen.insert(unit);
  for (const auto& [unit, row] : folds) {
    if (!row.empty() && row.size() < 2 && unit >= 0x80) continue;
    chosen.insert(unit);
  }
  for (unsigned unit :
       {0x41u, 0x61u, 0x31u, 0x2Du, 0x27u, 0x5Fu, 0x4E00u, 0x4E2Du, 0x65E5u, 0x3105u})
    chosen.insert(unit);
  std::vector<std::string> bare;
  for (unsigned unit : marks.bare) bare.push_back(Bytes(chars, unit));
  for (unsigned unit : chosen)
    if (chars.bytesOf.count(unit) != 0 && marks.accents.count(unit) == 0 &&
        marks.repeats.count(unit) == 0)
      others.push_back(Bytes(chars, unit));
  std::vector<std::string> names;
  if (marksBytes.empty()) return names;
  for (const std::string& other : others)
    for (const std::string& mark : marksBytes) names.push_back(other + mark);
  std::mt19937 random(20261224);
  for (int i = 0; i < 30000; ++i) {
    const int length = 2 + static_cast<int>(random() % 5);
    std::string name;
    for (int k = 0; k < length; ++k) {
      const unsigned pick = random() % 8;
      if (pick < 3)
        name += marksBytes[random() % marksBytes.size()];
      else if (pick == 3 && !bare.empty())
        name += bare[random() % bare.size()];
      else
        name += others[random() % others.size()];
    }
    names.push_back(name);
  }
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  // The record of the marks, when asked for, comes after the table.
  return RunFixture(argc, argv, "dbcs_name_fold_fixture", 1, 2, [](const FixtureCommand& command) {
    const Characters chars = AskCharacters();
    std::vector<unsigned> marks;
    AddContextMarks(chars, marks);
    const std::vector<unsigned> repeats = marks;
    const UnitFolds service = DeriveFolds(chars, marks);
    const std::vector<unsigned> accents(marks.begin() + static_cast<std::ptrdiff_t>(repeats.size()),
                                        marks.end());
    const std::string text = FormatFolds(service, command.codePage, UserLocaleName());
    bool ok =
        KeepFixtureFile(command, command.paths[0], text, [&service](const std::string& bytes) {
          UnitFolds committed;
          if (!ParseFolds(bytes, committed)) return std::vector<std::string>{"a line is not a row"};
          if (committed == service) return std::vector<std::string>{};
          return std::vector<std::string>{"differs from the service; write it anew and compare"};
        });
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
    if (command.paths.size() < 2) return ok;

    const ContextMarks context = DeriveContextMarks(chars, service, repeats, accents);
    const std::string contextText =
        FormatContextMarks(Bridged(context, chars), command.codePage, UserLocaleName());
    ok &= KeepFixtureFile(command, command.paths[1], contextText, [&](const std::string& bytes) {
      ContextMarks committed;
      std::string error;
      if (!ParseContextMarks(bytes, committed, error)) return std::vector<std::string>{error};
      if (OfCodePage(committed, chars) == context) return std::vector<std::string>{};
      return std::vector<std::string>{"differs from the service; write it anew and compare"};
    });
    std::printf(
        "%zu accents, %zu repeat marks, %zu characters they follow, %zu diacritic rows, "
        "%zu bare characters\n",
        context.accents.size(), context.repeats.size(), context.after.size(),
        context.diacritics.size(), context.bare.size());
    const std::vector<std::string> withMarks = NamesWithMarks(chars, service, context);
    const auto contextKey = [&](const std::string& name) {
      return ContextKey(service, context, UnitsOf(name));
    };
    const std::vector<std::string> markLines =
        GroupingDifferences(withMarks, contextKey, ServiceKey, kMaxReports);
    for (const std::string& line : markLines) std::printf("marks rule: %s\n", line.c_str());
    ok &= markLines.empty();
    std::printf("%zu names with marks compared: %s\n", withMarks.size(),
                markLines.empty() ? "the record holds" : "FAILED");
    return ok;
  });
}
