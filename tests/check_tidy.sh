#!/usr/bin/env bash
# Fails on any clang-tidy finding, with the checks .clang-tidy lists, in the
# library's and the demo host's sources that a clang build compiles, and
# prints each finding.
#
#   check_tidy.sh SOURCE_DIR BUILD_DIR [CLANG_TIDY]
#
# BUILD_DIR holds the build's compile_commands.json. Exits 77 (skipped)
# where clang-tidy or the compile commands are missing. TIDY_JOBS sets how
# many files are checked at once (default 2).
set -uo pipefail

source_dir=${1:?usage: $0 SOURCE_DIR BUILD_DIR [CLANG_TIDY]}
build_dir=${2:?usage: $0 SOURCE_DIR BUILD_DIR [CLANG_TIDY]}
clang_tidy=${3:-clang-tidy}

if ! command -v "$clang_tidy" >/dev/null 2>&1; then
  echo "clang-tidy not found: not checked"
  exit 77
fi
commands=$build_dir/compile_commands.json
if [ ! -f "$commands" ]; then
  echo "no $commands: not checked"
  exit 77
fi

# Each source once, though the tests compile some of them again.
files=$(grep -o '"file": *"[^"]*"' "$commands" | sed 's/^"file": *"//; s/"$//' |
  grep -E "^$source_dir/(codepage|functions|host|platform|plugin|reader|resources)/" | LC_ALL=C sort -u)
if [ -z "$files" ]; then
  echo "no library or host sources in $commands"
  exit 1
fi

output=$(mktemp)
trap 'rm -f "$output"' EXIT
tr '\n' '\0' <<<"$files" |
  xargs -0 -n 1 -P "${TIDY_JOBS:-2}" "$clang_tidy" --quiet -p "$build_dir" >"$output" 2>&1
status=$?
findings=$(grep -cE '(warning|error): ' "$output")
grep -E -A 3 '(warning|error): ' "$output"
echo "$(grep -c . <<<"$files") files, $findings findings"
[ "$status" -eq 0 ] && [ "$findings" -eq 0 ]
