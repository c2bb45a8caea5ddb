/*
 * Gives the current directory, and the length of "C:\windows", 10 characters.
 */
#include <filesystem>

#include "tests/support/test_files.h"

std::string BareNameFolder() { return std::filesystem::current_path().string(); }

std::size_t ServiceFolderChars() { return std::string_view("C:\\windows").size(); }
