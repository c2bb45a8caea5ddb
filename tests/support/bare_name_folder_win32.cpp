/*
 * Asks Windows for its folder; a failed call returns 0, hence an empty string.
 */
#include "platform/platform.h"
#include "tests/support/test_files.h"

std::string BareNameFolder() {
  char folder[MAX_PATH] = {};
  return std::string(folder, GetWindowsDirectoryA(folder, MAX_PATH));
}

std::size_t ServiceFolderChars() { return BareNameFolder().size(); }
