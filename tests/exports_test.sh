#!/usr/bin/env bash
# The portable library's dynamic symbols are exactly the functions the
# public header declares, each under the version node INISECTIONS_0. The
# declarations come from the header as the C compiler reads it on this
# platform, the exports from nm (binutils': llvm-nm may lack
# --with-symbol-versions).
#
#   exports_test.sh LIBRARY HEADER CC [NM]
set -euo pipefail

if [ $# -lt 3 ]; then
  echo "usage: $0 LIBRARY HEADER CC [NM]" >&2
  exit 2
fi
library=$1
header=$2
cc=$3
nm=${4:-nm}
node=INISECTIONS_0

# Each declaration is one statement; a function's name stands before its
# first parenthesis. Types and assertions are not exports.
# Only the header's own lines, not those of the system headers it includes.
declared=$("$cc" -E -x c "$header" |
  awk -v want="$header" '/^# [0-9]+ "/ {file = $3; gsub(/"/, "", file); next}
    file == want' | tr '\n' ' ' | tr ';' '\n' |
  grep -v -e '^ *typedef' -e 'static_assert\|_Static_assert' | grep '(' |
  sed -E 's/^([^(]*[^A-Za-z0-9_])?([A-Za-z_][A-Za-z0-9_]*) *\(.*/\2/' | LC_ALL=C sort)
if [ -z "$declared" ]; then
  echo "FAIL no function declarations found in $header"
  exit 1
fi
expected=$(sed "s/\$/@@$node/" <<<"$declared")
# Type A is the version node's own symbol.
exported=$("$nm" -D --defined-only --with-symbol-versions "$library" | awk '$2 != "A" {print $3}' |
  LC_ALL=C sort)
if ! grep -qx "$node" < <("$nm" -D --defined-only --with-symbol-versions "$library" |
  awk '$2 == "A" {print $3}'); then
  echo "FAIL $library defines no version node $node"
  exit 1
fi
if [ "$exported" != "$expected" ]; then
  echo "FAIL $library exports other symbols than $header declares"
  diff -u --label "declared" --label "exported" <(echo "$expected") <(echo "$exported") || true
  exit 1
fi
echo "$(wc -l <<<"$exported") symbols, as declared, under $node"
