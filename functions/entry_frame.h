// The frame every exported script function runs around its work.
#pragma once

#include <string>

#include "functions/ini_file.h"
#include "functions/string_list.h"
#include "platform/platform.h"
#include "plugin/Orv_API.h"
#include "plugin/Orv_Expose.h"
#include "plugin/Orv_Header.h"

namespace inisections {

// A null text argument reads as the empty text.
inline std::string TextFromArgument(const char* argument) {
  return argument == nullptr ? std::string() : std::string(argument);
}

// Binds to the host, makes the call's INI-file object and string list, and
// runs work(ini, list) and then the making of the literal in protected
// blocks, where any failure becomes the error marker. Nothing may escape
// into the host: a failure outside them (only memory exhaustion can cause
// one) gives the null handle.
template <typename Work>
HGLOBAL RunEntryFrame(const THostContext* context, const char* inifile, Work work) noexcept {
  try {
    BindHost(context);
    TStringList list;
    {
      // The file's content is not needed for the literal; its scope ends
      // first, which keeps the call's peak memory down.
      TIniFile ini(TextFromArgument(inifile));
      try {
        work(ini, list);
      } catch (...) {
        return StringToHostHandle(kErrorMarker);
      }
    }
    std::string literal;
    try {
      // Nor is the list's name index: no line is looked up from here on.
      list.ReleaseIndex();
      literal = BuildListLiteral(list.Lines());
    } catch (...) {
      return StringToHostHandle(kErrorMarker);
    }
    return StringToHostHandle(literal);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace inisections
