// The two script functions called as a host calls them, each answer taken
// as the host takes it: its text, or nullopt for the null handle.
#pragma once

#include <optional>
#include <string>

#include "functions/exports.h"
#include "tests/support/result_block.h"

// The record the tests bind with.
inline const THostContext kTestHost{0, 7, 1, {}};

// file may be null, as a script may pass it.
inline std::optional<std::string> SectionNames(const char* file) {
  return TakeText(GetSectionNames(&kTestHost, file));
}

inline std::optional<std::string> SectionNames(const std::string& file) {
  return SectionNames(file.c_str());
}

inline std::optional<std::string> SectionValues(const std::string& file, const char* section) {
  return TakeText(GetSectionValues(&kTestHost, file.c_str(), section));
}
