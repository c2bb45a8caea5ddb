/*
 * Puts the host's code page and list separator into one line.
 */
#include "host/locale_choice.h"

std::string LocaleChoiceText() {
  return "code page " + std::to_string(HostCodePage()) + " and list separator '" +
         std::string(1, HostListSeparator()) + "', from the Windows user locale";
}
