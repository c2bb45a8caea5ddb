// What the portable stand-ins hold of their own, beside the tables the
// comparison tests hold them to: the sort key's buffers, which have room on
// the stack for most names and move to the heap for longer ones, both the
// letters and the accents (in a double-byte code page every letter has
// one), and the lead bytes IsDBCSLeadByte answers. ctest runs this under a
// code page of each kind of key: letters alone (1252), letters and accents
// (874, 932) and the letter pairs of a locale (cs-CZ, 1250).
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"

namespace {

std::string KeyOf(const std::string& name) {
  const DWORD flags = LCMAP_SORTKEY | NORM_IGNORECASE;
  const int length = static_cast<int>(name.size());
  const int needed = LCMapStringA(LOCALE_USER_DEFAULT, flags, name.data(), length, nullptr, 0);
  EXPECT_GT(needed, 0);
  std::string key(static_cast<std::size_t>(needed > 0 ? needed : 0), '\xCC');
  EXPECT_EQ(LCMapStringA(LOCALE_USER_DEFAULT, flags, name.data(), length, &key[0], needed), needed);
  return key;
}

bool Equal(const std::string& a, const std::string& b) {
  return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                        b.data(), static_cast<int>(b.size())) == CSTR_EQUAL;
}

// A first character and another that the service weighs apart (by the
// code page's committed tables): in 1252 by its letter, elsewhere by its
// accent alone, which the key keeps after all its letters.
struct Head {
  UINT codePage;
  const char* head;
  const char* other;
};
constexpr Head kHeads[] = {
    {1252, "\xE9", "\xE8"},         // e acute and e grave are letters of their own
    {1250, "\xE1", "a"},            // cs-CZ: a acute is A with an accent
    {874, "\xA1\xE8", "\xA1"},      // ko kai with the tone mark mai ek
    {932, "\x82\xAA", "\x82\xA9"},  // ga, ka with its sound mark's weight
};

// Names around the key's room on the stack (256 bytes) and the heap's first
// sizes, and far beyond: the same letters in the other case are the same
// name; another first character, or another last letter, another name.
TEST(PosixNameCompare, LongNamesOutgrowTheKeysRoom) {
  const Head* head = nullptr;
  for (const Head& h : kHeads)
    if (h.codePage == GetACP()) head = &h;
  ASSERT_NE(head, nullptr) << "no row for code page " << GetACP();
  for (std::size_t length : {255, 256, 257, 511, 512, 513, 1025, 5000}) {
    SCOPED_TRACE("length " + std::to_string(length));
    std::string upper = head->head, lower = head->head, first = head->other;
    for (std::size_t i = 0; i < length; ++i) {
      upper += i % 2 == 0 ? 'A' : 'b';
      lower += i % 2 == 0 ? 'a' : 'B';
      first += i % 2 == 0 ? 'a' : 'B';
    }
    std::string last = lower;
    last.back() = 'x';
    EXPECT_TRUE(Equal(upper, lower));
    EXPECT_FALSE(Equal(upper, first));
    EXPECT_FALSE(Equal(upper, last));
    EXPECT_EQ(KeyOf(upper), KeyOf(lower));
    EXPECT_NE(KeyOf(upper), KeyOf(first));
    EXPECT_NE(KeyOf(upper), KeyOf(last));
  }
}

// The lead bytes of code page 932 are 81-9F and E0-FC; the single-byte
// code pages have none.
TEST(PosixNameCompare, LeadBytesAreTheCodePages) {
  const struct {
    unsigned byte;
    bool lead932;
  } kBytes[] = {{0x41, false}, {0x7F, false}, {0x80, false}, {0x81, true},
                {0x9F, true},  {0xA0, false}, {0xDF, false}, {0xE0, true},
                {0xFC, true},  {0xFD, false}, {0xFF, false}};
  for (const auto& b : kBytes) {
    SCOPED_TRACE("byte " + std::to_string(b.byte));
    EXPECT_EQ(IsDBCSLeadByte(static_cast<BYTE>(b.byte)) != 0, GetACP() == 932 && b.lead932);
  }
}

}  // namespace
