#!/usr/bin/env bash
# What the demo host makes of inputs that are damaged or cannot be read, as
# rows that each check the exit status, standard output and standard error
# apart: a plug-in whose catalogue lists its functions with other argument
# codes than the host passes is not called (status 5); a file the plug-in
# cannot read still answers [] with status 0, and the note on standard
# error says why, in the words of the build's own system (under Wine, the
# Windows texts as Wine gives them).
#
#   host_damaged_inputs_test.sh [--runner RUNNER] HOST PLUGIN
#
# RUNNER (wine) runs HOST, a Windows program.
set -uo pipefail

runner=""
if [ $# -gt 0 ] && [ "$1" = "--runner" ]; then
  runner=$2
  shift 2
fi
if [ $# -ne 2 ]; then
  echo "usage: $0 [--runner RUNNER] HOST PLUGIN" >&2
  exit 2
fi
host=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
plugin=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failed=0
rows=0
# row NAME STATUS STDOUT STDERR ARGUMENT...: every part exactly. With
# stdin=closed set, the host starts with its standard input closed; with
# locale=NAME set, under LC_ALL=NAME.
row() {
  local name=$1 status=$2 out=$3 err=$4
  shift 4
  rows=$((rows + 1))
  local actual_status=0
  # Through files, not pipes, which Wine services started here would hold.
  local command=("${runner:-env}")
  [ -n "${locale:-}" ] && command=(env LC_ALL="$locale" ${runner:+"$runner"})
  if [ "${stdin:-}" = closed ]; then
    "${command[@]}" "$host" "$@" <&- >"$scratch/out" 2>"$scratch/err" || actual_status=$?
  else
    "${command[@]}" "$host" "$@" </dev/null >"$scratch/out" 2>"$scratch/err" || actual_status=$?
  fi
  local actual_out actual_err
  actual_out=$(tr -d '\r' <"$scratch/out")
  actual_err=$(tr -d '\r' <"$scratch/err")
  if [ "$actual_status" != "$status" ] || [ "$actual_out" != "$out" ] ||
    [ "$actual_err" != "$err" ]; then
    failed=$((failed + 1))
    echo "FAIL $name: inisections-host $*"
    echo "  status $actual_status, expected $status"
    diff -u --label "expected stdout" --label "actual stdout" <(echo "$out") <(echo "$actual_out")
    diff -u --label "expected stderr" --label "actual stderr" <(echo "$err") <(echo "$actual_err")
  fi
}
note() { echo "inisections-host: note: '$1' $2"; }

# A copy of the plug-in whose catalogue entries give other argument codes
# than the host passes, each of them a code the host knows: "AS" of
# GetSectionNames becomes "SA", "ASS" of GetSectionValues "SAS". The entry
# keeps its size, so the catalogue still parses.
library_name=$(basename "$plugin")
mkdir "$scratch/codes"
python3 - "$plugin" "$scratch/codes/$library_name" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
for old, new in ((b"\0S\0AS\0", b"\0S\0SA\0"), (b"\0S\0ASS\0", b"\0S\0SAS\0")):
    if data.count(old) != 1:
        sys.exit("the plug-in holds %r %d times, not once" % (old, data.count(old)))
    data = data.replace(old, new)
open(sys.argv[2], "wb").write(data)
PY
codes=$scratch/codes/$library_name
# And one whose first help text ends with no line break: "function.\r\n"
# becomes "function...".
mkdir "$scratch/unended"
python3 - "$plugin" "$scratch/unended/$library_name" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
old = b"List() function.\r\n\0"
if data.count(old) != 2:
    sys.exit("the plug-in holds %r %d times, not twice" % (old, data.count(old)))
open(sys.argv[2], "wb").write(data.replace(old, b"List() function...\0", 1))
PY
unended=$scratch/unended/$library_name
printf '[a]\nk=v\n' >"$scratch/a.ini"
row "names not called with other argument codes" 5 "" \
  "inisections-host: $codes: the function catalogue does not list GetSectionNames with result S and arguments AS" \
  --plugin "$codes" names "$scratch/a.ini"
row "values not called with other argument codes" 5 "" \
  "inisections-host: $codes: the function catalogue does not list GetSectionValues with result S and arguments ASS" \
  --plugin "$codes" values "$scratch/a.ini" a
help() {
  printf '    Result:=%s\n\n    creates a list of the section %s from an ini file.\n' "$1" "$2"
  printf '    be sure to convert to a true list by using the List() function.'
}
row "the catalogue shows the codes it lists" 0 \
  "GetSectionNames  result S  arguments SA"$'\n'"$(help "GetSectionNames(inifile)" names)"$'\n'"GetSectionValues  result S  arguments SAS"$'\n'"$(help " GetSectionValues(inifile,section)" values)" \
  "" catalogue "$codes"
row "a help text's last line without a line break" 0 \
  "GetSectionNames  result S  arguments AS"$'\n'"$(help "GetSectionNames(inifile)" names).."$'\n'"GetSectionValues  result S  arguments ASS"$'\n'"$(help " GetSectionValues(inifile,section)" values)" \
  "" catalogue "$unended"
if [ -z "$runner" ]; then
  # Portable plug-ins that lack one of the Global* exports (its name made
  # another of the same length): without GlobalLock or GlobalSize the host
  # cannot read the block and shows an empty answer; without GlobalUnlock
  # it reads the block and leaves it locked. None of them is called when
  # it is not there.
  without() {
    mkdir -p "$scratch/without-$1"
    python3 - "$plugin" "$scratch/without-$1/$library_name" "$1" <<'PY' || return 1
import sys
data = open(sys.argv[1], "rb").read()
name = sys.argv[3].encode() + b"\0"
if data.count(name) != 1:
    sys.exit("the plug-in names %r %d times, not once" % (name, data.count(name)))
open(sys.argv[2], "wb").write(data.replace(name, name[:-2] + b"x\0"))
PY
    echo "$scratch/without-$1/$library_name"
  }
  # A library with debug data (a sanitizer's build) names each function
  # more than once, where the patch is no longer one name: those builds
  # leave these rows to the plain one.
  if lock=$(without GlobalLock 2>/dev/null) && size=$(without GlobalSize 2>/dev/null) &&
    unlock=$(without GlobalUnlock 2>/dev/null); then
    row "a plug-in without GlobalLock" 0 "" "" --plugin "$lock" --raw names "$scratch/a.ini"
    row "a plug-in without GlobalSize" 0 "" "" --plugin "$size" --raw names "$scratch/a.ini"
    row "a plug-in without GlobalUnlock" 0 '["a"]' "" --plugin "$unlock" --raw \
      names "$scratch/a.ini"
  fi
fi
if [ -z "$runner" ]; then
  # A locale that is not installed: the host splits the list at ",", as
  # the plug-in then joins it.
  printf '[a]\n[b]\n' >"$scratch/two.ini"
  locale=xx_NONE.UTF-8 row "a locale that is not installed" 0 \
    '["a","b"]'$'\n''List(): 2 items'$'\n''  a'$'\n''  b' "" names "$scratch/two.ini"
fi
row "the plug-in itself is called" 0 '["k=v"]' "" --plugin "$plugin" --raw values "$scratch/a.ini" a

# Flags that take no value, given one: the first wrong word, status 2.
try="Try 'inisections-host --help'."
row "--null-section with a value" 2 "" \
  "inisections-host: option '--null-section' doesn't allow an argument"$'\n'"$try" \
  values --null-section=yes "$scratch/a.ini"

# Files the plug-in cannot read: [] and status 0, and one note each.
printf '[a]\n' >"$scratch/file.ini"
mkdir "$scratch/folder"
mkfifo "$scratch/fifo.ini"
if [ -z "$runner" ]; then
  row "a device" 0 "[]" "$(note /dev/null "is not a regular file, which is all the plug-in reads")" \
    --raw names /dev/null
  row "a FIFO" 0 "[]" \
    "$(note "$scratch/fifo.ini" "is not a regular file, which is all the plug-in reads")" \
    --raw names "$scratch/fifo.ini"
  # In a double-byte code page the host would read a readable file for its
  # note on UTF-8; an unreadable one it leaves alone, or a FIFO would hold
  # it for ever.
  INISECTIONS_CODEPAGE=932 row "a FIFO in a double-byte code page" 0 "[]" \
    "$(note "$scratch/fifo.ini" "is not a regular file, which is all the plug-in reads")" \
    --raw names "$scratch/fifo.ini"
  # A pipe that already holds a whole file, which the plug-in still does
  # not read: only a regular file is.
  row "a pipe that holds data" 0 "[]" \
    "$(note /dev/fd/3 "is not a regular file, which is all the plug-in reads")" \
    --raw values /dev/fd/3 a 3< <(printf '[a]\r\nk=v\r\n')
  row "a missing folder" 0 "[]" "$(note "$scratch/none/a.ini" "does not exist")" \
    --raw names "$scratch/none/a.ini"
  row "a file as a folder" 0 "[]" "$(note "$scratch/file.ini/a.ini" "does not exist")" \
    --raw names "$scratch/file.ini/a.ini"
  ln -s loop.ini "$scratch/loop.ini"
  row "a link to itself" 0 "[]" \
    "$(note "$scratch/loop.ini" "cannot be read: Too many levels of symbolic links")" \
    --raw names "$scratch/loop.ini"
  long=$scratch/$(printf 'n%.0s' {1..300}).ini
  row "a name too long" 0 "[]" "$(note "$long" "cannot be read: File name too long")" \
    --raw names "$long"
  row "a directory" 0 "[]" "$(note "$scratch/folder" "is a directory, not a file")" \
    --raw names "$scratch/folder"
  # A file that reads as [] but can be read has no note, also when the
  # note's own look at it takes descriptor 0.
  : >"$scratch/empty.ini"
  stdin=closed row "an empty file, standard input closed" 0 "[]" "" --raw names "$scratch/empty.ini"
  # A bare name is looked for in the current folder, and read there.
  (cd "$scratch" && row "a bare name in the current folder" 0 '["a"]' "" --raw names file.ini)
else
  windows() { printf 'Z:%s' "${1//\//\\}"; }
  w=$(windows "$scratch")
  row "the NUL device reads as empty" 0 "[]" "" --raw names NUL
  row "a device name" 0 "[]" "$(note '\\.\NUL' "cannot be read: Bad device type (error 66)")" \
    --raw names '\\.\NUL'
  row "a FIFO" 0 "[]" "$(note "$w\\fifo.ini" "cannot be read: Invalid parameter (error 87)")" \
    --raw names "$w\\fifo.ini"
  # A drive and a name with no folder: the current folder of that drive,
  # not the Windows folder.
  row "a drive-relative name" 0 "[]" "$(note "C:inisections-none-$$.ini" "does not exist")" \
    --raw names "C:inisections-none-$$.ini"
  row "a missing folder" 0 "[]" "$(note "$w\\none\\a.ini" "does not exist")" \
    --raw names "$w\\none\\a.ini"
  row "a file as a folder" 0 "[]" "$(note "$w\\file.ini\\a.ini" "does not exist")" \
    --raw names "$w\\file.ini\\a.ini"
  # Windows' own words for its error, with its number.
  row "a name Windows does not take" 0 "[]" \
    "$(note "$w\\a*b.ini" "cannot be read: Invalid name (error 123)")" --raw names "$w\\a*b.ini"
  row "a folder" 0 "[]" "$(note "$w\\folder" "is a folder, not a file")" --raw names "$w\\folder"
  row "a full name reads the file" 0 '["a"]' "" --raw names "$w\\file.ini"
fi

echo "$rows rows, $failed failed"
[ "$failed" -eq 0 ]
