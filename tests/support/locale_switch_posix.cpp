#include <locale.h>

#include <cstdlib>
#include <initializer_list>

#include "tests/support/locale_switch.h"

namespace {

// Puts the first of names that this machine has (for the categories of
// mask) in LC_ALL; false when it has none.
bool useFirstLocale(int mask, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    locale_t probe = newlocale(mask, name, static_cast<locale_t>(0));
    if (probe == static_cast<locale_t>(0)) continue;
    freelocale(probe);
    setenv("LC_ALL", name, 1);
    return true;
  }
  return false;
}

}  // namespace

bool UseSemicolonLocale() {
  return useFirstLocale(LC_NUMERIC_MASK, {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"});
}

void UseCommaLocale() { setenv("LC_ALL", "C", 1); }

bool UseUtf8Locale() {
  return useFirstLocale(LC_CTYPE_MASK, {"C.UTF-8", "C.utf8", "en_US.UTF-8", "de_DE.UTF-8"});
}
