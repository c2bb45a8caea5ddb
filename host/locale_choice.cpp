#include "host/locale_choice.h"

#include "platform/platform.h"

// The same calls the library makes, through the same seam, on both
// platforms; only the reason given differs per platform.
unsigned HostCodePage() { return GetACP(); }

char HostListSeparator() {
  char buffer[2] = {0, 0};
  if (GetLocaleInfoA(GetThreadLocale(), LOCALE_SLIST, buffer, sizeof buffer) > 0 &&
      buffer[0] != '\0')
    return buffer[0];
  return ',';
}
