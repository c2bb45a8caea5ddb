/*
 * Reads catalogue entries from the resources of a DLL that is mapped as data. Open sorts out
 * missing paths and directories before mapping the file, then hands the module to an object that
 * keeps it mapped for as long as it lives. Entry looks up its resource afresh on each call and
 * returns a copy.
 */
#include <cstdlib>

#include "host/catalogue_file.h"
#include "host/system_error_win32.h"
#include "platform/platform.h"

namespace {

class ResourceCatalogueFile : public CatalogueFile {
 public:
  // Takes over module, which the destructor releases.
  explicit ResourceCatalogueFile(HMODULE module) : module_(module) {}
  ~ResourceCatalogueFile() override { FreeLibrary(module_); }

  std::optional<std::string> Entry(const std::string& id, std::string& error) const override {
    // "#1" names the numbered entry; FindResource takes that form as well, but
    // the number states it plainly.
    const char* name = id.c_str();
    // "#1" becomes the integer id 1. A lone "#" has no number after it and stays a text name.
    if (id.size() > 1 && id[0] == '#') name = MAKEINTRESOURCEA(std::atoi(id.c_str() + 1));
    // FindResourceExA takes the type before the name, the reverse of FindResourceA.
    HRSRC resource = FindResourceExA(module_, "DLL_HEADER", name, 0);
    if (resource == nullptr) {
      error = "no DLL_HEADER resource " + id + " in language 0";
      return std::nullopt;
    }
    const DWORD size = SizeofResource(module_, resource);
    // Checked before the resource is loaded or copied.
    if (size > kMaxCatalogueEntryBytes) {
      error = "resource " + id + " is " + std::to_string(size) + " bytes, too large";
      return std::nullopt;
    }
    HGLOBAL loaded = LoadResource(module_, resource);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) {
      error = "cannot load resource " + id + ": " + SystemErrorText(GetLastError());
      return std::nullopt;
    }
    // The size is passed because entries contain zero bytes, and the copy stays valid after the
    // module is freed.
    return std::string(static_cast<const char*>(bytes), size);
  }

 private:
  HMODULE module_;
};

}  // namespace

std::unique_ptr<CatalogueFile> CatalogueFile::Open(const std::string& path, std::string& error) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // Read at once, before another system call can replace it.
    const DWORD code = GetLastError();
    error = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND
                ? path + ": no such file"
                : path + ": cannot be opened: " + SystemErrorText(code);
    return nullptr;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    error = path + ": a directory, not a plug-in library";
    return nullptr;
  }
  // As a data file the DLL is mapped for its resources only: no DllMain, no
  // imports resolved. Windows refuses here what is no DLL.
  HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) {
    error = path + ": not a plug-in library: " + SystemErrorText(GetLastError());
    return nullptr;
  }
  return std::make_unique<ResourceCatalogueFile>(module);
}
