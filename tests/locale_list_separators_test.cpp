// The portable build's list of Windows locales whose list separator is not
// ",", held to the service: every locale Wine lists with a locale
// identifier of its own whose separator, in its ANSI code page, is one byte
// other than "," is in the list with that byte, and the list holds nothing
// else. A separator of more than one byte does not fit the two bytes the
// library asks for, which gives ",".
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <string>

#include "platform/locale_list_separators.h"
#include "platform/platform.h"

namespace {

BOOL CALLBACK collectLocale(LPWSTR wideName, DWORD flags, LPARAM found) {
  if (flags & LOCALE_ALTERNATE_SORTS) return TRUE;
  if (LocaleNameToLCID(wideName, 0) == LOCALE_CUSTOM_UNSPECIFIED) return TRUE;
  DWORD codePage = 0;
  WCHAR separator[8] = {};
  if (GetLocaleInfoEx(wideName, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                      reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(WCHAR)) == 0 ||
      GetLocaleInfoEx(wideName, LOCALE_SLIST, separator, 8) == 0)
    return TRUE;
  // Wine runs a locale of no ANSI code page of its own under UTF-8.
  char bytes[8] = {};
  const int n = WideCharToMultiByte(codePage == 0 ? CP_UTF8 : codePage, 0, separator, -1, bytes,
                                    sizeof bytes, nullptr, nullptr);
  if (n != 2 || bytes[0] == ',') return TRUE;
  std::string name;
  for (const wchar_t* p = wideName; *p != 0; ++p)
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  (*reinterpret_cast<std::map<std::string, char>*>(found))[name] = bytes[0];
  return TRUE;
}

std::string Entry(const std::string& name, char separator) {
  char text[64];
  std::snprintf(text, sizeof text, "{\"%s\", '\\x%02X'}", name.c_str(),
                static_cast<unsigned char>(separator));
  return text;
}

TEST(LocaleListSeparators, ListIsTheServices) {
  std::map<std::string, char> service;
  ASSERT_TRUE(
      EnumSystemLocalesEx(collectLocale, LOCALE_ALL, reinterpret_cast<LPARAM>(&service), nullptr));
  std::map<std::string, char> listed;
  for (const auto& locale : inisections::kLocaleListSeparators)
    listed[locale.name] = locale.separator;
  for (const auto& [name, separator] : service) {
    const auto found = listed.find(name);
    EXPECT_TRUE(found != listed.end() && found->second == separator)
        << "not listed so: " << Entry(name, separator);
  }
  for (const auto& [name, separator] : listed)
    EXPECT_EQ(service.count(name), 1u) << Entry(name, separator) << " is not the service's";
}

}  // namespace
