// Switches the locale a library sees when it loads: the thread locale on
// Windows, the environment's numeric locale elsewhere.
#pragma once

// false when the machine lacks a locale whose list separator is ";".
bool UseSemicolonLocale();
void UseCommaLocale();
// Names compared as characters of UTF-8; false where names are bytes of an
// 8-bit code page whatever the locale (Windows).
bool UseUtf8Locale();
