#include <cstring>

#include "host/plugin.h"
#include "host/system_error_win32.h"
#include "platform/platform.h"

namespace {

class Win32Plugin : public Plugin {
 public:
  explicit Win32Plugin(HMODULE module) : module_(module) {}
  ~Win32Plugin() override { FreeLibrary(module_); }

  void* Function(const char* name) override {
    return reinterpret_cast<void*>(GetProcAddress(module_, name));
  }

  std::optional<std::string> TakeResult(void* handle) override {
    if (handle == nullptr) return std::nullopt;
    std::string text;
    if (const auto* bytes = static_cast<const char*>(GlobalLock(handle))) {
      // The text ends at the first zero byte or, without one, at the block's size, so the read
      // stays inside the block.
      text.assign(bytes, strnlen(bytes, GlobalSize(handle)));
      GlobalUnlock(handle);
    }
    // The block is freed even when it could not be locked; the text is then empty, not nullopt.
    GlobalFree(handle);
    return text;
  }

 private:
  HMODULE module_;
};

}  // namespace

std::unique_ptr<Plugin> Plugin::Load(const std::string& path, std::string& error) {
  // LoadLibrary searches the program's folder and the system's for a name
  // without a folder; the host loads the file whose catalogue it read,
  // which is the one in the current folder.
  const std::string file = path.find_first_of("\\/:") == std::string::npos ? ".\\" + path : path;
  HMODULE module = LoadLibraryA(file.c_str());
  if (module == nullptr) {
    error = "cannot load " + path + ": " + SystemErrorText(GetLastError());
    return nullptr;
  }
  return std::make_unique<Win32Plugin>(module);
}

// As the script host finds its plug-ins: the DLL lies beside the program.
std::vector<std::string> Plugin::DefaultPaths() {
  char self[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, self, sizeof self);
  // A path that does not fit fills the whole buffer and counts as none, which leaves the bare DLL
  // name.
  std::string path(self, length < sizeof self ? length : 0);
  const std::size_t slash = path.find_last_of("\\/");
  return {(slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) +
          "inisections.dll"};
}
