// The one driver of the Win32 programs that derive a table from the service:
// "check|write CODEPAGE FILE...", run under a locale of that code page. Each
// program derives its files' text from the service and hands each file to
// KeepFixtureFile, which writes it or holds the committed file to it; the
// program's checks of the rules then run either way.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/test_files.h"

struct FixtureCommand {
  bool write = false;
  UINT codePage = 0;
  std::vector<std::string> paths;
};

// What a committed file's bytes differ in from the service's answers, a
// line each; none when they hold.
using FixtureDifferences = std::function<std::vector<std::string>(const std::string& committed)>;

// The differences of a file whose committed bytes must be text exactly.
inline FixtureDifferences SameBytesAs(const std::string& text) {
  return [text](const std::string& committed) {
    return committed == text
               ? std::vector<std::string>{}
               : std::vector<std::string>{"differs from the service; write it anew and compare"};
  };
}

// Writes text to path (write), or holds the committed file at path to the
// service (check); false, after saying why, when it cannot be written or
// does not hold.
inline bool KeepFixtureFile(const FixtureCommand& command, const std::string& path,
                            const std::string& text, const FixtureDifferences& differences) {
  if (command.write) {
    FILE* out = std::fopen(path.c_str(), "wb");
    bool written = out != nullptr && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (out != nullptr && std::fclose(out) != 0) written = false;
    std::printf(written ? "%s written\n" : "cannot write %s\n", path.c_str());
    return written;
  }
  const std::vector<std::string> lines = differences(ReadFileBytes(path));
  for (const std::string& line : lines) std::printf("%s: %s\n", path.c_str(), line.c_str());
  return lines.empty();
}

// Reads the command line, between minFiles and maxFiles files, and runs
// run(command), whose answer is whether everything held. Exits with 0 when
// it did, 1 when it did not or the process's ANSI code page is not the one
// asked for, 2 for a bad command line.
template <typename Run>
int RunFixture(int argc, char** argv, const char* program, std::size_t minFiles,
               std::size_t maxFiles, Run run) {
  const std::size_t files = argc > 3 ? static_cast<std::size_t>(argc - 3) : 0;
  if (argc < 4 || files < minFiles || files > maxFiles ||
      (std::strcmp(argv[1], "check") != 0 && std::strcmp(argv[1], "write") != 0)) {
    std::fprintf(stderr, "usage: %s check|write CODEPAGE FILE%s\n", program,
                 maxFiles > 1 ? " [FILE]" : "");
    return 2;
  }
  FixtureCommand command;
  command.write = std::strcmp(argv[1], "write") == 0;
  command.codePage = static_cast<UINT>(std::strtoul(argv[2], nullptr, 10));
  command.paths.assign(argv + 3, argv + argc);
  // The test prefix's code page and user locale follow the environment's
  // language.
  if (GetACP() != command.codePage) {
    std::printf("the ANSI code page is %u, not %u: run under a locale of code page %u\n", GetACP(),
                command.codePage, command.codePage);
    return 1;
  }
  return run(command) ? 0 : 1;
}

// The name of the Windows user locale, whose rules the service compares by.
inline std::string UserLocaleName() {
  wchar_t wide[LOCALE_NAME_MAX_LENGTH] = {};
  const int length = GetUserDefaultLocaleName(wide, LOCALE_NAME_MAX_LENGTH);
  return std::string(wide, wide + (length > 0 ? length - 1 : 0));
}
