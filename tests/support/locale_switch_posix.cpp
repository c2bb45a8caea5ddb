#include <locale.h>

#include <cstdlib>
#include <initializer_list>

#include "tests/support/locale_switch.h"

bool UseSemicolonLocale() {
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"}) {
    locale_t probe = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0));
    if (probe == static_cast<locale_t>(0)) continue;
    freelocale(probe);
    setenv("LC_ALL", name, 1);
    return true;
  }
  return false;
}

void UseCommaLocale() { setenv("LC_ALL", "C", 1); }

bool UseUtf8Locale() {
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "de_DE.UTF-8"}) {
    locale_t probe = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(0));
    if (probe == static_cast<locale_t>(0)) continue;
    freelocale(probe);
    setenv("LC_ALL", name, 1);
    return true;
  }
  return false;
}
