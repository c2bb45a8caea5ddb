// Switches the locale a library sees when it loads: the thread locale on
// Windows, the environment's numeric locale elsewhere.
#pragma once

// false when the machine lacks a locale whose list separator is ";".
bool UseSemicolonLocale();
void UseCommaLocale();
// A UTF-8 locale of code page 1252; false where the locale has no character
// set of its own (Windows).
bool UseUtf8Locale();
