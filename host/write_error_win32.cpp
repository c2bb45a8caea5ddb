/*
 * Prefers errno's text, then the calling thread's last system error, else returns empty.
 */
#include <cstring>

#include "host/system_error_win32.h"
#include "host/write_error.h"

std::string WriteErrorReason(int errnoValue) {
  if (errnoValue != 0) return std::strerror(errnoValue);
  const DWORD code = GetLastError();
  return code != 0 ? SystemErrorText(code) : "";
}
