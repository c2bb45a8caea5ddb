// The frame every exported script function runs around its work.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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
// runs work(ini, list) and then the closing of the list's holes in protected
// blocks, where any failure becomes the error marker. The literal is then
// written straight into the result block, so it fails only with the
// hand-off. Nothing may escape into the host: a failure outside the
// protected blocks (only memory exhaustion can cause one) gives the null
// handle.
template <typename Work>
HGLOBAL RunEntryFrame(const THostContext* context, const char* inifile, Work work) noexcept {
  try {
    BindHost(context);
    // The list's lines can be views of the file's content: the INI-file
    // object outlives the writing of the literal.
    TIniFile ini(TextFromArgument(inifile));
    TStringList list;
    try {
      work(ini, list);
    } catch (...) {
      return StringToHostHandle(kErrorMarker);
    }
    const std::vector<std::string_view>* lines = nullptr;
    try {
      // Nor is the list's name index: no line is looked up from here on.
      list.ReleaseIndex();
      lines = &list.Lines();
    } catch (...) {
      return StringToHostHandle(kErrorMarker);
    }
    return ListToHostHandle(*lines);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace inisections
