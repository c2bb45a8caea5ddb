#include "host/file_note.h"
#include "host/system_error_win32.h"
#include "platform/platform.h"

namespace {

// Windows looks for a file name without a folder in the Windows folder,
// not in the current one.
bool hasFolder(const std::string& file) { return file.find_first_of("\\/:") != std::string::npos; }

// The Windows folder, or "" when it cannot be had.
std::string windowsFolder() {
  char windows[MAX_PATH];
  const UINT length = GetWindowsDirectoryA(windows, sizeof windows);
  return length > 0 && length < sizeof windows ? std::string(windows, length) : std::string();
}

}  // namespace

std::string PluginFilePath(const std::string& file) {
  if (hasFolder(file)) return file;
  const std::string folder = windowsFolder();
  return folder.empty() ? file : folder + "\\" + file;
}

std::optional<std::string> UnreadableFileNote(const std::string& file) {
  if (file.empty()) return std::string("is an empty name");
  const std::string path = PluginFilePath(file);
  std::string where;
  if (path != file)
    where = " in " + windowsFolder() + " (where a name without a folder is looked for)";
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
      return "does not exist" + where;
    return "cannot be read: " + SystemErrorText(code);
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::string("is a folder, not a file");
  HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return "cannot be read: " + SystemErrorText(GetLastError());
  CloseHandle(handle);
  return std::nullopt;
}

// Windows' service reads a file of any size.
std::optional<std::string> OversizeFileNote(const std::string&) { return std::nullopt; }
