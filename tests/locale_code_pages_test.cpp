// The portable build's list of Windows locales and their ANSI code pages,
// held to the service: every locale Wine lists with one of those code pages
// and a locale identifier of its own is in the list with it, and the list
// holds nothing else.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "platform/locale_code_pages.h"
#include "platform/platform.h"

namespace {

bool ListedCodePage(unsigned codePage) {
  switch (codePage) {
    case 874:
    case 932:
    case 936:
    case 949:
    case 950:
      return true;
    default:
      return codePage >= 1250 && codePage <= 1258 && codePage != 1252;
  }
}

BOOL CALLBACK collectLocale(LPWSTR wideName, DWORD flags, LPARAM found) {
  if (flags & LOCALE_ALTERNATE_SORTS) return TRUE;
  if (LocaleNameToLCID(wideName, 0) == LOCALE_CUSTOM_UNSPECIFIED) return TRUE;
  DWORD codePage = 0;
  if (GetLocaleInfoEx(wideName, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                      reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(WCHAR)) == 0)
    return TRUE;
  if (!ListedCodePage(codePage)) return TRUE;
  std::string name;
  for (const wchar_t* p = wideName; *p != 0; ++p)
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  (*reinterpret_cast<std::map<std::string, unsigned>*>(found))[name] = codePage;
  return TRUE;
}

TEST(LocaleCodePages, ListIsTheServices) {
  std::map<std::string, unsigned> service;
  ASSERT_TRUE(
      EnumSystemLocalesEx(collectLocale, LOCALE_ALL, reinterpret_cast<LPARAM>(&service), nullptr));
  std::map<std::string, unsigned> listed;
  for (const auto& locale : inisections::kLocaleCodePages) listed[locale.name] = locale.codePage;
  for (const auto& [name, codePage] : service) {
    const auto found = listed.find(name);
    EXPECT_TRUE(found != listed.end() && found->second == codePage)
        << name << " has code page " << codePage << " and is not listed so";
  }
  for (const auto& [name, codePage] : listed)
    EXPECT_EQ(service.count(name), 1u) << name << " (" << codePage << ") is no such locale";
}

}  // namespace
