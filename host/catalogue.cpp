/*
 * Turns the raw bytes of a plug-in's catalogue into a checked list of functions and gives up on
 * the whole catalogue at the first fault. ParseCatalogue reads the name list first, then asks the
 * caller's lookup for one entry per name and parses each in list order. Both parsers step through
 * zero-terminated strings with a moving offset, which must land exactly on the end of the bytes.
 * No state is kept between calls.
 */
#include "host/catalogue.h"

#include <cctype>

namespace {

// Codes the host knows how to pass or take; anything else means a function
// it could not call safely.
constexpr std::string_view kArgumentCodes = "AS";
constexpr std::string_view kResultCodes = "S";

// The string starting at `at`, which must end with a zero byte inside bytes.
bool readString(std::string_view bytes, std::size_t& at, std::string& text) {
  // An offset at the very end finds nothing either, so running out of bytes fails like a missing
  // zero byte. at stays put on failure, and ParseNameList uses it to tell the two cases apart.
  const std::size_t end = bytes.find('\0', at);
  if (end == std::string_view::npos) return false;
  text.assign(bytes.substr(at, end - at));
  at = end + 1;
  return true;
}

// Keeps error messages legible: a newline byte comes out as \x0A. The casts stop bytes from 0x80
// up from going negative, which neither isprint nor the index into kHex could take.
std::string printable(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    if (std::isprint(static_cast<unsigned char>(c))) {
      shown += c;
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      shown += "\\x";
      shown += kHex[static_cast<unsigned char>(c) >> 4];
      shown += kHex[static_cast<unsigned char>(c) & 0xF];
    }
  }
  return shown;
}

std::string countOf(std::size_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string toCapitals(std::string_view name) {
  std::string capitals(name);
  for (char& c : capitals) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return capitals;
}

}  // namespace

// The result points into functions, so it holds only until that vector changes or the catalogue is
// destroyed.
const CatalogueFunction* Catalogue::Find(std::string_view name) const {
  for (const CatalogueFunction& function : functions)
    if (function.name == name) return &function;
  return nullptr;
}

bool ParseNameList(std::string_view bytes, std::vector<std::string>& names, std::string& error) {
  names.clear();
  std::size_t at = 0;
  std::string name;
  while (true) {
    if (!readString(bytes, at, name)) {
      error = at == bytes.size() ? "name list is not ended by an empty name"
                                 : "name list ends inside a name, with no zero byte";
      return false;
    }
    if (name.empty()) break;
    // Entry ids are names in capitals, so "foo" and "Foo" would share one entry; the second counts
    // as a duplicate.
    for (const std::string& seen : names) {
      if (toCapitals(seen) == toCapitals(name)) {
        error = "name list holds " + printable(name) + " twice";
        return false;
      }
    }
    names.push_back(name);
  }
  // The bytes "a\0\0x" end the list at offset 3 of 4, so one stray byte is reported.
  if (at != bytes.size()) {
    error = "name list has " + countOf(bytes.size() - at, "byte") + " after its end";
    return false;
  }
  if (names.empty()) {
    error = "name list is empty";
    return false;
  }
  return true;
}

bool ParseFunctionEntry(std::string_view bytes, CatalogueFunction& function, std::string& error) {
  static const char* const kFields[] = {"first string", "result code", "argument codes",
                                        "help text"};
  std::string fields[4];
  std::size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    if (!readString(bytes, at, fields[i])) {
      error = std::string("entry ends before the zero byte of its ") + kFields[i];
      return false;
    }
  }
  if (at != bytes.size()) {
    error = "entry has " + countOf(bytes.size() - at, "byte") + " after its help text";
    return false;
  }
  // The first string is not used by this host.
  const std::string& result = fields[1];
  const std::string& arguments = fields[2];
  if (result.size() != 1 || kResultCodes.find(result[0]) == std::string_view::npos) {
    error = "unknown result code \"" + printable(result) + "\"";
    return false;
  }
  // An empty string passes: it describes a function without arguments.
  for (const char code : arguments) {
    if (kArgumentCodes.find(code) == std::string_view::npos) {
      error = "unknown argument code in \"" + printable(arguments) + "\"";
      return false;
    }
  }
  // Stored only after all checks, so a refused entry leaves function untouched.
  function.result = result;
  function.arguments = arguments;
  function.help = fields[3];
  return true;
}

std::optional<Catalogue> ParseCatalogue(std::string_view nameList, const CatalogueLookup& lookup,
                                        std::string& error) {
  std::vector<std::string> names;
  if (!ParseNameList(nameList, names, error)) return std::nullopt;
  Catalogue catalogue;
  for (const std::string& name : names) {
    const std::string id = toCapitals(name);
    std::string why;
    const std::optional<std::string> bytes = lookup(id, why);
    if (!bytes) {
      error = "no entry " + printable(id) + " for the listed function " + printable(name) +
              (why.empty() ? std::string() : " (" + why + ")");
      return std::nullopt;
    }
    CatalogueFunction function;
    function.name = name;
    if (!ParseFunctionEntry(*bytes, function, error)) {
      error.insert(0, printable(id) + ": ");
      return std::nullopt;
    }
    catalogue.functions.push_back(std::move(function));
  }
  return catalogue;
}
