// Key names of arbitrary bytes, in the code page and locale the process
// runs under: two names compare equal exactly when their keys are equal,
// the merge's key buffer makes the same keys, and where the code page's
// rule has a plain model (a fold table of bytes, or a table of weights) the
// answer is the model's. ctest runs it once per family of code pages, with
// the table of the code page in use named by INISECTIONS_FOLD_TABLE or
// INISECTIONS_WEIGHT_TABLE.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "functions/name_comparison.h"
#include "testing/reference_lookups.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/name_folds.h"
#include "tests/support/name_weights.h"
#include "tests/support/test_files.h"

namespace {

template <typename Table, typename Parse>
std::optional<Table> tableNamedBy(const char* variable, Parse parse) {
  const char* path = std::getenv(variable);
  if (path == nullptr) return std::nullopt;
  Table table;
  std::string error;
  if (!parse(ReadFileBytes(path), table, error)) std::abort();
  return table;
}

const std::optional<FoldTable>& foldTable() {
  static const auto table = tableNamedBy<FoldTable>("INISECTIONS_FOLD_TABLE", ParseFoldTable);
  return table;
}

const std::optional<WeightTable>& weightTable() {
  static const auto table = tableNamedBy<WeightTable>("INISECTIONS_WEIGHT_TABLE", ParseWeightTable);
  return table;
}

void require(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  // Each name ends where its memory ends, the second at the end of the
  // fuzzer's own buffer, so that a byte read after a name is a fault the
  // sanitizer reports, as a read after the end of a file's buffer would be.
  const std::string line = input.Line();
  const std::unique_ptr<char[]> first(new char[line.size()]);
  std::memcpy(first.get(), line.data(), line.size());
  const std::string_view a(first.get(), line.size());
  const std::string_view b = input.Rest();
  // The reader cuts a name at its first zero byte and drops a line whose
  // name is empty, so no name the merge meets holds a zero or is empty.
  for (std::string_view name : {a, b})
    if (name.empty() || name.find('\0') != std::string_view::npos) return 0;
  const std::string keyA = inisections::NameKey(a);
  const std::string keyB = inisections::NameKey(b);
  const bool equal = inisections::NamesEqual(a, b);
  require(equal == (keyA == keyB));

  inisections::NameKeys keys;
  keys.Make(a);
  require(keys.Key() == keyA);
  require(keys.Hash() == inisections::NameKeyHash(keyA));
  if (keys.MakePlain(b)) require(keys.Key() == keyB);

  if (const auto& table = foldTable())
    require(equal == (FoldedName(*table, a) == FoldedName(*table, b)));
  if (const auto& table = weightTable())
    require(equal == (WeightedName(*table, a) == WeightedName(*table, b)));
  return 0;
}
