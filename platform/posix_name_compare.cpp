// Name comparison for the portable build: letter case is ignored as
// CompareStringA ignores it in the ANSI code page (GetACP), whatever the
// Linux locale's character set, by the tables that the Win32 test programs
// derive from the service under a locale of that code page, and by the
// user's locale's own where it weighs two letters as one (Czech "ch").
// Equality is equality of the sort keys of sortkey/, so the key handed out
// by LCMapStringA agrees with CompareStringA by construction. This file
// holds the kernel32 stand-ins and the one choice of tables per process.
#include <locale.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "codepage/code_page.h"
#include "platform/platform.h"
#include "platform/posix_locale_names.h"
#include "sortkey/sort_key.h"

namespace {

namespace sortkey = inisections::sortkey;

// The tables of the code page in use, with those of the user's locale
// where it has its own: Wine takes the locale from LC_MESSAGES, and its
// tables apply where they are of the code page in use. GetACP answers only
// code pages of the table, and 1252 where it has no other.
sortkey::CodePageNames chosenTables() {
  const sortkey::CodePageNames* page = sortkey::FindCodePageNames(GetACP());
  if (page == nullptr) page = sortkey::FindCodePageNames(1252);
  sortkey::CodePageNames tables = *page;
  const std::string name = inisections::WindowsLocaleName(
      inisections::LinuxLocaleName("LC_MESSAGES", LC_MESSAGES_MASK).c_str());
  if (const sortkey::LocaleWeights* own = sortkey::FindLocaleWeights(name, GetACP())) {
    tables.rows = own->rows;
    tables.accents = own->accents;
  }
  return tables;
}

// Read once, at the first comparison, and released when the library
// unloads.
const sortkey::CharacterWeights& characterWeights() {
  static const sortkey::CharacterWeights weights(chosenTables());
  return weights;
}

// The lead bytes of the code page in use, read from its whole tables at
// the first byte above 0x7F that is asked about, not at the first
// comparison.
struct LeadBytes {
  LeadBytes() {
    if (!characterWeights().DoubleByte()) return;
    const inisections::codepage::CodePage& page = *inisections::codepage::Find(GetACP());
    for (int c = 0x80; c < 0x100; ++c)
      lead[c] = inisections::codepage::IsLead(page, static_cast<unsigned char>(c));
  }
  bool lead[256] = {};
};

// The key of a name, made in state.
std::string_view comparisonKey(DWORD flags, const char* text, int length,
                               sortkey::KeyState& state) {
  const std::size_t n = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
  if (flags & NORM_IGNORECASE)
    return sortkey::MakeSortKey(characterWeights(), reinterpret_cast<const unsigned char*>(text), n,
                                state);
  return {text, n};
}

}  // namespace

extern "C" {

int CompareStringA(LCID, DWORD flags, const char* a, int aLength, const char* b, int bLength) {
  if (a == nullptr || b == nullptr) return 0;
  sortkey::KeyState first, second;
  const int order =
      comparisonKey(flags, a, aLength, first).compare(comparisonKey(flags, b, bLength, second));
  return order < 0 ? CSTR_LESS_THAN : order > 0 ? CSTR_GREATER_THAN : CSTR_EQUAL;
}

int LCMapStringA(LCID, DWORD flags, const char* source, int sourceLength, char* target,
                 int targetLength) {
  if (source == nullptr || !(flags & LCMAP_SORTKEY)) return 0;
  sortkey::KeyState state;
  const std::string_view key = comparisonKey(flags, source, sourceLength, state);
  // Like a Windows sort key, the answer ends with a zero byte that counts.
  const int needed = static_cast<int>(key.size()) + 1;
  if (targetLength == 0) return needed;
  if (target == nullptr || targetLength < needed) return 0;
  std::memcpy(target, key.data(), key.size());
  target[key.size()] = '\0';
  return needed;
}

BOOL IsDBCSLeadByte(BYTE c) {
  if (c < 0x80) return 0;
  static const LeadBytes leads;
  return leads.lead[c] ? 1 : 0;
}

}  // extern "C"

// Each ASCII byte as the engine weighs it alone: a plain name holds only
// bytes that are one letter, their fold, with one accent or none
// (Vietnamese "P" and "R" carry 4, above the plain accent). Pairs whose
// bytes are all ASCII are the only ones a name of ASCII bytes can hold.
const inisections::AsciiSortKeys* inisections::AsciiSortKeyRules() {
  static const AsciiSortKeys rules = [] {
    const sortkey::CharacterWeights& weights = characterWeights();
    const sortkey::Accents& accents = weights.PairsAndAccents();
    AsciiSortKeys made{};
    made.writeAccents = sortkey::WriteAccentsOf;
    for (int c = 0; c < 0x80; ++c) {
      const auto byte = static_cast<unsigned char>(c);
      const sortkey::Weights& w = *weights.At(&byte, 1).weights;
      const int fold = weights.AsciiFolds()[c];
      const bool letter =
          (w.kind == sortkey::Weights::kLetter || w.kind == sortkey::Weights::kPairStart) &&
          !w.mark && w.letterCount == 1 && fold >= 0 && w.letters[0] == static_cast<char>(fold);
      // An accent of 0 would read as none.
      const bool accent = w.accentCount == 1 && w.accents[0] != 0;
      if (letter && (w.accentCount == 0 || accent)) {
        made.folds[c] = static_cast<std::int16_t>(fold);
        made.accents[c] = accent ? w.accents[0] : 0;
      } else {
        made.folds[c] = -1;
      }
    }
    for (const sortkey::AccentPair* p = accents.pairs; p != accents.pairsEnd; ++p) {
      if (p->bytes[0] >= 0x80 || p->bytes[1] >= 0x80) continue;
      made.pairs[p->bytes[0]][p->bytes[1] / 64] |= std::uint64_t{1} << (p->bytes[1] % 64);
    }
    return made;
  }();
  return &rules;
}
