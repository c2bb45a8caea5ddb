#!/usr/bin/env bash
# Fails when a C or C++ file that git tracks is not formatted as
# .clang-format says, and names each such file with its first difference.
#
#   check_format.sh SOURCE_DIR [CLANG_FORMAT]
#
# Exits 77 (skipped) where clang-format or a git checkout is missing.
set -uo pipefail

source_dir=${1:?usage: $0 SOURCE_DIR [CLANG_FORMAT]}
clang_format=${2:-clang-format}

if ! command -v "$clang_format" >/dev/null 2>&1; then
  echo "clang-format not found: formatting not checked"
  exit 77
fi
cd "$source_dir" || exit 1
if ! files=$(git ls-files -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' 2>/dev/null); then
  echo "not a git checkout: formatting not checked"
  exit 77
fi

messages=$(mktemp)
trap 'rm -f "$messages"' EXIT
unformatted=0
while IFS= read -r file; do
  [ -f "$file" ] || continue
  if ! "$clang_format" --dry-run --Werror "$file" 2>"$messages"; then
    unformatted=$((unformatted + 1))
    echo "not formatted: $file (clang-format -i $file)"
    head -n 3 "$messages"
  fi
done <<<"$files"

echo "$unformatted of $(grep -c . <<<"$files") files not formatted"
[ "$unformatted" -eq 0 ]
