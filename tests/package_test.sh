#!/usr/bin/env bash
# Makes the release zip from a win32 build with cpack, unpacks it into a
# scratch directory and runs the packaged host on the packaged DLL and
# example file, as a script writer does after the download. With OBJDUMP,
# also checks that the packaged binaries carry no debug sections.
#
#   package_test.sh CPACK BUILD_DIR VERSION RUNNER [OBJDUMP]
set -euo pipefail

if [ $# -lt 4 ] || [ $# -gt 5 ]; then
  echo "usage: $0 CPACK BUILD_DIR VERSION RUNNER [OBJDUMP]" >&2
  exit 2
fi
cpack=$1
build=$2
version=$3
runner=$4
objdump=${5:-}
name=inisections-$version-win32

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  exit 1
fi
unzip -q "$scratch/out/$name.zip" -d "$scratch/unpacked"
cd "$scratch/unpacked/$name"

status=0
expected_files='./CHANGELOG.md
./LICENSE.txt
./README.txt
./docs/code-pages.md
./docs/hosting.md
./docs/inisections-host.1
./docs/user-guide.md
./examples/app.ini
./examples/layout.ini
./examples/long-value.ini
./examples/quotes.ini
./examples/repeats.ini
./examples/utf16-bom.ini
./examples/utf8-bom.ini
./include/inisections.h
./inisections-host.exe
./inisections.dll'
actual_files=$(find . -type f | LC_ALL=C sort)
if [ "$actual_files" != "$expected_files" ]; then
  echo "FAIL the zip holds other files than a release does"
  diff -u --label expected --label actual <(echo "$expected_files") <(echo "$actual_files") || true
  status=1
fi

# The text files a double-click opens: every line ends in CR LF.
for text in README.txt LICENSE.txt; do
  if [ ! -s "$text" ] || grep -q $'[^\r]$\|^$' "$text"; then
    echo "FAIL $text is empty or has a line that does not end in CR LF"
    status=1
  fi
done

# Stripped: the debug data is in the -debug zip, named by .gnu_debuglink.
if [ -n "$objdump" ]; then
  for binary in inisections.dll inisections-host.exe; do
    sections=$("$objdump" -h "$binary")
    if grep -q ' \.debug_' <<<"$sections" || ! grep -q ' \.gnu_debuglink ' <<<"$sections"; then
      echo "FAIL $binary carries debug sections or no .gnu_debuglink"
      status=1
    fi
  done
fi

# The host loads the DLL that lies beside it, so this runs the packaged
# pair; the example is named with a folder, which Windows resolves against
# the current directory.
check() {
  local expected=$1
  shift
  local actual
  # Through a file, not a pipe, which Wine services started by this run
  # would inherit and hold open.
  "$runner" ./inisections-host.exe "$@" </dev/null >"$scratch/output" 2>&1 || true
  actual=$(tr -d '\r' <"$scratch/output")
  if [ "$actual" != "$expected" ]; then
    echo "FAIL inisections-host $*"
    diff -u --label expected --label actual <(echo "$expected") <(echo "$actual") || true
    status=1
  fi
}
check '["General","Database","Recent Files","Window"]' --raw names examples/app.ini
check '["Host=db.example.org","Port=5432","User=report","Timeout=30"]' \
  --raw values examples/app.ini Database
check "$(printf '%s\n' \
  'GetSectionNames  result S  arguments AS' \
  '    Result:=GetSectionNames(inifile)' \
  '' \
  '    creates a list of the section names from an ini file.' \
  '    be sure to convert to a true list by using the List() function.' \
  'GetSectionValues  result S  arguments ASS' \
  '    Result:= GetSectionValues(inifile,section)' \
  '' \
  '    creates a list of the section values from an ini file.' \
  '    be sure to convert to a true list by using the List() function.')" \
  catalogue inisections.dll

[ "$status" -eq 0 ] && echo "$name.zip: files and packaged host as expected"
exit "$status"
