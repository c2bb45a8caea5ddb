// The merge of a section as GetSectionValues makes it in one pass (the
// reader's pairs, each repeat with a hint of its line, into the list's one
// setter) against the rule run plainly: the key-name request, a value
// request per listed name and SetValue without a hint for each, and a
// linear lookup by the platform's comparison beside that. The names are
// made of the letters, letter pairs and marks of the code page and locale
// the process runs under, where case, pairs and marks make names equal that
// the reader's ASCII case tells apart, or tell apart names it takes for one.
// Where the two notions of one name agree on every two names of the
// section, no hint may miss either: a hint that is off costs a lookup,
// which the answer does not show. ctest runs it once per code page and per
// locale with letter pairs, naming the table of its letters by
// INISECTIONS_FOLD_TABLE, INISECTIONS_WEIGHT_TABLE or INISECTIONS_MARKS_TABLE.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "codepage/characters.h"
#include "codepage/code_page.h"
#include "functions/ini_file.h"
#include "functions/string_list.h"
#include "testing/fault_injection.h"
#include "testing/reference_lookups.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/context_marks.h"
#include "tests/support/name_compare_rows.h"
#include "tests/support/name_folds.h"
#include "tests/support/name_weights.h"
#include "tests/support/test_files.h"

namespace {

void require(bool holds) {
  if (!holds) __builtin_trap();
}

// A piece of a name stays inside its key line: no line end, blank, "=",
// comment or header byte, and no more than a few bytes.
void addPiece(std::vector<std::string>& pieces, const std::string& piece) {
  if (piece.empty() || piece.size() > 6) return;
  for (const char c : piece) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= ' ' || c == '=' || c == ';' || c == '[') return;
  }
  pieces.push_back(piece);
}

std::string tableText(const char* variable) {
  const char* path = std::getenv(variable);
  return path == nullptr ? std::string() : ReadFileBytes(path);
}

// ASCII letters and the pairs every locale has, the rows of the code page's
// letters, and what the table of the process's code page or locale names:
// every byte a fold changes, every byte and pair the weights set apart, the
// context marks as the code page writes them.
std::vector<std::string> makePieces() {
  std::vector<std::string> pieces = {"a", "A", "b", "B", "i", "I", "ss", "SS", "k", "-"};
  const unsigned codePage = GetACP();
  for (const NameCompareRow& row : NameCompareRows()) {
    if (row.codePage != codePage) continue;
    addPiece(pieces, row.a);
    addPiece(pieces, row.b);
  }
  std::string error;
  if (const std::string text = tableText("INISECTIONS_FOLD_TABLE"); !text.empty()) {
    FoldTable table;
    if (!ParseFoldTable(text, table, error)) std::abort();
    for (int c = 0x80; c < 0x100; ++c) {
      const std::string byte(1, static_cast<char>(c));
      if (FoldedName(table, byte) != byte) addPiece(pieces, byte);
    }
  }
  if (const std::string text = tableText("INISECTIONS_WEIGHT_TABLE"); !text.empty()) {
    WeightTable table;
    if (!ParseWeightTable(text, table, error)) std::abort();
    for (const char c : WeightedBytes(table)) addPiece(pieces, std::string(1, c));
    for (const WeightedPair& pair : table.pairs) addPiece(pieces, pair.bytes);
  }
  if (const std::string text = tableText("INISECTIONS_MARKS_TABLE"); !text.empty()) {
    ContextMarks marks;
    if (!ParseContextMarks(text, marks, error)) std::abort();
    const inisections::codepage::CodePage* page = inisections::codepage::Find(codePage);
    if (page == nullptr) std::abort();
    std::vector<unsigned> units;
    for (const auto& [unit, adds] : marks.accents) units.push_back(unit);
    for (const auto& [unit, repeat] : marks.repeats) units.push_back(unit);
    for (const auto& [unit, following] : marks.after) units.push_back(unit);
    for (const auto& [unit, diacritic] : marks.diacritics) units.push_back(unit);
    for (const unsigned unit : units) {
      const auto u = static_cast<char16_t>(unit);
      if (unit > 0xFFFF || !inisections::codepage::EncodesExactly(*page, u)) continue;
      const unsigned bytes = inisections::codepage::Encode(*page, u);
      addPiece(pieces, bytes > 0xFF ? std::string{static_cast<char>(bytes >> 8),
                                                  static_cast<char>(bytes & 0xFF)}
                                    : std::string(1, static_cast<char>(bytes)));
    }
  }
  return pieces;
}

const std::vector<std::string>& pieces() {
  static const std::vector<std::string> made = makePieces();
  return made;
}

// One name as the reader takes names for one: ASCII letters folded, a
// double-byte character compared as it is.
bool sameUpToAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto* s = reinterpret_cast<const unsigned char*>(a.data());
  const auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  for (std::size_t i = 0; i < a.size();) {
    const std::size_t length =
        inisections::codepage::CharacterLength(IsDBCSLeadByte(s[i]) != 0, s + i, a.size() - i);
    if (length == 2) {
      if (a.substr(i, 2) != b.substr(i, 2)) return false;
    } else if (fold(s[i]) != fold(static_cast<unsigned char>(b[i]))) {
      return false;
    }
    i += length;
  }
  return true;
}

std::vector<std::string> texts(TStringList& list) {
  const std::vector<std::string_view>& lines = list.Lines();
  return std::vector<std::string>(lines.begin(), lines.end());
}

const std::string& scratchFile() {
  static const std::string path =
      "/tmp/inisections-merge-fuzz-" + std::to_string(getpid()) + ".ini";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::vector<std::string>& from = pieces();
  // Each key: a byte for its kind and the count of pieces, then a byte per
  // piece. A bare name is listed with an empty value, as a name with "=".
  std::string file = "[s]\r\n";
  while (!input.Rest().empty()) {
    const unsigned kind = input.Byte();
    std::string name;
    for (unsigned n = 1 + kind % 3; n > 0; --n) name += from[input.Byte() % from.size()];
    const unsigned value = kind / 3 % 6;
    if (value == 0)
      file += name + "\r\n";
    else if (value == 1)
      file += name + "=\r\n";
    else
      file += name + "=v" + std::to_string(value) + "\r\n";
  }
  file += "[t]\r\nk=1\r\n";
  FILE* out = std::fopen(scratchFile().c_str(), "wb");
  if (out == nullptr) return 0;
  std::fwrite(file.data(), 1, file.size(), out);
  std::fclose(out);

  // The fast lines may be views of the text that onePass holds.
  TIniFile onePass(scratchFile());
  TStringList fast;
  const long missedBefore = inisections::MergeHintsMissed();
  onePass.ReadSectionValues("s", fast);
  const long missed = inisections::MergeHintsMissed() - missedBefore;

  TIniFile requests(scratchFile());
  TStringList names;
  requests.ReadSection("s", names);
  TStringList model;
  std::vector<std::string> linear;
  bool agree = true;
  for (std::size_t i = 0; i < names.Count(); ++i) {
    const std::string name(names[i]);
    const std::string value = requests.ReadString("s", name);
    model.SetValue(name, value);
    inisections::SetLinearly(linear, name, value);
    for (std::size_t j = 0; j < i && agree; ++j)
      agree = inisections::NamesEqual(name, names[j]) == sameUpToAsciiCase(name, names[j]);
  }
  const std::vector<std::string> lines = texts(fast);
  require(lines == texts(model));
  require(lines == linear);
  require(!agree || missed == 0);
  std::remove(scratchFile().c_str());
  return 0;
}
