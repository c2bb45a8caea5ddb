#include "platform/platform.h"
#include "tests/campaign/crash_exit.h"

namespace {

LONG WINAPI exitWithCode(EXCEPTION_POINTERS* exception) {
  TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

// Without this, Wine starts its debugger on an unhandled fault.
void ExitQuietlyOnCrash() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  SetUnhandledExceptionFilter(exitWithCode);
}
