// Files and result blocks for the tests.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

// A file with the given bytes, removed when the object goes. Its path is
// absolute, so that Windows does not look for it in its own directory.
class TempFile {
 public:
  explicit TempFile(std::string_view bytes, std::string_view suffix = ".ini");
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The absolute path of a file under tests/fixtures.
std::string FixturePath(std::string_view name);

std::string ReadFileBytes(const std::string& path);

// The folder in which the profile service looks for a file name without a
// folder: the Windows folder on Windows, the current folder elsewhere.
std::string BareNameFolder();

// The length of the folder that the service joins such a name to, as the
// system tells it (GetWindowsDirectoryA): on Windows the Windows folder,
// which BareNameFolder names too; the portable build answers as Windows does
// with the folder C:\windows.
std::size_t ServiceFolderChars();

// A literal's bytes, zero bytes included.
template <std::size_t N>
std::string withNuls(const char (&bytes)[N]) {
  return std::string(bytes, N - 1);
}
