// How the portable build reads a Linux locale as Wine does: which Linux
// locale a category of Wine's is taken from, and the Windows locale it
// names.
#pragma once

#include <string>

namespace inisections {

// The Linux locale that Wine takes for a category: LC_ALL as given, else
// the category's variable (such as "LC_CTYPE", with mask LC_CTYPE_MASK) or
// LANG when that locale is installed, else "C".
std::string LinuxLocaleName(const char* category, int mask);

// Where LinuxLocaleName looked, for a host that tells its user: the
// variable that was set ("LC_ALL", the category's or "LANG"; empty when none
// is), its value, and whether that locale is installed here.
struct LinuxLocaleSource {
  std::string variable;
  std::string value;
  bool installed = false;
};
LinuxLocaleSource FindLinuxLocale(const char* category, int mask);

// The code page INISECTIONS_CODEPAGE names, when it names a known one;
// else 0.
unsigned CodePageOverride();

// The lower-case name of the Windows locale a Linux locale name names
// ("sr_RS.UTF-8@latin" is "sr-latn-rs"); "c" for C.
std::string WindowsLocaleName(const char* linuxName);

}  // namespace inisections
