/*
 * Lists a file's section names through RunEntryFrame.
 */
#include "functions/entry_frame.h"
#include "functions/exports.h"

extern "C" HGLOBAL WINAPI GetSectionNames(const THostContext* context, const char* inifile) {
  // The list may hold views of ini's text, so ini must outlive its reading.
  return inisections::RunEntryFrame(
      context, inifile, [](TIniFile& ini, TStringList& list) { ini.ReadSections(list); });
}
