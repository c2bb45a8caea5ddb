/*
 * Loads the built library through Plugin and calls its two exported functions by pointer, turning
 * each returned handle into text. Load must succeed first, since it hands out an object only when
 * both functions were found.
 */
#include "bench/our_library.h"

#include "platform/platform.h"
#include "plugin/Orv_Header.h"

namespace bench {
namespace {

using NamesFunction = HGLOBAL(WINAPI*)(const THostContext*, const char*);
using ValuesFunction = HGLOBAL(WINAPI*)(const THostContext*, const char*, const char*);

const THostContext kHost{0, 7, 1, {}};

}  // namespace

std::unique_ptr<OurLibrary> OurLibrary::Load(const std::string& path, std::string& error) {
  auto library = std::make_unique<OurLibrary>();
  library->plugin_ = Plugin::Load(path, error);
  if (!library->plugin_) return nullptr;
  // The addresses are kept untyped and cast at each call, so the two function types above must
  // match the exports exactly; the compiler cannot check this.
  library->names_ = library->plugin_->Function("GetSectionNames");
  library->values_ = library->plugin_->Function("GetSectionValues");
  if (library->names_ == nullptr || library->values_ == nullptr) {
    error = path + " lacks GetSectionNames or GetSectionValues";
    return nullptr;
  }
  return library;
}

std::string OurLibrary::SectionNames(const std::string& file) {
  const auto names = reinterpret_cast<NamesFunction>(names_);
  return plugin_->TakeResult(names(&kHost, file.c_str())).value_or("(null)");
}

std::string OurLibrary::SectionValues(const std::string& file, const std::string& section) {
  const auto values = reinterpret_cast<ValuesFunction>(values_);
  return plugin_->TakeResult(values(&kHost, file.c_str(), section.c_str())).value_or("(null)");
}

}  // namespace bench
