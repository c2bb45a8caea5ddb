// Text between the plug-in's ANSI code page and Unicode, by the same tables
// the portable reader converts files with, which are the service's own
// answers. The host needs it to take a name typed at a UTF-8 terminal into
// the code page and to show an answer back, and to see that two names
// differ only in case or in how they were encoded.
#pragma once

#include <string>

// Code-page bytes as UTF-16, each character as the code page reads it: a
// lead byte and the byte after it, or a byte alone. Empty when the code
// page is one we hold no table of.
std::u16string CodePageToUtf16(const std::string& bytes, unsigned codePage);

// UTF-16 as the code page writes it; missing is set when a character had no
// exact match and came out as a look-alike or "?".
std::string Utf16ToCodePage(const std::u16string& text, unsigned codePage, bool& missing);

// UTF-8 and UTF-16; an invalid UTF-8 sequence reads as U+FFFD.
std::u16string Utf8ToUtf16(const std::string& text);
std::string Utf16ToUtf8(const std::u16string& text);

// True when the code page is one whose bytes the host can convert.
bool CanConvert(unsigned codePage);

// Letters in one case, for comparing names loosely: ASCII, Latin-1 and
// Latin Extended-A, Greek, Cyrillic and the fullwidth Latin letters.
std::u16string FoldCase(std::u16string text);
