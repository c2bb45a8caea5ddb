#include <locale.h>

#include "host/locale_choice.h"
#include "platform/posix_locale_names.h"

namespace {

// Where a category's locale came from, in the words of the line.
std::string sourceText(const char* category, int mask) {
  const inisections::LinuxLocaleSource source = inisections::FindLinuxLocale(category, mask);
  if (source.variable.empty())
    return std::string("from the C locale (none of LC_ALL, ") + category + " and LANG is set)";
  const std::string setting = source.variable + "=" + source.value;
  if (source.installed) return "from " + setting;
  // Wine takes LC_ALL at its word; any other setting it reads as C.
  if (source.variable == "LC_ALL") return "from " + setting + ", which is not installed here";
  return "from the C locale: " + setting + " is not installed here";
}

}  // namespace

std::string LocaleChoiceText() {
  std::string text = "code page " + std::to_string(HostCodePage()) + ", ";
  if (const unsigned override = inisections::CodePageOverride()) {
    text += "from INISECTIONS_CODEPAGE=" + std::to_string(override);
  } else {
    text += sourceText("LC_CTYPE", LC_CTYPE_MASK);
  }
  text += "; list separator '" + std::string(1, HostListSeparator()) + "', " +
          sourceText("LC_MESSAGES", LC_MESSAGES_MASK);
  return text;
}
