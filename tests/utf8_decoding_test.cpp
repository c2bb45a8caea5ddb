// The reader's UTF-8 decoder at the edges of well-formed UTF-8, and the
// units of a decoded file that land on the edges of the code page's bytes.
#include <gtest/gtest.h>

#include <string>

#include "codepage/code_page.h"
#include "reader/profile_reader.h"
#include "tests/support/utf8_edges.h"

namespace {

using inisections::profile::ParseProfile;
using inisections::profile::ReadProfileString;

TEST(Utf8Decoding, EdgesAsTheServiceDecodesThem) {
  for (const Utf8Edge& edge : kUtf8Edges) {
    SCOPED_TRACE(edge.name);
    std::u16string units;
    inisections::codepage::DecodeUtf8(edge.bytes, [&](char16_t u) { units += u; });
    EXPECT_EQ(units, edge.units);
  }
}

std::string valueOf(const std::string& file, unsigned codePage) {
  const auto profile = ParseProfile(file, codePage);
  char buffer[32];
  const unsigned n = ReadProfileString(profile.get(), "s", "k", "-", buffer, sizeof buffer);
  return std::string(buffer, n);
}

// The one character each code page writes as the byte FF (1252 U+00FF,
// 1251 U+044F, as MultiByteToWideChar reads FF there) is one byte of the
// answer, not the second of two; U+0100, one past it, is what 1252 lacks.
TEST(Utf8Decoding, TheCharacterWrittenAsFF) {
  const std::string bom = "\xEF\xBB\xBF";
  static const char kUtf16Ff[] = "\xFF\xFE[\0s\0]\0\n\0k\0=\0\xFF\0x\0";
  const struct {
    const char* name;
    unsigned codePage;
    std::string file;
    std::string value;
  } kRows[] = {
      {"1252 UTF-8 U+00FF", 1252, bom + "[s]\r\nk=\xC3\xBFx\r\n", "\xFFx"},
      {"1252 UTF-8 U+00FF last", 1252, bom + "[s]\r\nk=x\xC3\xBF", "x\xFF"},
      {"1252 UTF-8 U+0100", 1252, bom + "[s]\r\nk=\xC4\x80x\r\n", "Ax"},
      {"1252 UTF-16 U+00FF", 1252, std::string(kUtf16Ff, sizeof kUtf16Ff - 1), "\xFFx"},
      {"1251 UTF-8 U+044F", 1251, bom + "[s]\r\nk=\xD1\x8Fx\r\n", "\xFFx"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(valueOf(row.file, row.codePage), row.value);
  }
}

}  // namespace
