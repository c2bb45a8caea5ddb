// Which ANSI code page and list separator the plug-in takes in this
// process, and why, for the person at the terminal. The host asks the same
// seam the library asks (GetACP, GetLocaleInfoA with LOCALE_SLIST): on
// Windows kernel32 answers both, and the portable host links the portable
// library's own platform code, which reads the same environment, so the
// library needs no export for it. The reason given is per platform.
#pragma once

#include <string>

unsigned HostCodePage();
char HostListSeparator();

// One line: "code page 1251, from LC_CTYPE=ru_RU.UTF-8; list separator
// ',', from LC_MESSAGES=..." with a locale that is not installed named.
std::string LocaleChoiceText();
