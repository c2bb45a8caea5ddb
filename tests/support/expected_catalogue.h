// The catalogue's bytes as the host must find them in a built plug-in,
// written out here on their own so that a slip in resources/ shows.
#pragma once

#include <cstddef>
#include <string>

struct ExpectedCatalogueEntry {
  const char* id;
  std::size_t size;
  std::string bytes;
};

// Every zero byte is written out; the literal's own one is dropped.
template <std::size_t N>
std::string LiteralBytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

inline const ExpectedCatalogueEntry kExpectedCatalogue[] = {
    {"#1", 34,
     LiteralBytes("GetSectionNames\0"   // 0..15
                  "GetSectionValues\0"  // 16..32
                  "\0")},               // 33: the empty name
    {"GETSECTIONNAMES", 163,
     LiteralBytes("\0"                                    // 0: empty first string
                  "S\0"                                   // 1: result
                  "AS\0"                                  // 3: arguments
                  "Result:=GetSectionNames(inifile)\r\n"  // 6: help, 156 bytes
                  "\r\n"
                  "creates a list of the section names from an ini file.\r\n"
                  "be sure to convert to a true list by using the List() function.\r\n"
                  "\0")},  // 162
    {"GETSECTIONVALUES", 175,
     LiteralBytes("\0"                                              // 0: empty first string
                  "S\0"                                             // 1: result
                  "ASS\0"                                           // 3: arguments
                  "Result:= GetSectionValues(inifile,section)\r\n"  // 7: help, 167 bytes
                  "\r\n"
                  "creates a list of the section values from an ini file.\r\n"
                  "be sure to convert to a true list by using the List() function.\r\n"
                  "\0")},  // 174
};
