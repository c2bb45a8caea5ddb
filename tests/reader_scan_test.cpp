// The reader finds headers and parses a section's lines only when a request
// needs them, with a fast scan for files that need no decoding. Its answers
// must not depend on which requests came before, nor on the scan taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "codepage/code_page.h"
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

// The pieces whose place the fast scan finds, and the line ends and file
// ends around them, at every offset of its blocks: a key's '=', a header's
// '[' and ']', a line break, a NUL, the file's end.
std::vector<std::string> shapesAtEveryOffset() {
  std::vector<std::string> files;
  const std::vector<std::string> pieces = {"=v", "=",    "]",    "]x\n",  "\n",    "\r\n",
                                           "\r", "\0=v", "=\0v", "[t]\n", "\n[t]", " = "};
  for (const char* before : {"[s]\n", "[s]\nk=1\n", "[", "[s]\r\n ", "k"}) {
    for (const char* after : {"", "\n", "\r\nk=2\n", "]\n[t]\nk=3"}) {
      for (std::string& file : atEveryOffset(before, pieces, after)) files.push_back(file);
    }
  }
  return files;
}

TEST(ReaderScan, FastScanAnswersAsTheDecodingOneAtEveryOffset) {
  const std::vector<Ask> asks = allAsks();
  for (const std::string& file : shapesAtEveryOffset()) {
    const auto fast = ParseProfile(file);
    const auto decoded = ParseProfile("\xEF\xBB\xBF" + file);
    for (const Ask& ask : asks) {
      SCOPED_TRACE(testing::PrintToString(file));
      ASSERT_EQ(answer(fast.get(), ask, 64), answer(decoded.get(), ask, 64));
    }
  }
}

namespace codepage = inisections::codepage;

// The slow twin of an ANSI file: the units the code page reads it as, one
// character at a time (a lead byte and the byte after it, where they are a
// pair, else a byte alone), written as a UTF-16 file, which the reader
// only encodes back. Both must give the same text, and so the same answers.
std::string utf16Twin(const codepage::CodePage& page, const std::string& ansi) {
  std::string twin = "\xFF\xFE";
  const auto* b = reinterpret_cast<const unsigned char*>(ansi.data());
  for (std::size_t i = 0; i < ansi.size();) {
    char16_t unit = codepage::kAlone;
    if (codepage::IsLead(page, b[i]) && i + 1 < ansi.size())
      unit = codepage::DecodePair(page, b[i], b[i + 1]);
    if (unit != codepage::kAlone) {
      i += 2;
    } else {
      unit = codepage::DecodeSingle(page, b[i]);
      ++i;
    }
    twin.push_back(static_cast<char>(unit & 0xFF));
    twin.push_back(static_cast<char>(unit >> 8));
  }
  return twin;
}

// The characters of a code page that its fast paths must not read past:
// in a double-byte code page a lead byte with a trail byte that is a
// bracket, an '=', a letter, a line break, a NUL or a lead byte, a lead
// byte alone at the end; in any code page the bytes it does not keep.
std::vector<std::string> charactersOf(const codepage::CodePage& page) {
  std::vector<std::string> found;
  int leads = 0;
  for (unsigned b = 0x80; b < 0x100 && leads < 3; ++b) {
    if (!codepage::IsLead(page, static_cast<unsigned char>(b))) continue;
    ++leads;
    for (const char* trail : {"]", "=", "[", "A", "\\", "\n", "\r", "\x81", "\xE0"})
      found.push_back(std::string(1, static_cast<char>(b)) + trail);
    found.push_back(std::string(1, static_cast<char>(b)) + '\0');
    found.push_back(std::string(1, static_cast<char>(b)));
  }
  // Runs that the decoding copies whole around pairs that come back as
  // themselves, and the pairs and bytes that end such a run: a pair that
  // does not come back as itself (one written back as a single byte where
  // the code page has one, which moves the marks of the pairs after it), a
  // lead byte alone or before a NUL.
  std::string kept, inexact;
  for (unsigned l = 0x80; l < 0x100; ++l) {
    if (!codepage::IsLead(page, static_cast<unsigned char>(l))) continue;
    for (unsigned t = 1; t < 0x100; ++t) {
      const auto lead = static_cast<unsigned char>(l), trail = static_cast<unsigned char>(t);
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      const char16_t unit = codepage::DecodePair(page, lead, trail);
      if (codepage::KeepsPair(page, lead, trail)) {
        if (kept.empty()) kept = pair;
      } else if (unit != codepage::kAlone) {
        const bool oneByte = codepage::Encode(page, unit) <= 0xFF;
        if (inexact.empty() ||
            (oneByte && codepage::Encode(page, codepage::DecodePair(
                                                   page, static_cast<unsigned char>(inexact[0]),
                                                   static_cast<unsigned char>(inexact[1]))) > 0xFF))
          inexact = pair;
      }
    }
  }
  if (!kept.empty() && !inexact.empty()) {
    const std::string lead = kept.substr(0, 1);
    std::string many;
    for (int i = 0; i < 9; ++i) many += kept;
    for (const std::string& run :
         {many, kept + "a" + kept, inexact + kept + kept, kept + inexact + kept, many + lead,
          kept + lead + std::string(1, '\0') + kept, std::string(1, '\0') + lead + "\n",
          "=" + kept + "=", kept + "\n" + kept})
      found.push_back(run);
  }
  int unkept = 0;
  for (unsigned b = 0x80; b < 0x100 && unkept < 3; ++b) {
    if (page.keeps[b] || codepage::IsLead(page, static_cast<unsigned char>(b))) continue;
    ++unkept;
    found.push_back(std::string(1, static_cast<char>(b)));
  }
  return found;
}

// Every code page's ANSI reading, with its kept runs taken eight bytes a
// word, against its slow twin: each character at every offset of the
// blocks, before a ']', an '=' or a line break, or as the file's last
// bytes.
TEST(ReaderScan, AnsiFileAnswersAsItsCharacterByCharacterTwin) {
  const std::vector<Ask> asks = allAsks();
  for (const unsigned number : {874u, 932u, 936u, 949u, 950u, 1250u, 1251u, 1252u, 1253u, 1254u,
                                1255u, 1256u, 1257u, 1258u}) {
    const codepage::CodePage* page = codepage::Find(number);
    ASSERT_NE(page, nullptr) << number;
    std::vector<std::string> files;
    const std::vector<std::string> characters = charactersOf(*page);
    for (const char* before : {"[s]\nk=", "[", "[s]\r\n"}) {
      for (const char* after : {"", "]", "=v\n", "]\r\nk=1\r\n", "\nk=2"}) {
        for (std::string& file : atEveryOffset(before, characters, after)) files.push_back(file);
      }
    }
    for (const std::string& file : files) {
      const auto ansi = ParseProfile(file, number);
      const auto twin = ParseProfile(utf16Twin(*page, file), number);
      for (const Ask& ask : asks) {
        SCOPED_TRACE(std::to_string(number) + " " + testing::PrintToString(file));
        ASSERT_EQ(answer(ansi.get(), ask, 64), answer(twin.get(), ask, 64));
      }
    }
  }
}

// A file's reader hands over a block that may hold more than the file: a
// lead byte that ends the file is a character alone, even where the byte
// after it in the block would make a kept pair with it.
TEST(ReaderScan, LeadByteAtAFilesEndIgnoresTheBlockBeyond) {
  for (const unsigned number : {932u, 936u, 949u, 950u}) {
    const codepage::CodePage* page = codepage::Find(number);
    ASSERT_NE(page, nullptr) << number;
    int lead = 0x81, trail = 0;
    while (trail == 0 && lead < 0x100) {
      for (int t = 0x40; t < 0x100 && trail == 0; ++t)
        if (codepage::KeepsPair(*page, static_cast<unsigned char>(lead),
                                static_cast<unsigned char>(t)))
          trail = t;
      if (trail == 0) ++lead;
    }
    ASSERT_NE(trail, 0) << number;
    for (const std::string before : {"[s]\nk=",
                                     "[s]\nk=\x82\xA0"
                                     "a"}) {
      const std::string file = before + static_cast<char>(lead);
      inisections::profile::FileBytes bytes;
      bytes.data = std::make_unique<char[]>(file.size() + 1);
      std::memcpy(bytes.data.get(), file.data(), file.size());
      bytes.data[file.size()] = static_cast<char>(trail);
      bytes.size = file.size();
      const auto read = ParseProfile(std::move(bytes), number);
      const auto alone = ParseProfile(file, number);
      SCOPED_TRACE(std::to_string(number) + " " + testing::PrintToString(file));
      for (const Ask& ask : allAsks())
        ASSERT_EQ(answer(read.get(), ask, 64), answer(alone.get(), ask, 64));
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
  // A range that ends inside a run of LFs, some blocks short of 255: no
  // block past its end is counted.
  const std::string feeds(16 * 256, '\n');
  for (const std::size_t length : {16 * 253 + 5, 16 * 254, 16 * 254 + 5, 16 * 255 - 1}) {
    SCOPED_TRACE(std::to_string(length) + " of " + std::to_string(feeds.size()) + " LFs");
    EXPECT_EQ(inisections::profile::scan::countByte(feeds.data(), 0, length, '\n'), length);
  }
}

// The decoded finders look at words and ask only of the bytes they stop at
// whether they are real: against a walk that asks of every byte, over text
// where line breaks, '=', '[', NULs and blanks lie close, each of them at
// times a look-alike, from every start to every end.
TEST(ReaderScan, DecodedFindersAnswerAsAWalkOverEveryCharacter) {
  namespace scan = inisections::profile::scan;
  using inisections::profile::Text;
  const auto realAt = [](const Text& t, std::size_t i, auto isWanted) {
    return isWanted(t.bytes[i]) && t.real(i);
  };
  const auto walk = [&](const Text& t, std::size_t i, std::size_t to, auto isWanted) {
    while (i < to && !realAt(t, i, isWanted)) ++i;
    return i;
  };
  // Past the real bytes that isWanted from i on.
  const auto walkPast = [&](const Text& t, std::size_t i, std::size_t to, auto isWanted) {
    while (i < to && realAt(t, i, isWanted)) ++i;
    return i;
  };
  const auto isBreak = [](char c) { return c == '\n' || c == '\r'; };
  const auto isStop = [&](char c) { return isBreak(c) || c == '='; };
  const auto isNul = [](char c) { return c == '\0'; };
  // Past the real blanks (line breaks too) from i on.
  const auto skipBlanks = [](const Text& t, std::size_t i, std::size_t to) {
    while (i < to && inisections::profile::rules::isSpace(t, i)) ++i;
    return i;
  };
  const char kBytes[] = {'x', 'x', 'x', 'x', '=', '\n', '\r', '\0', '[', ' ', '\t'};
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 random(seed);
    std::string bytes(48, 'x');
    std::vector<std::uint8_t> inexact(bytes.size() / 8 + 1, 0);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      bytes[i] = kBytes[random() % sizeof kBytes];
      if (random() % 3 == 0) inexact[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
    }
    const Text t{bytes.data(), bytes.size(), inexact.data(), nullptr, nullptr};
    for (std::size_t from = 0; from <= bytes.size(); ++from) {
      for (std::size_t to = from; to <= bytes.size(); ++to) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(from) + " to " +
                     std::to_string(to));
        ASSERT_EQ(scan::findNul(t, from, to), walk(t, from, to, isNul));
        std::size_t next = from;
        scan::KeyLineBounds key;
        const std::size_t begin = skipBlanks(t, from, to);
        const bool found = scan::nextKeyLineDecoded(t, next, to, key);
        ASSERT_EQ(found, begin < to);
        if (!found) continue;
        const std::size_t equals = walk(t, begin, to, isStop);
        const std::size_t end = walk(t, equals, to, isBreak);
        ASSERT_EQ(key.begin, begin);
        ASSERT_EQ(key.equals, equals);
        ASSERT_EQ(key.end, end);
        ASSERT_EQ(next, end);
      }
      // A header line: the first line from here on whose first character
      // but blanks is a real '['.
      std::size_t lineBegin = from, bracket = 0, end = bytes.size();
      bool expected = false;
      while (lineBegin < bytes.size() && !expected) {
        end = walk(t, lineBegin, bytes.size(), isBreak);
        bracket = skipBlanks(t, lineBegin, end);
        expected = bracket < end && realAt(t, bracket, [](char c) { return c == '['; });
        if (!expected) lineBegin = walkPast(t, end, bytes.size(), isBreak);
      }
      std::size_t next = from;
      scan::BracketLineBounds header;
      SCOPED_TRACE("seed " + std::to_string(seed) + ", header from " + std::to_string(from));
      ASSERT_EQ(scan::nextBracketLineDecoded(t, next, header), expected);
      if (!expected) continue;
      EXPECT_EQ(header.lineBegin, lineBegin);
      EXPECT_EQ(header.bracket, bracket);
      EXPECT_EQ(header.end, end);
    }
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
