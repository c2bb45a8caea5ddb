// The catalogue's entries as C++ sees them: the very bytes the DLL's
// resources hold, from the same rows.
#pragma once

#include <string_view>

#include "resources/catalogue.h"

struct CatalogueEntryBytes {
  // "#1" for the numbered name list, else the entry's name.
  std::string_view id;
  std::string_view bytes;
};

// String literals bring a zero byte of their own, which is not part of an
// entry: every zero byte of an entry is written out.
#define INISECTIONS_CATALOGUE_LITERAL_VIEW(literal) std::string_view(literal, sizeof(literal) - 1)
#define INISECTIONS_CATALOGUE_ENTRY_BYTES(name, entry, first, result, arguments, help) \
  CatalogueEntryBytes{#entry, INISECTIONS_CATALOGUE_LITERAL_VIEW(                      \
                                  INISECTIONS_CATALOGUE_ENTRY(first, result, arguments, help))},

inline constexpr std::string_view kCatalogueType = INISECTIONS_CATALOGUE_TYPE;

// The name list first, then one entry for each function.
inline constexpr CatalogueEntryBytes kCatalogueEntries[] = {
    CatalogueEntryBytes{"#1", INISECTIONS_CATALOGUE_LITERAL_VIEW(INISECTIONS_CATALOGUE_NAME_LIST)},
    INISECTIONS_CATALOGUE_FUNCTIONS(INISECTIONS_CATALOGUE_ENTRY_BYTES)};

#undef INISECTIONS_CATALOGUE_ENTRY_BYTES
#undef INISECTIONS_CATALOGUE_LITERAL_VIEW
