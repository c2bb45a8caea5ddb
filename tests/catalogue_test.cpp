// The host's reading of a function catalogue from its entries' bytes: the
// real catalogue, and damaged ones that must be refused with a reason.
#include "host/catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "resources/catalogue_bytes.h"
#include "tests/support/expected_catalogue.h"

namespace {

// Copies the catalogue into a map that a test can alter. Each entry is copied by its length, so
// the zero bytes inside it are kept.
std::map<std::string, std::string> realEntries() {
  std::map<std::string, std::string> entries;
  for (const CatalogueEntryBytes& entry : kCatalogueEntries)
    entries[std::string(entry.id)] = std::string(entry.bytes);
  return entries;
}

// Makes the lookup that ParseCatalogue uses to fetch entries by id. The lambda holds entries by
// reference, so the map must outlive the lookup. An id that is not in the map sets the error and
// gives nullopt.
CatalogueLookup lookupIn(const std::map<std::string, std::string>& entries) {
  return [&entries](const std::string& id, std::string& error) -> std::optional<std::string> {
    const auto found = entries.find(id);
    if (found == entries.end()) {
      error = "absent";
      return std::nullopt;
    }
    return found->second;
  };
}

TEST(Catalogue, SourceHoldsTheExpectedBytes) {
  // Fatal when the counts differ, since the loop below uses one index for both arrays.
  ASSERT_EQ(std::size(kCatalogueEntries), std::size(kExpectedCatalogue));
  for (std::size_t i = 0; i < std::size(kExpectedCatalogue); ++i) {
    const ExpectedCatalogueEntry& expected = kExpectedCatalogue[i];
    SCOPED_TRACE(expected.id);
    EXPECT_EQ(kCatalogueEntries[i].id, expected.id);
    EXPECT_EQ(kCatalogueEntries[i].bytes.size(), expected.size);
    EXPECT_EQ(kCatalogueEntries[i].bytes, expected.bytes);
  }
  EXPECT_EQ(kCatalogueType, "DLL_HEADER");
}

TEST(Catalogue, ParsesTheRealCatalogue) {
  const auto entries = realEntries();
  std::string error;
  const auto catalogue = ParseCatalogue(entries.at("#1"), lookupIn(entries), error);
  ASSERT_TRUE(catalogue) << error;
  ASSERT_EQ(catalogue->functions.size(), 2u);
  const CatalogueFunction& names = catalogue->functions[0];
  const CatalogueFunction& values = catalogue->functions[1];
  EXPECT_EQ(names.name, "GetSectionNames");
  EXPECT_EQ(names.result, "S");
  EXPECT_EQ(names.arguments, "AS");
  // The first line has 32 characters; its CR LF and that of the blank line make 36.
  EXPECT_EQ(names.help.substr(0, 36), "Result:=GetSectionNames(inifile)\r\n\r\n");
  EXPECT_EQ(values.name, "GetSectionValues");
  EXPECT_EQ(values.result, "S");
  EXPECT_EQ(values.arguments, "ASS");
  // Four lines with their CR LF: 44 + 2 + 56 + 65 = 167.
  EXPECT_EQ(values.help.size(), 167u);
  // Find answers with a pointer into functions and respects case, so the entry id in capitals on
  // the next line finds nothing.
  EXPECT_EQ(catalogue->Find("GetSectionValues"), &values);
  EXPECT_EQ(catalogue->Find("GETSECTIONVALUES"), nullptr);
}

// Entries come to the parser as views; each damaged one is viewed inside a
// larger buffer whose next byte is not zero, so a parser that looks past the
// end finds no terminator there.
std::string entry(const char* id) { return realEntries().at(id); }
// Drops bytes from the end of a real entry. For "#1", dropping 1 takes away the empty name that
// ends the list, and dropping 2 also takes the zero byte of the last name. drop must not exceed
// the entry's size, or the subtraction wraps and nothing is cut.
std::string cut(const char* id, std::size_t drop) {
  const std::string bytes = entry(id);
  return bytes.substr(0, bytes.size() - drop);
}

// Chooses the parser that gets the bytes. kWholeCatalogue passes them as the name list to
// ParseCatalogue with the real function entries behind it, which is how a listed name without an
// entry is tested.
enum class Part { kNameList, kFunctionEntry, kWholeCatalogue };

struct DamageCase {
  const char* name;
  Part part;
  std::string bytes;
  // A piece of the expected message, searched for within the whole error text.
  const char* reason;
};

// Filled before main runs; entry and cut can be called that early because they read
// kCatalogueEntries, which is constexpr and needs no initialisation at run time. The name listed
// twice is spelled in two cases on purpose: both spellings lead to the one entry id
// GETSECTIONNAMES.
const DamageCase kDamage[] = {
    {"name list empty", Part::kNameList, "", "not ended by an empty name"},
    {"name list only the end", Part::kNameList, std::string(1, '\0'), "name list is empty"},
    {"name list one byte short", Part::kNameList, cut("#1", 1), "not ended by an empty name"},
    {"name list two bytes short", Part::kNameList, cut("#1", 2), "ends inside a name"},
    {"name list one zero byte over", Part::kNameList, entry("#1") + '\0', "1 byte after its end"},
    {"name list one letter over", Part::kNameList, entry("#1") + 'X', "1 byte after its end"},
    {"name listed twice", Part::kNameList, LiteralBytes("GetSectionNames\0GETSECTIONNAMES\0\0"),
     "twice"},
    {"name without an entry", Part::kWholeCatalogue,
     LiteralBytes("GetSectionNames\0GetSectionKeys\0\0"), "no entry GETSECTIONKEYS"},
    {"entry empty", Part::kFunctionEntry, "", "before the zero byte of its first string"},
    {"entry one byte short", Part::kFunctionEntry, cut("GETSECTIONNAMES", 1),
     "before the zero byte of its help text"},
    {"entry without help", Part::kFunctionEntry, LiteralBytes("\0S\0AS\0"),
     "before the zero byte of its help text"},
    {"entry one zero byte over", Part::kFunctionEntry, entry("GETSECTIONVALUES") + '\0',
     "1 byte after its help text"},
    {"entry one letter over", Part::kFunctionEntry, entry("GETSECTIONVALUES") + 'X',
     "1 byte after its help text"},
    {"result code empty", Part::kFunctionEntry, LiteralBytes("\0\0AS\0help\0"),
     "unknown result code \"\""},
    {"result code two letters", Part::kFunctionEntry, LiteralBytes("\0SS\0AS\0help\0"),
     "unknown result code \"SS\""},
    {"result code unknown", Part::kFunctionEntry, LiteralBytes("\0A\0AS\0help\0"),
     "unknown result code \"A\""},
    {"argument code unknown", Part::kFunctionEntry, LiteralBytes("\0S\0AS\x01\0help\0"),
     "unknown argument code in \"AS\\x01\""},
};

TEST(Catalogue, RefusesDamagedEntries) {
  const auto entries = realEntries();
  for (const DamageCase& c : kDamage) {
    SCOPED_TRACE(c.name);
    const std::string buffer = c.bytes + "Z";
    // The length comes from c.bytes and not from buffer, so the view stops just before the Z. For
    // an empty case it has length 0 and still points at the Z.
    const std::string_view bytes(buffer.data(), c.bytes.size());
    std::string error;
    bool accepted = false;
    if (c.part == Part::kNameList) {
      std::vector<std::string> names;
      accepted = ParseNameList(bytes, names, error);
    } else if (c.part == Part::kFunctionEntry) {
      CatalogueFunction function;
      accepted = ParseFunctionEntry(bytes, function, error);
    } else {
      accepted = ParseCatalogue(bytes, lookupIn(entries), error).has_value();
    }
    EXPECT_FALSE(accepted);
    // Being refused is not enough: damage caught by the wrong check would pass the line above, and
    // only the message tells the two apart.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// A damaged entry reached through the name list names the entry it is in.
TEST(Catalogue, NamesTheDamagedEntry) {
  auto entries = realEntries();
  // The name list stays whole, so the parser reaches this entry by its listed name, and the error
  // has the entry's id in front of the reason.
  entries["GETSECTIONVALUES"] = cut("GETSECTIONVALUES", 1);
  std::string error;
  EXPECT_FALSE(ParseCatalogue(entries.at("#1"), lookupIn(entries), error));
  EXPECT_EQ(error, "GETSECTIONVALUES: entry ends before the zero byte of its help text");
}

}  // namespace
