#include "host/locale_choice.h"
#include "platform/platform.h"

unsigned HostCodePage() { return GetACP(); }

char HostListSeparator() {
  char buffer[2] = {0, 0};
  if (GetLocaleInfoA(GetThreadLocale(), LOCALE_SLIST, buffer, sizeof buffer) > 0 &&
      buffer[0] != '\0')
    return buffer[0];
  return ',';
}

std::string LocaleChoiceText() {
  return "code page " + std::to_string(HostCodePage()) + " and list separator '" +
         std::string(1, HostListSeparator()) + "', from the Windows user locale";
}
