// The command line the Win32 programs that derive a table from the service
// share: "check|write CODEPAGE TABLE", run under a locale of that code page.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"

struct FixtureCommand {
  bool write = false;
  UINT codePage = 0;
  std::string path;
};

// Reads the command line into command; 0 when it is usable, else the exit
// status, after saying why: 2 for a bad command line, 1 when the process's
// ANSI code page is not the one asked for.
inline int ReadFixtureCommand(int argc, char** argv, const char* program, FixtureCommand& command) {
  if (argc != 4 || (std::strcmp(argv[1], "check") != 0 && std::strcmp(argv[1], "write") != 0)) {
    std::fprintf(stderr, "usage: %s check|write CODEPAGE TABLE\n", program);
    return 2;
  }
  command.write = std::strcmp(argv[1], "write") == 0;
  command.codePage = static_cast<UINT>(std::strtoul(argv[2], nullptr, 10));
  command.path = argv[3];
  // The test prefix's code page and user locale follow the environment's
  // language.
  if (GetACP() != command.codePage) {
    std::printf("the ANSI code page is %u, not %u: run under a locale of code page %u\n", GetACP(),
                command.codePage, command.codePage);
    return 1;
  }
  return 0;
}

// The name of the Windows user locale, whose rules the service compares by.
inline std::string UserLocaleName() {
  wchar_t wide[LOCALE_NAME_MAX_LENGTH] = {};
  const int length = GetUserDefaultLocaleName(wide, LOCALE_NAME_MAX_LENGTH);
  return std::string(wide, wide + (length > 0 ? length - 1 : 0));
}
