#include "functions/entry_frame.h"
#include "functions/exports.h"

extern "C" HGLOBAL WINAPI GetSectionValues(const THostContext* context, const char* inifile,
                                           const char* section) {
  return inisections::RunEntryFrame(context, inifile, [section](TIniFile& ini, TStringList& list) {
    // Made inside the protected block: a failure here is "#Err". An empty
    // name asks for the section named "", never for the section list.
    const std::string name = inisections::TextFromArgument(section);
    ini.ReadSectionValues(name, list);
  });
}
