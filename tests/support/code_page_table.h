// The committed form of a code page's conversions (platform/cp<N>_code_page.txt):
// what the service answers for every character, and the table written from
// those answers. tests/code_page_fixture.cpp fills them from the service
// under Wine; tests/code_page_tables_test.cpp from the reader's own tables.
#pragma once

#include <map>
#include <string>
#include <vector>

// What the service answers for every character, in both directions.
struct Service {
  bool lead[256] = {};
  char16_t single[256] = {};
  std::map<unsigned, char16_t> pairs;  // (lead << 8 | trail) -> unit
  std::vector<unsigned> encode;        // unit -> byte, or lead << 8 | trail
  unsigned encodeDefault = 0;
  char16_t pairDefault = 0;
  std::vector<std::string> problems;
};

// The table's text, as the committed files hold it.
std::string FormatTable(const Service& service, unsigned codePage);

std::string Hex(unsigned value, int digits);
std::string BytesHex(unsigned bytes);
