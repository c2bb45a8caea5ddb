// Our built library (libinisections.so or inisections.dll), loaded and
// called as the script host does.
#pragma once

#include <memory>
#include <string>

#include "host/plugin.h"

namespace bench {

class OurLibrary {
 public:
  // nullptr and a message when the library or a function is missing.
  static std::unique_ptr<OurLibrary> Load(const std::string& path, std::string& error);

  // The result texts; "(null)" for the null handle.
  std::string SectionNames(const std::string& file);
  std::string SectionValues(const std::string& file, const std::string& section);

 private:
  std::unique_ptr<Plugin> plugin_;
  void* names_ = nullptr;
  void* values_ = nullptr;
};

}  // namespace bench
