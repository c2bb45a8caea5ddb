// Asks kernel32's GetPrivateProfileStringA about names of every length the
// library guards against, each in a child process of its own, since some of
// them crash it. Prints one line per request: the answer, if the child lived
// to give one, and the child's exit code. The limits in functions/request_limits.h come from
// its output under Wine 8.
//
// usage (in an empty folder): wine long_names_probe.exe
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

const std::size_t kNameLengths[] = {32766, 32767, 32768, 65535, 65536, 65541, 100000};
const std::size_t kFileLengths[] = {248, 249, 259, 260, 261, 1000, 20000, 32767, 40000};

void writeFile(const char* path, const std::string& bytes) {
  FILE* out = std::fopen(path, "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

// One request; the answer and its first name, as "answer first-name-length".
int ask(const std::string& kind, std::size_t length) {
  std::vector<char> buffer(1 << 18);
  const std::string name(length, 'a');
  DWORD answer = 0;
  if (kind == "section") {  // the key list of a section no file has
    writeFile("pre.ini", "a=b\r\n[s]\r\nk=1\r\n");
    answer = GetPrivateProfileStringA(name.c_str(), nullptr, nullptr, buffer.data(), 16384,
                                      ".\\pre.ini");
  } else if (kind == "section-in-file") {
    writeFile("long.ini", "[" + name + "]\r\nk=1\r\n");
    answer = GetPrivateProfileStringA(name.c_str(), "k", "", buffer.data(), 2048, ".\\long.ini");
  } else if (kind == "key-in-file") {
    writeFile("long.ini", "[s]\r\n" + name + "=1\r\n");
    answer = GetPrivateProfileStringA("s", name.c_str(), "", buffer.data(), 2048, ".\\long.ini");
  } else if (kind == "bare-file") {
    answer =
        GetPrivateProfileStringA(nullptr, nullptr, nullptr, buffer.data(), 16384, name.c_str());
  } else if (kind == "file-in-folder") {
    const std::string path = "Z:\\tmp\\" + name.substr(7);
    answer =
        GetPrivateProfileStringA(nullptr, nullptr, nullptr, buffer.data(), 16384, path.c_str());
  }
  std::printf("answer %lu, first name or value %u bytes; ", static_cast<unsigned long>(answer),
              static_cast<unsigned>(std::strlen(buffer.data())));
  return 0;
}

LONG WINAPI exitWithCode(EXCEPTION_POINTERS* exception) {
  ExitProcess(exception->ExceptionRecord->ExceptionCode);
}

void probe(const char* self, const char* kind, std::size_t length) {
  std::printf("%-16s %6u: ", kind, static_cast<unsigned>(length));
  std::fflush(stdout);
  std::string command = std::string("\"") + self + "\" " + kind + " " + std::to_string(length);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::printf("cannot start\n");
    return;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  // A child that crashed printed no answer; one whose stack was overwritten
  // may even end with code 0.
  std::printf("exit code 0x%08lX\n", static_cast<unsigned long>(code));
  std::fflush(stdout);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) {
    // A crash ends the child with the exception's code, without a debugger.
    SetUnhandledExceptionFilter(exitWithCode);
    return ask(argv[1], std::strtoul(argv[2], nullptr, 10));
  }
  for (const char* kind : {"section", "section-in-file", "key-in-file"})
    for (std::size_t length : kNameLengths) probe(argv[0], kind, length);
  for (const char* kind : {"bare-file", "file-in-folder"})
    for (std::size_t length : kFileLengths) probe(argv[0], kind, length);
  return 0;
}
