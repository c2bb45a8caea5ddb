// The portable reader's one-step section listing gives exactly what the
// key-name request and one value request per listed name give.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/name_words.h"
#include "reader/profile_reader.h"
#include "tests/support/random_ini.h"
#include "tests/support/test_files.h"

namespace {

using inisections::profile::ParsedProfile;
using inisections::profile::ReadProfileString;

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The requests as the library makes them: buffers grown until the answer fits.
// A value starts with room to spare: a quoted value one byte longer than the
// buffer comes back one byte short, and looks as if it fit.
std::string request(const ParsedProfile* profile, const char* section, const char* key, bool list) {
  std::vector<char> buffer(list ? 8 : 4096);
  for (;;) {
    const unsigned size = static_cast<unsigned>(buffer.size());
    const unsigned answer = ReadProfileString(profile, section, key, "", buffer.data(), size);
    if (answer < size - (list ? 2 : 1))
      return std::string(buffer.data(), list ? answer + 1 : answer);
    buffer.assign(buffer.size() * 2, '\0');
  }
}

Pairs byRequests(const ParsedProfile* profile, const std::string& section) {
  const std::string names = request(profile, section.c_str(), nullptr, true);
  Pairs pairs;
  for (const char* name = names.c_str(); *name != '\0'; name += std::strlen(name) + 1)
    pairs.emplace_back(name, request(profile, section.c_str(), name, false));
  return pairs;
}

bool sameUpToAsciiCase(std::string_view a, std::string_view b) {
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

// loneCarriageReturns: lines may end in a CR without an LF, which the
// count of pairs to expect leaves out.
Pairs inOneStep(const ParsedProfile* profile, const std::string& section,
                std::size_t* expected = nullptr, bool loneCarriageReturns = false) {
  struct Collect final : inisections::profile::PairVisitor {
    void Expect(std::size_t count, std::size_t) override { expected = count; }
    void Visit(std::string_view name, std::string_view value, bool firstOfName) override {
      if (firstOfName) {
        for (const auto& pair : pairs) EXPECT_FALSE(sameUpToAsciiCase(pair.first, name)) << name;
      }
      pairs.emplace_back(name, value);
    }
    // The merge keys a plain first name by this hash: it must be the one
    // its folded bytes have.
    void VisitFirst(std::string_view name, std::string_view value,
                    std::uint32_t foldedHash) override {
      EXPECT_EQ(foldedHash, inisections::words::Hash<true>(name.data(), name.size())) << name;
      Visit(name, value, true);
    }
    std::size_t expected = 0;
    Pairs pairs;
  } collect;
  inisections::profile::ReadSectionPairs(profile, section.c_str(), collect);
  if (!loneCarriageReturns) {
    EXPECT_LE(collect.pairs.size(), collect.expected);
  }
  if (expected != nullptr) *expected = collect.expected;
  return collect.pairs;
}

// With nul false, a file of real characters that no NUL cuts: the listing
// then takes its one-pass way.
std::string randomFile(std::mt19937& random, bool nul = true) {
  using namespace std::string_view_literals;
  static const std::vector<std::string_view> kPieces = {
      "["sv,    "]"sv,     "="sv,       ";"sv,   " "sv,      "\t"sv,      "'"sv,
      "\""sv,   "a"sv,     "A"sv,       "b"sv,   "B"sv,      "key"sv,     "KEY"sv,
      "\xE4"sv, "\xC4"sv,  "\r\n"sv,    "\n"sv,  "\r"sv,     "[s]\r\n"sv, "[S ]\n"sv,
      "=v\n"sv, "k=v\n"sv, "K='q'\n"sv, "k\n"sv, ";k=1\n"sv, "[]\n"sv};
  static const std::vector<std::string_view> kWithNul = [] {
    std::vector<std::string_view> pieces = kPieces;
    pieces.push_back("\0"sv);
    return pieces;
  }();
  std::string file;
  switch (random() % 6) {
    case 0:
      file = "\xEF\xBB\xBF";
      break;
    case 1:
      if (nul) file = "\xEF\xBB\xBF\xC4\x80=\xC4\x81\n";  // look-alikes of A and a
      break;
  }
  return file + randomIniFile(random, nul ? kWithNul : kPieces, 120);
}

void expectRequestsOnRandomFiles(bool nul) {
  const std::vector<std::string> sections = {"",    "s",    "S",   " s", "s ",  "S ", "a", "A",
                                             "a b", "\xE4", "key", "k",  "[s]", "b",  "\t"};
  for (unsigned seed = 1; seed <= 3000; ++seed) {
    std::mt19937 random(seed);
    const std::string file = randomFile(random, nul);
    bool loneCarriageReturns = false;
    for (std::size_t i = 0; i < file.size(); ++i)
      if (file[i] == '\r' && (i + 1 == file.size() || file[i + 1] != '\n'))
        loneCarriageReturns = true;
    const auto asked = inisections::profile::ParseProfile(file);
    for (const std::string& section : sections) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", section \"" + section + "\"");
      // A fresh profile each time: the listing answers from keys that
      // earlier requests parsed, and must also answer without them.
      const Pairs oneStep = inOneStep(inisections::profile::ParseProfile(file).get(), section,
                                      nullptr, loneCarriageReturns);
      ASSERT_EQ(oneStep, byRequests(asked.get(), section));
    }
  }
}

TEST(SectionPairs, EqualTheRequestsOnRandomFiles) { expectRequestsOnRandomFiles(true); }

TEST(SectionPairs, EqualTheRequestsOnRandomFilesOfRealCharactersWithoutNul) {
  expectRequestsOnRandomFiles(false);
}

// A value request with a listed name finds the first key of that name in the
// section, whatever its case, its blanks or its lack of a value.
TEST(SectionPairs, RepeatedNamesTakeTheFirstKeysValue) {
  const struct {
    const char* name;
    const char* file;
    Pairs expected;
  } kCases[] = {
      {"FirstHasNoValue", "[s]\nk\nk=v\nK=w\n", {{"k", ""}, {"K", ""}}},
      {"OtherCaseAndBlanks",
       "[s]\nk=1\n\n\tK = 2\n  k  =  3\n",
       {{"k", "1"}, {"K", "1"}, {"k", "1"}}},
      {"FirstIsQuoted", "[s]\nk='q'\nk=v\n", {{"k", "q"}, {"k", "q"}}},
      {"CommentsAreNotTheirNames", "[s]\n;k\n;k=1\nk=2\n", {{"k", "2"}}},
      {"UnlistedFirstBetween", "[s]\nab=1\nAB\nab=2\n", {{"ab", "1"}, {"ab", "1"}}},
      {"OnlyTheFirstSection", "[s]\nk=1\n[t]\nk=2\n[S]\nk=3\nj=4\n", {{"k", "1"}}},
      {"UnnamedKeyEndsTheWalk", "[s]\na=1\n=x\nb=2\n", {{"a", "1"}}},
      {"EmptyValueOfTheFirst", "[s]\nk=\nk=1\n", {{"k", ""}, {"k", ""}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(inOneStep(inisections::profile::ParseProfile(c.file).get(), "s"), c.expected);
    EXPECT_EQ(byRequests(inisections::profile::ParseProfile(c.file).get(), "s"), c.expected);
  }
}

// What a line is, in both listings: a header's text after its ']', a
// look-alike '[' (U+301A) in a UTF-8 file, a NUL as the section's last
// byte, and a line without '=' too long for any name Windows finds, whose
// soft hyphens the merge would take for the name "a".
TEST(SectionPairs, LineKindsInBothListings) {
  const struct {
    const char* name;
    std::string file;
    Pairs expected;
  } kCases[] = {
      {"HeaderTail", "[s] x=1\nk=2\n", {{"k", "2"}}},
      {"LookalikeBracket", "\xEF\xBB\xBF[s]\n\xE3\x80\x9Ax]\nk=1\n", {{"k", "1"}}},
      {"NulInTheLastByte", withNuls("[s]\nk=1\0"), {{"k", "1"}}},
      {"LongLineWithoutEquals", "[s]\na" + std::string(39999, '\xAD') + "\na=1\n", {{"a", "1"}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(inOneStep(inisections::profile::ParseProfile(c.file).get(), "s"), c.expected);
    EXPECT_EQ(byRequests(inisections::profile::ParseProfile(c.file).get(), "s"), c.expected);
  }
}

// A NUL right after a blank leaves a name that ends in a blank; the value
// request trims it and finds another key, or another section.
TEST(SectionPairs, NamesCutByNulAfterBlank) {
  const struct {
    const char* name;
    std::string file;
    const char* section;
    Pairs expected;
  } kCases[] = {
      {"KeyName", withNuls("[s]\r\nab \0x=1\r\nab=2\r\n"), "s", {{"ab ", "2"}, {"ab", "2"}}},
      {"SectionName", withNuls("[s \0x]\r\nk=1\r\n[s]\r\nk=2\r\n"), "s ", {{"k", "2"}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto profile = inisections::profile::ParseProfile(c.file);
    EXPECT_EQ(byRequests(profile.get(), c.section), c.expected);
    EXPECT_EQ(inOneStep(profile.get(), c.section), c.expected);
  }
}

// Windows lists key names of 32,767 bytes and more but finds no key, and no
// section, by a name that long.
TEST(SectionPairs, NamesTooLongToFindAreListedWithoutValue) {
  const std::size_t limit = 32766;
  for (std::size_t length : {limit - 1, limit, limit + 1, std::size_t{100000}}) {
    SCOPED_TRACE(length);
    const std::string name(length, 'k');
    const std::string value = length <= limit ? "1" : "";
    const auto profile =
        inisections::profile::ParseProfile("[s]\r\n" + name + "=1\r\n[" + name + "]\r\nk=2\r\n");
    const Pairs expected = {{name, value}};
    EXPECT_EQ(byRequests(profile.get(), "s"), expected);
    EXPECT_EQ(inOneStep(profile.get(), "s"), expected);
    EXPECT_EQ(inOneStep(profile.get(), name).size(), length <= limit ? 1u : 0u);
  }
}

// Line ends are counted sixteen bytes a step, in lanes added up every 255
// steps: sections of sixteen-byte lines around those steps.
TEST(SectionPairs, PairsToExpectAcrossTheCountingSteps) {
  for (std::size_t lines : {1, 15, 16, 17, 254, 255, 256, 509, 510, 511, 2000}) {
    SCOPED_TRACE(lines);
    std::string file = "[s]\n";
    for (std::size_t i = 0; i < lines; ++i) {
      const std::string digits = std::to_string(i);
      file += "k" + std::string(12 - digits.size(), '0') + digits + "=1\n";
    }
    std::size_t expected = 0;
    const Pairs pairs = inOneStep(inisections::profile::ParseProfile(file).get(), "s", &expected);
    EXPECT_EQ(pairs.size(), lines);
    EXPECT_GE(expected, lines);
    EXPECT_LE(expected, lines + 2);
  }
}

TEST(SectionPairs, FileThatCouldNotBeOpenedHasNone) {
  EXPECT_TRUE(inOneStep(nullptr, "s").empty());
}

std::string namesByRequest(const ParsedProfile* profile) {
  return request(profile, nullptr, nullptr, true);
}

std::string namesInOneStep(const ParsedProfile* profile) {
  struct Collect final : inisections::profile::NameVisitor {
    void Expect(std::size_t count, std::size_t bytes) override {
      expectedCount = count;
      expectedBytes = bytes;
    }
    void Visit(std::string_view name) override {
      ++count;
      bytes += name.size();
      list.append(name.data(), name.size());
      list.push_back('\0');
    }
    std::size_t expectedCount = 0, expectedBytes = 0, count = 0, bytes = 0;
    std::string list;
  } collect;
  inisections::profile::ReadSectionNames(profile, collect);
  EXPECT_EQ(collect.count, collect.expectedCount);
  EXPECT_EQ(collect.bytes, collect.expectedBytes);
  collect.list.push_back('\0');
  return collect.list;
}

// Both on a fresh profile and on one whose headers a values request has
// found only in part.
TEST(SectionNames, EqualTheRequestOnRandomFiles) {
  for (unsigned seed = 1; seed <= 3000; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const std::string file = randomFile(random);
    const auto fresh = inisections::profile::ParseProfile(file);
    const auto asked = inisections::profile::ParseProfile(file);
    const auto parted = inisections::profile::ParseProfile(file);
    request(parted.get(), "s", "k", false);
    const std::string expected = namesByRequest(asked.get());
    ASSERT_EQ(namesInOneStep(fresh.get()), expected);
    ASSERT_EQ(namesInOneStep(parted.get()), expected);
  }
}

TEST(SectionNames, FileThatCouldNotBeOpenedHasNone) {
  EXPECT_EQ(namesInOneStep(nullptr), std::string(1, '\0'));
}

// Names are hashed a word at a time with their capitals folded: a name of
// every length around the word's eight bytes, holding the bytes either side
// of both letter ranges, is found by its other case and not by a neighbour.
TEST(SectionPairs, KeysFoundAcrossCaseAtEveryLengthAroundAWord) {
  const std::string bytes = "AZ@[az`{\xC1\xDA\xE1\x80M";
  for (std::size_t length = 1; length <= 19; ++length) {
    std::string name;
    for (std::size_t i = 0; i < length; ++i) name.push_back(bytes[(i * 7 + length) % bytes.size()]);
    std::string other = name;
    for (char& c : other) {
      if (c >= 'A' && c <= 'Z') {
        c = static_cast<char>(c + 32);
      } else if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 32);
      }
    }
    std::string neighbour = name;
    neighbour.back() = static_cast<char>(neighbour.back() ^ 0x01);
    SCOPED_TRACE("length " + std::to_string(length) + ": " + name);
    const auto profile = inisections::profile::ParseProfile("[s]\r\n" + name + "=1\r\n");
    EXPECT_EQ(request(profile.get(), "s", other.c_str(), false), "1");
    EXPECT_EQ(request(profile.get(), "s", neighbour.c_str(), false), "");
    const Pairs expected = {{name, "1"}};
    EXPECT_EQ(inOneStep(profile.get(), "s"), expected);
  }
}

// Lines that end in lone CRs hold more keys than the section's LFs promise,
// so the one-pass listing's table of first names outgrows its room: around
// the first full table (14 keys in one group) and through several rebuilds,
// with every name repeated once in another case, the pairs stay those the
// requests give.
TEST(SectionPairs, LoneCarriageReturnsOutgrowTheTableOfFirstNames) {
  for (std::size_t keys : {13, 14, 15, 16, 200}) {
    SCOPED_TRACE(keys);
    std::string file = "[s]\r";
    for (std::size_t i = 0; i < keys; ++i)
      file += "key" + std::to_string(i) + "=" + std::to_string(i) + "\r";
    for (std::size_t i = 0; i < keys; i += 3) file += "KEY" + std::to_string(i) + "=x\r";
    const auto profile = inisections::profile::ParseProfile(file);
    const Pairs pairs = inOneStep(profile.get(), "s", nullptr, true);
    EXPECT_EQ(pairs.size(), keys + (keys + 2) / 3);
    EXPECT_EQ(pairs, byRequests(profile.get(), "s"));
  }
}

// A key line is looked at in one piece of 32 bytes from its start where the
// section goes on that far, then sixteen bytes a block: its '=' and its line
// break on either side of each edge, and lines that end the section just
// short of the piece. The listing is of the lines as written.
TEST(SectionPairs, KeyLinesAroundTheBytesLookedAtOnce) {
  for (std::size_t equals : {1, 15, 16, 30, 31, 32, 33, 47, 48, 49, 80}) {
    for (std::size_t end : {30, 31, 32, 33, 34, 47, 48, 49, 50, 64, 65, 130}) {
      if (end <= equals) continue;
      for (const char* tail : {"", "\r\n", "\n;\n", "\r\nk=v\n"}) {
        SCOPED_TRACE("'=' at " + std::to_string(equals) + ", end at " + std::to_string(end) +
                     ", then " + std::to_string(std::strlen(tail)) + " bytes");
        const std::string name(equals, 'n');
        const std::string value(end - equals - 1, 'v');
        const std::string line = name + "=" + value;
        const std::string file = "[s]\n" + line + "\r\nN" + line.substr(1) + tail;
        Pairs expected = {{name, value}, {"N" + name.substr(1), value}};
        if (std::strlen(tail) > 4) expected.emplace_back("k", "v");
        EXPECT_EQ(inOneStep(inisections::profile::ParseProfile(file).get(), "s"), expected);
      }
    }
  }
}

}  // namespace
