// The library meets the operating system at two seams. This header is the
// first: the kernel32-shaped calls (global memory, locale, name comparison,
// the private-profile request), which on Windows are kernel32's own and
// elsewhere our stand-ins, declared here with the same names and
// signatures. One call is ours alone, AsciiSortKeyRules: how the locale's
// case-ignoring sort keys treat ASCII bytes, so that the merge makes the key
// of a name of ASCII bytes without asking LCMapStringA for it; Windows' keys
// are weights, so there it answers null and every name asks. The second seam
// is ProfileSource (platform/profile_source.h), where every profile request
// of a call turns; each platform fills it in once.
// Nothing but this header includes a Windows header or asks which platform
// it is on.
#pragma once

#include <cstddef>
#include <cstdint>

namespace inisections {
// What AsciiSortKeyRules answers where sort keys are folded bytes.
struct AsciiSortKeys {
  // Row c: the byte that ASCII byte c stands for in a key, where no pair
  // takes it; -1 where it stands for more than one letter and its accent
  // (nothing, two letters, a mark that adds to the accent before it).
  std::int16_t folds[0x80];
  // Row c: the accent that byte c, where it has a fold, gives its letter
  // among the key's accents; 0 where it gives none. A name's accents, all
  // but those at its end that count for nothing, follow its letters.
  std::uint8_t accents[0x80];
  // Writes the part of the key of a name of n bytes, each of which has a
  // fold, that follows its letters, from their accents (accentOf is
  // accents) into out, which has room for 1 + 2 * n bytes; answers the end.
  char* (*writeAccents)(char* out, const unsigned char* accentOf, const unsigned char* name,
                        std::size_t n);
  // Row c, bit d of word d / 64: c then d begin one letter (a pair such as
  // Czech "ch", or the first two bytes of a triple such as Hungarian "dzs").
  // Pairs are as the service spells them: "cH" is no pair where "ch" is.
  std::uint64_t pairs[0x80][2];
};
}  // namespace inisections

#if defined(_WIN32)

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// Exports are named by the module definition file.
#define INISECTIONS_EXPORT

namespace inisections {
// Windows sort keys are weights, not folded bytes: every name asks
// LCMapStringA.
inline const AsciiSortKeys* AsciiSortKeyRules() { return nullptr; }
}  // namespace inisections

#else

#define WINAPI
#define INISECTIONS_EXPORT __attribute__((visibility("default")))

using BOOL = int;
using BYTE = unsigned char;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using LCID = DWORD;
using LCTYPE = DWORD;
using SIZE_T = std::size_t;
using HGLOBAL = void*;

constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_LOCKCOUNT = 0x00FF;
constexpr UINT GMEM_INVALID_HANDLE = 0x8000;
constexpr LCTYPE LOCALE_SLIST = 0x000C;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr DWORD NORM_IGNORECASE = 0x00000001;
constexpr DWORD LCMAP_SORTKEY = 0x00000400;
constexpr int CSTR_LESS_THAN = 1;
constexpr int CSTR_EQUAL = 2;
constexpr int CSTR_GREATER_THAN = 3;

extern "C" {

// Movable blocks addressed by handles; exported so that a host can read and
// free the result blocks it receives.
INISECTIONS_EXPORT HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
INISECTIONS_EXPORT void* GlobalLock(HGLOBAL block);
INISECTIONS_EXPORT BOOL GlobalUnlock(HGLOBAL block);
INISECTIONS_EXPORT SIZE_T GlobalSize(HGLOBAL block);
INISECTIONS_EXPORT UINT GlobalFlags(HGLOBAL block);
INISECTIONS_EXPORT HGLOBAL GlobalFree(HGLOBAL block);

LCID GetThreadLocale();
// The ANSI code page, chosen once from the environment (posix_codepage.cpp).
UINT GetACP();
int GetLocaleInfoA(LCID locale, LCTYPE type, char* data, int size);
int CompareStringA(LCID locale, DWORD flags, const char* a, int aLength, const char* b,
                   int bLength);
int LCMapStringA(LCID locale, DWORD flags, const char* source, int sourceLength, char* target,
                 int targetLength);
BOOL IsDBCSLeadByte(BYTE c);

// The library asks ProfileSource instead; the portable request is in the
// test library only, for the benchmarks that time the bare requests.
DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                               char* buffer, DWORD size, const char* fileName);
}

namespace inisections {
// How the case-ignoring sort key that LCMapStringA makes treats ASCII bytes:
// the key of a name of ASCII bytes, no two of which begin a letter by pairs,
// and each of which has a fold, is their folds' bytes, what writeAccents
// makes of their accents, and a zero byte.
const AsciiSortKeys* AsciiSortKeyRules();

// The ANSI code page that Wine gives a process under the Linux locale of
// that name (LC_CTYPE's): 874, 932, 936, 949, 950 or 1250-1258, else 1252.
UINT CodePageOfLinuxLocale(const char* linuxName);

// The list separator that Wine gives a process under the Linux locale of
// that name (LC_MESSAGES'): ";" for most of Europe, "," for C, en_US and
// any locale Windows does not have.
char ListSeparatorOfLinuxLocale(const char* linuxName);
}  // namespace inisections

#endif
