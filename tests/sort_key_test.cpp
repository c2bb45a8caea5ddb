// The sort key's own buffers: a key has room on the stack for most names
// and moves to the heap for longer ones, both its letters and its accents
// (in a double-byte code page every letter has one). ctest runs this under
// a code page of each kind of key: letters alone (1252), letters and
// accents (874, 932) and the letter pairs of a locale (cs-CZ, 1250).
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
TEST(SortKey, LongNamesOutgrowTheKeysRoom) {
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

}  // namespace
