// Windows' own words for an error code, as a person reads them, with the
// number after them: "Bad EXE format (error 193)".
#pragma once

#include <string>

#include "platform/platform.h"

inline std::string SystemErrorText(DWORD code) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string words(text != nullptr ? text : "", text != nullptr ? length : 0);
  if (text != nullptr) LocalFree(text);
  // Some messages hold "%1" for the file's name ("%1 is not a valid Win32
  // application"), which the caller gives before them; the messages end
  // with a full stop and CR LF.
  for (std::size_t at = words.find("%1"); at != std::string::npos; at = words.find("%1", at))
    words.replace(at, 2, "the file");
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ' ||
                            words.back() == '.'))
    words.pop_back();
  const std::string number = "error " + std::to_string(code);
  return words.empty() ? number : words + " (" + number + ")";
}
