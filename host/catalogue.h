// The plug-in's function catalogue: which script functions it has, the type
// codes of their results and arguments, and their help texts. Parsed from
// the entries' bytes, which a CatalogueFile (or a test) supplies.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CatalogueFunction {
  std::string name;
  // One letter: "S", a text in a result handle.
  std::string result;
  // One letter for each argument: "A" the host context, "S" an 8-bit text.
  std::string arguments;
  std::string help;
};

struct Catalogue {
  std::vector<CatalogueFunction> functions;

  // nullptr when name is not listed; names compare exactly, as exports do.
  const CatalogueFunction* Find(std::string_view name) const;
};

// The names of the name list, in order; false and a message in error when
// the bytes are not a well-formed list.
bool ParseNameList(std::string_view bytes, std::vector<std::string>& names, std::string& error);

// One function's entry; function.name is left alone.
bool ParseFunctionEntry(std::string_view bytes, CatalogueFunction& function, std::string& error);

// The bytes of the entry with the given id; nullopt and a message in error
// when there is none.
using CatalogueLookup =
    std::function<std::optional<std::string>(const std::string& id, std::string& error)>;

// The whole catalogue: the name list, then for each name the entry whose id is
// that name in capitals. nullopt and a message in error when any part is
// missing or malformed.
std::optional<Catalogue> ParseCatalogue(std::string_view nameList, const CatalogueLookup& lookup,
                                        std::string& error);
