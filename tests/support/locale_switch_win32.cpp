#include "platform/platform.h"
#include "tests/support/locale_switch.h"

namespace {
const LCID original = GetThreadLocale();
}

// German: "," is the decimal point and ";" the list separator.
bool UseSemicolonLocale() { return SetThreadLocale(MAKELCID(0x0407, SORT_DEFAULT)) != 0; }

void UseCommaLocale() { SetThreadLocale(original); }

// The DLL's names are bytes of the ANSI code page in every locale.
bool UseUtf8Locale() { return false; }
