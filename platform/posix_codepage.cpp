// The ANSI code page of the portable build, chosen once as Wine chooses it
// from the environment: the Linux locale of LC_CTYPE names a Windows locale,
// and that locale's ANSI code page is the answer. INISECTIONS_CODEPAGE, a
// number, names a code page outright for a host that wants the answers of
// another Windows; only the code pages the tables hold are taken.
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "codepage/code_page.h"
#include "platform/locale_code_pages.h"
#include "platform/platform.h"
#include "platform/posix_locale_names.h"

namespace {

constexpr UINT kDefaultCodePage = 1252;

// Reads the environment as newlocale(..., "") does, once per load; only a
// host changing its environment at that moment could race with it.
const char* variable(const char* name) {
  return std::getenv(name);  // NOLINT(concurrency-mt-unsafe)
}

}  // namespace

// The override, when it is all digits and a known code page; else 0.
UINT inisections::CodePageOverride() {
  const char* text = variable("INISECTIONS_CODEPAGE");
  if (text == nullptr || *text == '\0' || std::strlen(text) > 5) return 0;
  for (const char* p = text; *p != '\0'; ++p)
    if (*p < '0' || *p > '9') return 0;
  const unsigned long codePage = std::strtoul(text, nullptr, 10);
  return inisections::codepage::Holds(static_cast<unsigned>(codePage)) ? static_cast<UINT>(codePage)
                                                                       : 0;
}

namespace {

const char* nonEmptyVariable(const char* name) {
  const char* value = variable(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

UINT codePageOfWindowsLocale(const std::string& name) {
  for (const auto& locale : inisections::kLocaleCodePages)
    if (name == locale.name) return locale.codePage;
  return 0;
}

UINT chooseCodePage() {
  if (const UINT codePage = inisections::CodePageOverride()) return codePage;
  return inisections::CodePageOfLinuxLocale(
      inisections::LinuxLocaleName("LC_CTYPE", LC_CTYPE_MASK).c_str());
}

}  // namespace

// The name of the Linux locale that Wine reads a category of its locale
// from (LC_CTYPE the code page, LC_MESSAGES the user locale). Wine takes
// the category as the C library resolves it; when that locale is not
// installed it reads C, and then takes LC_ALL at its word, installed or not.
// So an uninstalled LANG=ru_RU.UTF-8 gives 1252, an uninstalled
// LC_ALL=ru_RU.UTF-8 gives 1251.
inisections::LinuxLocaleSource inisections::FindLinuxLocale(const char* category, int mask) {
  LinuxLocaleSource source;
  const char* variable = "LC_ALL";
  const char* name = nonEmptyVariable(variable);
  if (name == nullptr) name = nonEmptyVariable(variable = category);
  if (name == nullptr) name = nonEmptyVariable(variable = "LANG");
  if (name == nullptr) return source;
  source.variable = variable;
  source.value = name;
  locale_t probe = newlocale(mask, name, static_cast<locale_t>(0));
  source.installed = probe != static_cast<locale_t>(0);
  if (source.installed) freelocale(probe);
  return source;
}

std::string inisections::LinuxLocaleName(const char* category, int mask) {
  const LinuxLocaleSource source = FindLinuxLocale(category, mask);
  if (source.variable == "LC_ALL" || (!source.variable.empty() && source.installed))
    return source.value;
  return "C";
}

// language[_TERRITORY][.codeset][@modifier] names the Windows locale
// language[-Script][-TERRITORY], where the modifiers latin and cyrillic give
// the script and Wine drops any other (ru_RU@euro is ru-RU). Letter case
// does not matter, and "-" serves as "_" does.
std::string inisections::WindowsLocaleName(const char* linuxName) {
  const std::string name = lowerCase(linuxName);
  const std::size_t modifierAt = name.find('@');
  const std::string modifier =
      modifierAt == std::string::npos ? std::string() : name.substr(modifierAt + 1);
  const std::string base = name.substr(0, std::min(name.find('.'), modifierAt));
  const std::size_t territoryAt = base.find_first_of("_-");
  const std::string language = base.substr(0, territoryAt);
  std::string windowsName = language;
  if (modifier == "latin") windowsName += "-latn";
  if (modifier == "cyrillic") windowsName += "-cyrl";
  if (territoryAt != std::string::npos) windowsName += "-" + base.substr(territoryAt + 1);
  return windowsName;
}

// C, POSIX and a name that names no Windows locale of a known code page
// give 1252.
UINT inisections::CodePageOfLinuxLocale(const char* linuxName) {
  const UINT codePage = codePageOfWindowsLocale(WindowsLocaleName(linuxName));
  return codePage != 0 ? codePage : kDefaultCodePage;
}

extern "C" {

UINT GetACP() {
  static const UINT codePage = chooseCodePage();
  return codePage;
}

}  // extern "C"
