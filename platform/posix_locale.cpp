// The list separator of the portable build is the one Wine gives the user
// locale (LOCALE_SLIST), which Wine takes from LC_MESSAGES: its Windows
// locale's separator from the list of those that are not ",", as Wine
// lists them; C and any locale Windows does not have give ",".
#include <locale.h>

#include <cstring>
#include <string>

#include "platform/locale_list_separators.h"
#include "platform/platform.h"
#include "platform/posix_locale_names.h"

namespace {

char separatorFromEnvironment() {
  return inisections::ListSeparatorOfLinuxLocale(
      inisections::LinuxLocaleName("LC_MESSAGES", LC_MESSAGES_MASK).c_str());
}

}  // namespace

char inisections::ListSeparatorOfLinuxLocale(const char* linuxName) {
  const std::string name = WindowsLocaleName(linuxName);
  for (const auto& locale : kLocaleListSeparators)
    if (name == locale.name) return locale.separator;
  return ',';
}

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
