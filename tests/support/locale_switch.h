// Switches the locale a library sees when it loads: the thread locale on
// Windows, the environment's numeric locale elsewhere.
#pragma once

// false when the machine lacks a locale whose list separator is ";".
bool UseSemicolonLocale();
void UseCommaLocale();
