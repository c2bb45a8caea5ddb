// Reads a result block as a host does, and frees it.
#pragma once

#include <cstring>
#include <optional>
#include <string>

#include "platform/platform.h"

// nullopt for the null handle.
inline std::optional<std::string> TakeText(HGLOBAL block) {
  if (block == nullptr) return std::nullopt;
  const auto* bytes = static_cast<const char*>(GlobalLock(block));
  std::string text = bytes ? std::string(bytes, strnlen(bytes, GlobalSize(block))) : "";
  GlobalUnlock(block);
  GlobalFree(block);
  return text;
}
