// The list separator of the portable build follows the environment's numeric
// locale the way Windows' regional settings pair them: where the decimal
// point is a comma, lists are separated by semicolons.
#include <langinfo.h>
#include <locale.h>

#include <clocale>
#include <cstring>

#include "platform/platform.h"

namespace {

char separatorFromEnvironment() {
  locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (numeric == static_cast<locale_t>(0)) return ',';
  const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
  const char separator = (radix != nullptr && std::strcmp(radix, ",") == 0) ? ';' : ',';
  freelocale(numeric);
  return separator;
}

}  // namespace

extern "C" {

LCID GetThreadLocale() { return LOCALE_USER_DEFAULT; }

int GetLocaleInfoA(LCID, LCTYPE type, char* data, int size) {
  if (type != LOCALE_SLIST) return 0;
  const char value[2] = {separatorFromEnvironment(), '\0'};
  if (size == 0) return 2;
  if (size < 2 || data == nullptr) return 0;
  std::memcpy(data, value, 2);
  return 2;
}

}  // extern "C"
