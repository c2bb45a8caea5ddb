// The generated tables of every code page and locale (cmake/name_folds.cmake
// writes them from INISECTIONS_CODE_PAGE_ROWS and INISECTIONS_WEIGHT_LOCALES)
// and the lookups by number and by name.
#include "sortkey/name_tables.h"

namespace inisections::sortkey {

namespace {
#include "code_page_name_tables.inc"
#include "locale_name_weights.inc"
}  // namespace

const CodePageNames* FindCodePageNames(unsigned number) {
  for (const CodePageNames& row : kCodePages)
    if (row.number == number) return &row;
  return nullptr;
}

const LocaleWeights* FindLocaleWeights(std::string_view name, unsigned codePage) {
  for (const LocaleWeights& weights : kLocaleWeights)
    if (weights.codePage == codePage && name == weights.name) return &weights;
  return nullptr;
}

}  // namespace inisections::sortkey
