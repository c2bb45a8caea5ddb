// Asks the service how it compares 8-bit names in the code pages where it
// adds up the accents of a letter and the marks after it (874, 1255, 1256
// and 1258), so that the portable build can be held to the same rules.
// Win32 only; under Wine it asks Wine's kernel32.
//
// usage: name_weight_fixture check CODEPAGE TABLE
//        name_weight_fixture write CODEPAGE TABLE
//
// Run under the Linux locale whose Windows locale has the ANSI code page
// CODEPAGE (Wine takes both from LC_ALL). The service's sort key
// (LCMapStringA, LOCALE_USER_DEFAULT and NORM_IGNORECASE, the calls the
// library makes) has levels, parted by a byte 1: letters, accents, case,
// and two more. A mark has no letter; its accent is added to the last
// accent before it. Both modes derive the table from those keys: each
// byte's spelling from its key with accents set aside (NORM_IGNORENONSPACE
// as well), its accents from the keys of names that set it between a
// letter and a known accent, the pairs the locale weighs as one letter
// from pairs whose key differs from the same two bytes with a hyphen between
// them, and likewise the triples that begin or end with such a pair. Both
// check the table's rule against the service on every one- and two-byte
// name, on three-byte names near the bytes that are more than a letter, on
// runs of marks, on runs of the letters of a table with triples and on
// random names; check also fails when TABLE differs from what the service
// answers now.
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/fixture_driver.h"
#include "tests/support/name_folds.h"
#include "tests/support/name_weights.h"
#include "tests/support/test_files.h"

namespace {

constexpr std::size_t kMaxReports = 20;
constexpr DWORD kIgnoreAccents = NORM_IGNORECASE | NORM_IGNORENONSPACE;

std::string ServiceKeyWith(DWORD flags, const std::string& name) {
  flags |= LCMAP_SORTKEY;
  const int length = static_cast<int>(name.size());
  const int needed = LCMapStringA(LOCALE_USER_DEFAULT, flags, name.data(), length, nullptr, 0);
  std::string key(needed > 0 ? static_cast<std::size_t>(needed) : 0, '\0');
  if (needed <= 0 ||
      LCMapStringA(LOCALE_USER_DEFAULT, flags, name.data(), length, &key[0], needed) != needed)
    return "no key";
  return key;
}

std::string ServiceKey(const std::string& name) { return ServiceKeyWith(NORM_IGNORECASE, name); }

bool ServiceEqualWith(DWORD flags, const std::string& a, const std::string& b) {
  return CompareStringA(LOCALE_USER_DEFAULT, flags, a.data(), static_cast<int>(a.size()), b.data(),
                        static_cast<int>(b.size())) == CSTR_EQUAL;
}

bool ServiceEqual(const std::string& a, const std::string& b) {
  return ServiceEqualWith(NORM_IGNORECASE, a, b);
}

// A key's first four levels (letters, accents, case, and one more), and
// the rest: the signs weighed apart from the letters, with their places.
struct Levels {
  std::string level[4];
  std::string rest;
};

Levels LevelsOf(const std::string& key) {
  Levels levels;
  std::size_t at = 0;
  for (std::string& level : levels.level) {
    const std::size_t end = key.find('\x01', at);
    if (end == std::string::npos) {
      levels.rest = "malformed " + HexName(key);
      return levels;
    }
    level = key.substr(at, end - at);
    at = end + 1;
  }
  levels.rest = key.substr(at);
  return levels;
}

std::string Accent(const std::string& name) { return LevelsOf(ServiceKey(name)).level[1]; }

// The letters, accents, case and the fourth level, without the signs.
std::string LettersOf(const std::string& name) {
  const Levels levels = LevelsOf(ServiceKey(name));
  return levels.level[0] + '\x01' + levels.level[1] + '\x01' + levels.level[2] + '\x01' +
         levels.level[3];
}

std::vector<std::uint8_t> Weights(const std::string& bytes) {
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

struct Deriving {
  std::string after;    // a letter with an accent above 2, whose accent closes a name
  std::string failure;  // why the table cannot be derived
};

// What the bytes of name add to the accents, read between "a-" and "-"
// after: the letter a's accent 2 and after's accent are never the last, so
// no accent of name is left out, and the hyphens keep both from making a
// pair with it.
Accents AccentsOf(const std::string& name, const Deriving& d, bool& known) {
  const std::string between = Accent("a-" + name + "-" + d.after);
  const std::string leading = Accent(name + "-" + d.after);
  const std::string closing = Accent(d.after);
  Accents accents;
  known = true;
  if (between.size() < 2 || between.back() != closing[0] || leading.back() != closing[0]) {
    known = false;
    return accents;
  }
  const std::size_t added = between.size() - 2;
  if (added == 0 && leading.size() == 2) {
    // Nothing after the letter a, one accent at the start: a mark.
    accents.mark = true;
    accents.weights.push_back(static_cast<std::uint8_t>(leading[0]));
    known = static_cast<std::uint8_t>(between[0]) ==
            static_cast<std::uint8_t>(2 + static_cast<std::uint8_t>(leading[0]));
    return accents;
  }
  known = between[0] == '\x02' && leading.size() == added + 1;
  accents.weights = Weights(between.substr(1, added));
  return accents;
}

WeightTable DeriveTable(Deriving& d) {
  WeightTable table;
  // A letter whose accent is above 2, to close the names that show accents.
  for (int c = 0x80; c < 256 && d.after.empty(); ++c) {
    const std::string byte(1, static_cast<char>(c));
    const Levels levels = LevelsOf(ServiceKey(byte));
    if (!levels.level[0].empty() && levels.level[1].size() == 1 &&
        static_cast<unsigned char>(levels.level[1][0]) > 2 && levels.level[0].size() == 2)
      d.after = byte;
  }
  if (d.after.empty()) {
    d.failure = "no letter with an accent above 2";
    return table;
  }
  std::array<bool, 256> ignored{};
  for (int c = 1; c < 256; ++c) ignored[c] = ServiceEqual(std::string(1, static_cast<char>(c)), "");

  // Pairs the locale weighs as one letter.
  std::vector<std::string> pairs;
  for (int a = 1; a < 256; ++a) {
    for (int b = 1; b < 256; ++b) {
      if (ignored[a] || ignored[b]) continue;
      const std::string pair{static_cast<char>(a), static_cast<char>(b)};
      const std::string apart{static_cast<char>(a), '-', static_cast<char>(b)};
      if (LettersOf(pair) != LettersOf(apart)) pairs.push_back(pair);
    }
  }
  std::map<std::string, bool> isPair;
  for (const std::string& pair : pairs) isPair[pair] = true;
  // Three bytes the locale weighs as one letter (Hungarian "dzs"), looked
  // for where a pair is their first two bytes or their last: those whose
  // letters, accents aside, differ from both with a hyphen after the first
  // byte or after the second. (A hyphen parts a Thai mark from the accent
  // before it, so the accents would tell a pair and a mark from a triple.)
  const auto lettersAlone = [](const std::string& name) {
    return LevelsOf(ServiceKey(name)).level[0];
  };
  std::vector<std::string> triples;
  for (const std::string& pair : pairs) {
    for (int c = 1; c < 256; ++c) {
      if (ignored[c]) continue;
      const char third = static_cast<char>(c);
      for (const std::string& bytes : {pair + third, third + pair}) {
        const std::string letters = lettersAlone(bytes);
        if (letters != lettersAlone(bytes.substr(0, 1) + '-' + bytes.substr(1)) &&
            letters != lettersAlone(bytes.substr(0, 2) + '-' + bytes.substr(2)))
          triples.push_back(bytes);
      }
    }
  }
  std::sort(triples.begin(), triples.end());
  triples.erase(std::unique(triples.begin(), triples.end()), triples.end());

  // Spellings, with accents set aside: the lowest two bytes of the same key
  // (a ligature is the letters it joins), else the lowest byte, as the fold
  // tables have them.
  std::array<bool, 256> bare{};
  std::map<std::string, int> lowestByte;
  std::vector<std::string> byteKeys(256);
  for (int c = 1; c < 256; ++c) {
    const std::string byte(1, static_cast<char>(c));
    bare[c] = ServiceEqualWith(kIgnoreAccents, byte, "");
    byteKeys[c] = ServiceKeyWith(kIgnoreAccents, byte);
    lowestByte.emplace(byteKeys[c], c);
  }
  std::map<std::string, std::string> lowestPair;
  for (int a = 1; a < 256; ++a) {
    for (int b = 1; b < 256; ++b) {
      const std::string pair{static_cast<char>(a), static_cast<char>(b)};
      if (bare[a] || bare[b] || isPair.count(pair) != 0) continue;
      lowestPair.emplace(ServiceKeyWith(kIgnoreAccents, pair), pair);
    }
  }
  const auto own = [&](unsigned char c) {
    return std::string(1, static_cast<char>(lowestByte[byteKeys[c]]));
  };
  const auto spell = [&](const std::string& key, const std::string& fallback) {
    const auto pair = lowestPair.find(key);
    if (pair != lowestPair.end()) return own(pair->second[0]) + own(pair->second[1]);
    const auto byte = lowestByte.find(key);
    if (byte != lowestByte.end()) return own(static_cast<unsigned char>(byte->second));
    return fallback;
  };
  for (int c = 1; c < 256; ++c) {
    const std::string byte(1, static_cast<char>(c));
    table.rows[c] = bare[c] ? std::string() : spell(byteKeys[c], own(c));
    bool known = true;
    table.accents[c] = ignored[c] ? Accents() : AccentsOf(byte, d, known);
    if (!known && d.failure.empty()) d.failure = "no accents known for byte " + HexName(byte);
  }
  // In byte order, the triples after the pairs they begin with.
  for (std::string& triple : triples) pairs.push_back(std::move(triple));
  std::sort(pairs.begin(), pairs.end());
  std::map<std::string, std::string> letters;  // a pair's key -> its lowest pair
  for (const std::string& bytes : pairs) {
    WeightedPair pair;
    pair.bytes = bytes;
    const std::string key = ServiceKeyWith(kIgnoreAccents, bytes);
    pair.spelling = spell(key, "");
    if (pair.spelling.empty()) pair.letter = letters.emplace(key, bytes).first->second;
    bool known = true;
    pair.accents = AccentsOf(bytes, d, known);
    if (!known && d.failure.empty()) d.failure = "no accents known for pair " + HexName(bytes);
    table.pairs.push_back(pair);
  }
  return table;
}

bool Report(const char* what, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) std::printf("%s: %s\n", what, line.c_str());
  return lines.empty();
}

}  // namespace

int main(int argc, char** argv) {
  return RunFixture(argc, argv, "name_weight_fixture", 1, 1, [](const FixtureCommand& command) {
    Deriving deriving;
    const WeightTable service = DeriveTable(deriving);
    if (!deriving.failure.empty()) {
      std::printf("%s\n", deriving.failure.c_str());
      return false;
    }
    const std::string text = FormatWeightTable(service, command.codePage, UserLocaleName());
    bool ok = KeepFixtureFile(command, command.paths[0], text, [&](const std::string& bytes) {
      WeightTable committed;
      std::string error;
      if (!ParseWeightTable(bytes, committed, error)) return std::vector<std::string>{error};
      if (FormatWeightTable(committed, command.codePage, UserLocaleName()) == text)
        return std::vector<std::string>{};
      return std::vector<std::string>{
          "differs from the service's answers; write it anew to see how"};
    });
    std::vector<std::string> names = NamesToCompare(WeightedBytes(service));
    for (std::string& name : MarkRuns(service)) names.push_back(std::move(name));
    for (std::string& name : LetterRuns(service)) names.push_back(std::move(name));
    const auto weighted = [&service](const std::string& name) {
      return WeightedName(service, name);
    };
    ok &= Report("table rule", GroupingDifferences(names, weighted, ServiceKey, kMaxReports));
    ok &= Report("CompareStringA",
                 ComparisonDifferences(names, ServiceKey, ServiceEqual, kMaxReports));
    std::printf("%zu names compared, %zu pairs and triples: %s\n", names.size(),
                service.pairs.size(), ok ? "the table holds" : "FAILED");
    return ok;
  });
}
