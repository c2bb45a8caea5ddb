#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "host/plugin.h"

namespace {

class PosixPlugin : public Plugin {
 public:
  explicit PosixPlugin(void* module) : module_(module) {
    lock_ = reinterpret_cast<LockFn>(dlsym(module_, "GlobalLock"));
    unlock_ = reinterpret_cast<UnlockFn>(dlsym(module_, "GlobalUnlock"));
    size_ = reinterpret_cast<SizeFn>(dlsym(module_, "GlobalSize"));
    free_ = reinterpret_cast<FreeFn>(dlsym(module_, "GlobalFree"));
  }
  ~PosixPlugin() override { dlclose(module_); }

  void* Function(const char* name) override { return dlsym(module_, name); }

  std::optional<std::string> TakeResult(void* handle) override {
    if (handle == nullptr) return std::nullopt;
    std::string text;
    if (lock_ == nullptr || free_ == nullptr) return text;
    if (const auto* bytes = static_cast<const char*>(lock_(handle))) {
      text.assign(bytes, strnlen(bytes, size_ ? size_(handle) : 0));
      if (unlock_) unlock_(handle);
    }
    free_(handle);
    return text;
  }

 private:
  using LockFn = void* (*)(void*);
  using UnlockFn = int (*)(void*);
  using SizeFn = std::size_t (*)(void*);
  using FreeFn = void* (*)(void*);

  void* module_;
  LockFn lock_;
  UnlockFn unlock_;
  SizeFn size_;
  FreeFn free_;
};

}  // namespace

std::unique_ptr<Plugin> Plugin::Load(const std::string& path, std::string& error) {
  // dlopen searches the library path for a name without a slash; the host
  // loads the file whose catalogue it read, which is the one in the current
  // directory.
  const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    // The host loads plug-ins from its one thread.
    const char* why = dlerror();  // NOLINT(concurrency-mt-unsafe)
    error = "cannot load " + path + (why ? std::string(": ") + why : std::string());
    return nullptr;
  }
  return std::make_unique<PosixPlugin>(module);
}

// The build names the library by its soname, which a runtime-only install
// also has, and the library folder relative to the program's folder, so an
// install under any prefix and libdir (lib, lib64, lib/x86_64-linux-gnu)
// finds its own library.
std::vector<std::string> Plugin::DefaultPaths() {
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path(self, length > 0 ? static_cast<std::size_t>(length) : 0);
  const std::size_t slash = path.find_last_of('/');
  const std::string directory =
      slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
  std::vector<std::string> paths = {directory + INISECTIONS_PLUGIN_FILE};
  if (std::strcmp(INISECTIONS_LIBDIR_FROM_BINDIR, ".") != 0)
    paths.push_back(directory + INISECTIONS_LIBDIR_FROM_BINDIR + "/" + INISECTIONS_PLUGIN_FILE);
  return paths;
}
