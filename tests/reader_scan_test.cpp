// The reader finds headers and parses a section's lines only when a request
// needs them, with a fast scan for files that need no decoding. Its answers
// must not depend on which requests came before, nor on the scan taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "reader/line_scan.h"
#include "reader/profile_reader.h"
#include "tests/support/random_ini.h"

namespace {

using inisections::profile::ParsedProfile;
using inisections::profile::ParseProfile;
using inisections::profile::ReadProfileString;

struct Ask {
  const char* section;  // nullptr: the section list
  const char* key;      // nullptr: the key list
};

// One request with a buffer of size bytes: its count and the whole buffer.
std::string answer(const ParsedProfile* profile, const Ask& ask, unsigned size) {
  std::string buffer(size, '\x7F');
  const unsigned n = ReadProfileString(profile, ask.section, ask.key, "dflt", &buffer[0], size);
  return std::to_string(n) + ":" + buffer;
}

std::string randomFile(std::mt19937& random) {
  using namespace std::string_view_literals;
  static const std::vector<std::string_view> kPieces = {
      "["sv,     "]"sv,      "="sv,         ";"sv,         " "sv,       "\t"sv,
      "\v"sv,    "'"sv,      "\""sv,        "a"sv,         "A"sv,       "s"sv,
      "S"sv,     "k"sv,      "K"sv,         "\r\n"sv,      "\n"sv,      "\r"sv,
      "[s]\n"sv, "[S ]\r"sv, "  [a]\r\n"sv, "\t[s] x\n"sv, "k=v\n"sv,   "K='q'\n"sv,
      "k\n"sv,   "=\n"sv,    "[]\n"sv,      "[s\n"sv,      "xx[s]\n"sv, "0123456789abcdef"sv,
      "\0"sv};
  return randomIniFile(random, kPieces, 80);
}

std::vector<Ask> allAsks() {
  std::vector<Ask> asks = {{nullptr, nullptr}};
  for (const char* section : {"", "s", "S", " s", "a", "x", "[s"}) {
    asks.push_back({section, nullptr});
    for (const char* key : {"k", "K", "", "a", " k "}) asks.push_back({section, key});
  }
  return asks;
}

// Each answer of a profile asked many things in a random order equals the
// answer of a profile asked that one thing alone, whatever the buffer size.
TEST(ReaderScan, AnswersDoNotDependOnEarlierRequests) {
  const std::vector<Ask> asks = allAsks();
  for (unsigned seed = 1; seed <= 1500; ++seed) {
    std::mt19937 random(seed);
    const std::string file = randomFile(random);
    const auto shared = ParseProfile(file);
    std::vector<std::size_t> order(asks.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    for (std::size_t i : order) {
      const unsigned size = 1 + random() % 40;
      const auto alone = ParseProfile(file);
      SCOPED_TRACE("seed " + std::to_string(seed) + ", request " + std::to_string(i));
      ASSERT_EQ(answer(shared.get(), asks[i], size), answer(alone.get(), asks[i], size));
    }
  }
}

// A UTF-8 file of ASCII characters decodes to the same text, but is read by
// the character-by-character scan instead of the fast one.
TEST(ReaderScan, FastScanAnswersAsTheDecodingOne) {
  const std::vector<Ask> asks = allAsks();
  for (unsigned seed = 1; seed <= 1500; ++seed) {
    std::mt19937 random(seed);
    const std::string file = randomFile(random);
    const auto fast = ParseProfile(file);
    const auto decoded = ParseProfile("\xEF\xBB\xBF" + file);
    for (const Ask& ask : asks) {
      SCOPED_TRACE("seed " + std::to_string(seed));
      ASSERT_EQ(answer(fast.get(), ask, 64), answer(decoded.get(), ask, 64));
    }
  }
}

// The fast scan looks for line ends eight bytes at a time: a break at every
// place in and around a word ends the line there, whichever break it is.
TEST(ReaderScan, LineEndsAtEveryOffsetOfAWord) {
  for (const char* lineBreak : {"\n", "\r", "\r\n", "\n\r"}) {
    for (std::size_t length = 1; length <= 18; ++length) {
      const std::string value(length, 'v');
      for (std::size_t lead = 0; lead <= 9; ++lead) {
        const std::string file = std::string(lead, ' ') + "[s]" + lineBreak + "k=" + value +
                                 lineBreak + "j=" + value + "w" + lineBreak + "[t]" + lineBreak;
        const auto profile = ParseProfile(file);
        char buffer[64];
        SCOPED_TRACE(std::to_string(length) + " " + std::to_string(lead));
        ASSERT_EQ(ReadProfileString(profile.get(), "s", "k", "", buffer, sizeof buffer), length);
        EXPECT_EQ(std::string(buffer), value);
        ASSERT_EQ(ReadProfileString(profile.get(), "s", "j", "", buffer, sizeof buffer),
                  length + 1);
        ASSERT_EQ(ReadProfileString(profile.get(), nullptr, nullptr, "", buffer, sizeof buffer),
                  4u);
        EXPECT_EQ(std::string(buffer, 4), std::string("s\0t\0", 4));
      }
    }
  }
}

// A key line is looked at sixteen bytes a block for its '=' and its end:
// both at every place in and across the first two blocks, with the line at
// the end of the section, of the file, or followed by another key.
TEST(ReaderScan, EqualsAndLineEndAtEveryOffsetOfABlock) {
  for (const char* after : {"\n", "\r\n", "", "\nb=1\n[t]\n"}) {
    for (std::size_t nameLength = 1; nameLength <= 34; ++nameLength) {
      for (std::size_t valueLength = 0; valueLength <= 34; ++valueLength) {
        const std::string name = std::string(nameLength - 1, 'n') + "K";
        const std::string value(valueLength, 'v');
        const std::string file = "[s]\n" + name + "=" + value + after;
        const auto profile = ParseProfile(file);
        SCOPED_TRACE(std::to_string(nameLength) + " " + std::to_string(valueLength) + " " +
                     std::to_string(std::string(after).size()));
        char buffer[128];
        ASSERT_EQ(ReadProfileString(profile.get(), "s", name.c_str(), "-", buffer, sizeof buffer),
                  valueLength);
        EXPECT_EQ(std::string(buffer), value);
        const std::string keys = std::string(after).size() > 2 ? name + '\0' + "b" : name;
        ASSERT_EQ(ReadProfileString(profile.get(), "s", nullptr, "", buffer, sizeof buffer),
                  keys.size() + 1);
        EXPECT_EQ(std::string(buffer, keys.size()), keys);
      }
    }
  }
}

// A section's lines are counted by its LFs, sixteen bytes a block, then a
// word, then byte by byte: every range from each start to each end across
// those steps, over bytes where LFs, CRs and bytes above 0x7F lie close.
TEST(ReaderScan, LineFeedsCountedInEveryRange) {
  std::string text;
  for (std::size_t i = 0; i < 70; ++i) {
    text += i % 5 == 0 || i % 7 == 3 ? '\n' : i % 11 == 0 ? '\r' : i % 3 == 0 ? '\x8A' : 'x';
  }
  for (std::size_t from = 0; from <= 18; ++from) {
    for (std::size_t to = from; to <= text.size(); ++to) {
      SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
      const auto expected =
          static_cast<std::size_t>(std::count(text.begin() + from, text.begin() + to, '\n'));
      EXPECT_EQ(inisections::profile::scan::countByte(text.data(), from, to, '\n'), expected);
    }
  }
  // Long runs of LFs alone: every byte of every block is one, far past a
  // byte's or a block sum's reach.
  for (const std::size_t length : {16 * 255 - 1, 16 * 255, 16 * 255 + 1, 16 * 510 + 37}) {
    SCOPED_TRACE(std::to_string(length) + " LFs");
    const std::string feeds(length, '\n');
    EXPECT_EQ(inisections::profile::scan::countByte(feeds.data(), 0, length, '\n'), length);
  }
}

// A section's keys are hashed some keys ahead of their inserts: sections
// shorter, as long as and longer than that window find the first of
// repeated keys.
TEST(ReaderScan, FirstOfRepeatedKeysInSectionsOfEverySize) {
  for (int keys = 1; keys <= 20; ++keys) {
    std::string file = "[s]\n";
    for (int i = 0; i < keys; ++i)
      file += (i % 2 ? "K" : "k") + std::to_string(i / 3) + "=" + std::to_string(i) + "\n";
    const auto profile = ParseProfile(file);
    for (int i = 0; i < keys; i += 3) {
      char buffer[16];
      const std::string key = "k" + std::to_string(i / 3);
      ReadProfileString(profile.get(), "s", key.c_str(), "", buffer, sizeof buffer);
      EXPECT_EQ(std::string(buffer), std::to_string(i)) << keys << " keys, " << key;
    }
  }
}

}  // namespace
