// The portable comparison of 8-bit names against the table that the Win32
// program name_fold_fixture checks against the service. ctest runs this
// program under a single-byte and under a UTF-8 locale.
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>
#include <wctype.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "functions/name_comparison.h"
#include "platform/platform.h"
#include "testing/reference_lookups.h"
#include "tests/support/name_folds.h"
#include "tests/support/test_files.h"

namespace {

constexpr std::size_t kMaxReports = 20;

bool Utf8Locale() {
  locale_t ctype = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (ctype == static_cast<locale_t>(0)) return false;
  const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, ctype), "UTF-8") == 0;
  freelocale(ctype);
  return utf8;
}

// True when the name holds a multi-byte UTF-8 character; under a UTF-8
// locale such a name is compared as characters, not by the table.
bool HoldsUtf8Character(const std::string& name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    std::size_t length = c >= 0xC2 && c <= 0xDF   ? 2
                         : c >= 0xE0 && c <= 0xEF ? 3
                         : c >= 0xF0 && c <= 0xF4 ? 4
                                                  : 0;
    if (length == 0 || i + length > name.size()) continue;
    bool valid = true;
    for (std::size_t k = 1; k < length; ++k)
      valid &= (static_cast<unsigned char>(name[i + k]) & 0xC0) == 0x80;
    const auto second = static_cast<unsigned char>(name[i + 1]);
    valid &= !(c == 0xE0 && second < 0xA0) && !(c == 0xED && second >= 0xA0) &&
             !(c == 0xF0 && second < 0x90) && !(c == 0xF4 && second >= 0x90);
    if (valid) return true;
  }
  return false;
}

std::string Key(const std::string& name) { return inisections::NameKey(name); }
bool Equal(const std::string& a, const std::string& b) { return inisections::NamesEqual(a, b); }

std::string ReportLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// How the environment's locale folds ASCII bytes: whether it only makes
// capitals small, and which bytes it folds to a letter that is not ASCII
// (Turkish "I").
struct AsciiFolds {
  bool capitalsOnly = true;
  std::string leavingAscii;
};

AsciiFolds LocaleAsciiFolds() {
  AsciiFolds folds;
  locale_t ctype = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (ctype == static_cast<locale_t>(0)) return folds;  // the library then takes "C"
  for (wint_t c = 1; c < 0x80; ++c) {
    const wint_t folded = towlower_l(c, ctype);
    folds.capitalsOnly &= folded == (c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (folded >= 0x80) folds.leavingAscii += static_cast<char>(c);
  }
  freelocale(ctype);
  return folds;
}

TEST(PortableNameComparison, RunsInTheLocaleAsked) {
  const char* asked = std::getenv("INISECTIONS_EXPECT_UTF8");
  if (asked == nullptr) GTEST_SKIP() << "no locale asked for";
  locale_t ctype = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (ctype == static_cast<locale_t>(0)) GTEST_SKIP() << "the locale asked for is not installed";
  freelocale(ctype);
  EXPECT_EQ(Utf8Locale(), std::strcmp(asked, "1") == 0);
}

// Every one- and two-byte name, the three-byte names near the bytes that
// fold, and random names: grouped as the table groups them, and the
// comparison agrees with the keys the merge indexes names by.
TEST(PortableNameComparison, FoldsAsTheServiceTable) {
  FoldTable table;
  std::string error;
  ASSERT_TRUE(ParseFoldTable(ReadFileBytes(INISECTIONS_FOLD_TABLE), table, error)) << error;
  const bool utf8 = Utf8Locale();
  std::vector<std::string> names;
  for (std::string& name : NamesToCompare())
    if (!utf8 || !HoldsUtf8Character(name)) names.push_back(std::move(name));
  const auto folded = [&table](const std::string& name) { return FoldedName(table, name); };
  EXPECT_EQ(ReportLines(GroupingDifferences(names, folded, Key, kMaxReports)), "");
  EXPECT_EQ(ReportLines(ComparisonDifferences(names, Key, Equal, kMaxReports)), "");
}

// Under UTF-8 the characters fold as characters, the bytes that are not
// UTF-8 as code page 1252, and the two never meet.
TEST(PortableNameComparison, Utf8CharactersBesideCp1252Bytes) {
  if (!Utf8Locale()) GTEST_SKIP() << "not a UTF-8 locale";
  const struct {
    const char* name;
    std::string a, b;
    bool equal;
  } kCases[] = {
      {"CharacterCase", "\xC3\x84pfel", "\xC3\xA4PFEL", true},
      {"SoftHyphenCharacterIgnored", "x\xC2\xAD", "x", true},
      {"SoftHyphenCharacterMeetsByte",
       "co\xC2\xAD"
       "op",
       "co\xAD"
       "op",
       true},
      {"BrokenSequenceIsNotTheCharacter", "\xE3\xA9", "\xC3\xA9", false},
      {"Cp1252LetterIsNotTheCharacter", "\xC9", "\xC3\x89", false},
      {"MixedInOneName", "\xC3\xA9t\xE9", "\xC3\x89T\xC9", true},
      {"SharpSByteAfterCharacter", "\xC3\xA4\xDF", "\xC3\x84SS", true},
      // Encoded surrogates (ED A0..BF xx) are no characters: their bytes
      // fold as code page 1252, where the soft hyphen AD is ignored and the
      // lowercase y with diaeresis FF is 9F. The characters either side of
      // them (U+D7FF, and U+E008 for want of a code page 1252 spelling of
      // U+E000) do not meet those bytes.
      {"EncodedSurrogateIsBytes", "\xED\xAD\x80", "\xED\x80", true},
      {"FirstEncodedSurrogateIsBytes", "\xED\xA0\x80", "\xED\xAD\xA0\x80", true},
      {"LastEncodedSurrogateIsBytes", "\xED\xBF\xBF", "\xED\xAD\xBF\xBF", true},
      {"CharacterBeforeTheSurrogates", "\xED\x9F\xBF", "\xED\xFF\xBF", false},
      {"CharacterAfterTheSurrogates", "\xEE\x80\x88", "\xEE\x80^", false},
      // Characters that differ in any one byte of their encoding, two to
      // four bytes long, stay apart; U+00A0 and U+00E0 share all bits but
      // the lead byte's lowest.
      {"TwoByteCharactersApart", "\xC3\xA9", "\xC3\xA8", false},
      {"TwoByteLeadsApart", "\xC2\xA0", "\xC3\xA0", false},
      {"ThreeByteCharactersApart", "\xE2\x82\xAC", "\xE2\x82\xAB", false},
      {"ThreeByteMiddlesApart", "\xE2\x82\xAC", "\xE2\x83\xAC", false},
      {"FourByteCharactersApart", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x81", false},
      {"FourByteInnerBytesApart", "\xF0\x9F\x98\x80", "\xF0\x9F\x99\x80", false},
      {"FourByteSecondBytesApart", "\xF0\x9F\x98\x80", "\xF0\x9E\x98\x80", false},
      {"CharacterIsNotNothing", "a\xC3\xA4", "a", false},
      // The shortest form only: U+0800 is the first character of three
      // bytes, and bytes that spell a smaller one fold as code page 1252,
      // where the lead byte E0 is C0's small letter.
      {"FirstThreeByteCharacter", "\xE0\xA0\x80", "\xC0\xA0\x80", false},
      {"OverlongThreeBytesAreBytes", "\xE0\x9F\xBF", "\xC0\x9F\xBF", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Equal(c.a, c.b), c.equal);
    EXPECT_EQ(Key(c.a) == Key(c.b), c.equal);
  }
}

// The stand-ins answer 0, as the Windows functions do, where there is no
// text to compare or no sort key asked for.
TEST(PortableNameComparison, RequestsWithoutTextAnswerNothing) {
  const DWORD sortKey = LCMAP_SORTKEY | NORM_IGNORECASE;
  char key[16] = {};
  EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, nullptr, -1, "a", -1), 0);
  EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, "a", -1, nullptr, -1), 0);
  EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, "A", -1, "a", -1), CSTR_EQUAL);
  EXPECT_EQ(LCMapStringA(LOCALE_USER_DEFAULT, sortKey, nullptr, -1, key, sizeof key), 0);
  EXPECT_EQ(LCMapStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, "a", -1, key, sizeof key), 0);
  EXPECT_EQ(LCMapStringA(LOCALE_USER_DEFAULT, sortKey, "a", -1, key, sizeof key), 2);
}

// A byte of code page 1252 takes two bytes of the key, so that names of
// half the length reach the size where the key, with its closing zero, no
// longer fits the merge's first buffer of 256 bytes.
TEST(PortableNameComparison, KeysAroundTheFirstBufferSize) {
  const struct {
    std::size_t highBytes, asciiBytes, keySize;
  } kCases[] = {{127, 0, 255}, {127, 1, 256}, {128, 0, 257}};
  for (const auto& c : kCases) {
    SCOPED_TRACE("key of " + std::to_string(c.keySize) + " bytes");
    const std::string lower = std::string(c.highBytes, '\xE9') + std::string(c.asciiBytes, 'x');
    const std::string upper = std::string(c.highBytes, '\xC9') + std::string(c.asciiBytes, 'X');
    EXPECT_EQ(Key(lower).size(), c.keySize);
    EXPECT_EQ(Key(lower), Key(upper));
    EXPECT_TRUE(Equal(lower, upper));
    EXPECT_NE(Key(lower), Key(lower + "\xE9"));
    EXPECT_EQ(Key(std::string(c.highBytes, '\xDF')), Key(std::string(2 * c.highBytes, 'S')));
  }
}

// The sort key straight from the platform, as the merge asked for it before
// names of ASCII bytes took the table.
std::string ServiceKey(const std::string& name) {
  const DWORD flags = LCMAP_SORTKEY | NORM_IGNORECASE;
  const int length = static_cast<int>(name.size());
  const int needed = LCMapStringA(LOCALE_USER_DEFAULT, flags, name.data(), length, nullptr, 0);
  std::string key(static_cast<std::size_t>(needed), '\0');
  LCMapStringA(LOCALE_USER_DEFAULT, flags, name.data(), length, &key[0], needed);
  return key;
}

// Names of ASCII bytes alone are folded and hashed by the table in one pass,
// eight bytes at a time where the locale only makes ASCII capitals small,
// else a byte at a time; every other name asks the platform. Both must give
// the platform's key and the same hash of it, at each length around a word
// of eight and with the bytes that end the table's reach (0x7F, 0x80, "="),
// including after a longer name left its key in the reused buffer. ctest
// also runs this under a Turkish locale, where "I" is no ASCII letter's
// capital and the byte path is taken.
TEST(PortableNameComparison, PlainNamesTakeTheTableWithTheServiceKey) {
  const AsciiFolds folds = LocaleAsciiFolds();
  inisections::NameKeys keys;
  keys.Make(std::string(100, 'Q'));
  for (std::size_t length = 1; length <= 25; ++length) {
    for (const char last : {'a', 'Z', '\x7F', '\x80', '\xC9', '=', '\0'}) {
      std::string name;
      for (std::size_t i = 0; i + 1 < length; ++i) name += static_cast<char>(' ' + (i * 7) % 94);
      name += last;
      if (length > 2) std::swap(name[length / 2], name.back());
      SCOPED_TRACE("length " + std::to_string(length) + ", byte " +
                   std::to_string(static_cast<unsigned char>(last)));
      const bool plain = static_cast<unsigned char>(last) < 0x80 && last != '=' &&
                         name.find('=') == std::string::npos;
      const bool tabled = plain && name.find_first_of(folds.leavingAscii) == std::string::npos;
      EXPECT_EQ(keys.MakePlain(name), tabled);
      EXPECT_EQ(inisections::FoldsAsAscii(name), plain && folds.capitalsOnly);
      // A name is often a view of a line: the "=" behind it is not its own.
      const std::string line = name + "=1";
      EXPECT_EQ(keys.MakePlain(std::string_view(line).substr(0, name.size())), tabled);
      keys.Make(name);
      EXPECT_EQ(std::string(keys.Key()), ServiceKey(name));
      EXPECT_EQ(keys.Hash(), inisections::NameKeyHash(ServiceKey(name)));
    }
  }
  keys.Make("");
  EXPECT_EQ(keys.Key(), "");
  EXPECT_FALSE(keys.MakePlain(""));
}

}  // namespace
