#!/usr/bin/env bash
# The demo host's command line and the errors it reports, as rows that each
# check the exit status, standard output and standard error apart: help
# asked for goes to standard output with status 0; a bad command line says
# which word was wrong on standard error with status 2; a file that is no
# plug-in library exits 4, a library without a usable catalogue 5, each
# with what is wrong in words; a file the plug-in cannot read still answers
# [] with status 0, and a note on standard error; so does a file of UTF-8
# without a byte-order mark read in a double-byte code page.
#
#   host_command_line_test.sh [--runner RUNNER] [--null-plugin LIB]
#       [--junk-plugin LIB] HOST VERSION EXAMPLE_INI PLUGIN
#
# RUNNER (wine) runs HOST; --null-plugin names a plug-in whose functions
# answer null, --junk-plugin one with bytes after its catalogue's end.
set -uo pipefail

runner=""
null_plugin=""
junk_plugin=""
while [ $# -gt 0 ]; do
  case $1 in
    --runner) runner=$2; shift 2 ;;
    --null-plugin) null_plugin=$2; shift 2 ;;
    --junk-plugin) junk_plugin=$2; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -ne 4 ]; then
  echo "usage: $0 [--runner RUNNER] [--null-plugin LIB] [--junk-plugin LIB] HOST VERSION EXAMPLE_INI PLUGIN" >&2
  exit 2
fi
host=$1
version=$2
example=$3
plugin=$4

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The usage as the host's help shows it: the first line is enough to know
# it.
"${runner:-env}" "$host" --help </dev/null >"$scratch/help" 2>/dev/null
help=$(tr -d '\r' <"$scratch/help")
if [[ $help != "usage: inisections-host "* ]]; then
  echo "FAIL --help does not print the usage: $help"
  exit 1
fi
try="Try 'inisections-host --help'."

# Sections whose names look like options.
printf '[-s]\nk=1\n[--raw]\nr=2\n[--help]\nh=3\n' >"$scratch/dashes.ini"
missing=$scratch/missing.ini
mkdir "$scratch/folder"
# A DLL cut short after its first bytes, and a copy of the host alone,
# with no plug-in beside it.
printf 'MZ\220\0\3\0\0\0' >"$scratch/cut.dll"
mkdir "$scratch/alone"
cp "$host" "$scratch/alone/"
alone_host=$scratch/alone/$(basename "$host")

failed=0
rows=0
# row NAME STATUS STDOUT STDERR ARGUMENT...: every part exactly.
# row_like: the same, with STDERR a bash pattern (for the system's words).
run_row() {
  local match=$1 name=$2 status=$3 out=$4 err=$5
  shift 5
  rows=$((rows + 1))
  local actual_status=0 program=$host
  if [ $# -gt 0 ] && [ "$1" = "--host" ]; then
    program=$2
    shift 2
  fi
  # Through files, not pipes, which Wine services started here would hold.
  "${runner:-env}" "$program" "$@" </dev/null >"$scratch/out" 2>"$scratch/err" || actual_status=$?
  local actual_out actual_err ok=1
  actual_out=$(tr -d '\r' <"$scratch/out")
  actual_err=$(tr -d '\r' <"$scratch/err")
  [ "$actual_status" = "$status" ] && [ "$actual_out" = "$out" ] || ok=0
  if [ "$match" = exact ]; then
    [ "$actual_err" = "$err" ] || ok=0
  else
    # shellcheck disable=SC2053
    [[ $actual_err == $err ]] || ok=0
  fi
  if [ "$ok" -eq 0 ]; then
    failed=$((failed + 1))
    echo "FAIL $name: inisections-host $*"
    echo "  status $actual_status, expected $status"
    diff -u --label "expected stdout" --label "actual stdout" <(echo "$out") <(echo "$actual_out")
    diff -u --label "expected stderr ($match)" --label "actual stderr" <(echo "$err") \
      <(echo "$actual_err")
  fi
}
row() { run_row exact "$@"; }
row_like() { run_row like "$@"; }
bad() {
  local name=$1 message=$2
  shift 2
  row "$name" 2 "" "inisections-host: $message"$'\n'"$try" "$@"
}

names='["General","Database","Recent Files","Window"]'

# Help and version, wherever they stand before "--".
row "help" 0 "$help" "" --help
row "short help" 0 "$help" "" -h
row "help after a command" 0 "$help" "" --raw names "$example" --help
row "help after a bad word" 0 "$help" "" --bogus -h
row "help after a bad word and a command" 0 "$help" "" --bogus names "$example" --help
row "version" 0 "inisections-host $version" "" --version
row "version after a command" 0 "inisections-host $version" "" names "$example" --version

# Words that look like options where a name is wanted.
row "a section named -s" 0 '["k=1"]' "" --raw values "$scratch/dashes.ini" -s
row "a section named --raw after --" 0 '["r=2"]' "" --raw values "$scratch/dashes.ini" -- --raw
row "--help after -- is a section" 0 '["h=3"]' "" --raw values "$scratch/dashes.ini" -- --help
row "-- before the command" 0 "$names" "" --raw -- names "$example"
row "--plugin PATH" 0 "$names" "" --plugin "$plugin" --raw names "$example"
row "--plugin=PATH" 0 "$names" "" --raw --plugin="$plugin" names "$example"

# Bad command lines: the first wrong word, in words.
bad "no arguments" "no command: give names, values or catalogue"
bad "only options" "no command: give names, values or catalogue" --raw
bad "unknown option" "unknown option '--bogus'" --bogus names "$example"
bad "unknown option after the command" "unknown option '--bogus'" names "$example" --bogus
bad "unknown command" "unknown command 'list'" list "$example"
bad "names without a file" "'names' needs FILE" names
bad "values without a section" "'values' needs FILE and SECTION (or --null-section)" \
  values "$example"
bad "names with two files" "extra operand '$example'" names "$example" "$example"
bad "values with a null section and a section" "extra operand 'Window'" \
  values --null-section "$example" Window
bad "--plugin without a path" "option '--plugin' requires an argument" names "$example" --plugin
bad "--plugin= without a path" "option '--plugin' requires an argument" --plugin= names "$example"
bad "--raw with an argument" "option '--raw' doesn't allow an argument" --raw=yes names "$example"
bad "catalogue with --raw" "option '--raw' does not go with 'catalogue'" --raw catalogue "$plugin"
bad "catalogue with --plugin" \
  "option '--plugin' does not go with 'catalogue', which names its plug-in as its operand" \
  --plugin "$plugin" catalogue "$plugin"
bad "names with --null-section" "option '--null-section' does not go with 'names'" \
  --null-section names "$example"

# Files that are no plug-in library: 4, whichever command met them.
row "missing plug-in, names" 4 "" "inisections-host: $missing: no such file" \
  --plugin "$missing" names "$example"
row "missing plug-in, catalogue" 4 "" "inisections-host: $missing: no such file" \
  catalogue "$missing"
row "a directory as plug-in" 4 "" \
  "inisections-host: $scratch/folder: a directory, not a plug-in library" \
  --plugin "$scratch/folder" names "$example"
row_like "an INI file as plug-in" 4 "" "inisections-host: $example: not a plug-in library: *" \
  --plugin "$example" names "$example"
row_like "a DLL cut short" 4 "" "inisections-host: $scratch/cut.dll: not a plug-in library*" \
  catalogue "$scratch/cut.dll"
if [ -e /dev/null ] && [ -z "$runner" ]; then
  row "a device as plug-in" 4 "" "inisections-host: /dev/null: a device, not a plug-in library" \
    --plugin /dev/null names "$example"
fi
if [ -n "$runner" ]; then
  # A Linux program, an ELF file, under a DLL's name.
  cp "$(command -v bash)" "$scratch/linux.dll"
  row_like "a Linux binary renamed .dll" 4 "" \
    "inisections-host: $scratch/linux.dll: not a plug-in library: *" \
    --plugin "$scratch/linux.dll" names "$example"
fi
row_like "no plug-in beside the host" 4 "" \
  "inisections-host: found no plug-in library; tried:"$'\n'"  *: no such file*"$'\n'"Name one with --plugin PATH." \
  --host "$alone_host" names "$example"

# Libraries without a catalogue to use: 5.
row_like "the host program as plug-in" 5 "" \
  "inisections-host: $host: cannot read the function catalogue: *" catalogue "$host"
if [ -n "$junk_plugin" ]; then
  row "bytes after the catalogue's directory" 5 "" \
    "inisections-host: $junk_plugin: cannot read the function catalogue: .dll_header section is malformed" \
    --plugin "$junk_plugin" names "$example"
fi
if [ -n "$null_plugin" ]; then
  row "a null result" 3 "" "inisections-host: null result handle" \
    --plugin "$null_plugin" names "$example"
  row "a null result, raw" 3 "" "" --raw --plugin "$null_plugin" names "$example"
fi

# Files the plug-in cannot read: the answer [] and status 0 stay, a note
# says why.
row "a missing INI file" 0 "[]" "inisections-host: note: '$missing' does not exist" \
  --raw names "$missing"
row "a missing INI file, not raw" 0 "[]"$'\n'"List(): 0 items" \
  "inisections-host: note: '$missing' does not exist" names "$missing"
# A name without a folder: Windows looks for it in its own folder, which
# the note names; Linux in the current one, which goes without saying.
bare=inisections-missing-$$.ini
if [ -n "$runner" ]; then
  row "a missing bare name" 0 "[]" \
    "inisections-host: note: '$bare' does not exist in C:\\windows (where a name without a folder is looked for)" \
    --raw names "$bare"
else
  row "a missing bare name" 0 "[]" "inisections-host: note: '$bare' does not exist" \
    --raw names "$bare"
fi
row_like "a directory as INI file" 0 "[]" \
  "inisections-host: note: '$scratch/folder' is a * not a file" --raw names "$scratch/folder"
row "a missing section of a readable file" 0 "[]" "" --raw values "$example" Nowhere
if [ "$(id -u)" -ne 0 ]; then
  printf '[a]\n' >"$scratch/locked.ini"
  chmod 000 "$scratch/locked.ini"
  row_like "an unreadable INI file" 0 "[]" \
    "inisections-host: note: '$scratch/locked.ini' cannot be read: *" --raw names "$scratch/locked.ini"
fi

# A file saved as UTF-8 without a byte-order mark: in a double-byte code
# page the answer stays as the plug-in reads the bytes (in 932 the lead byte
# of "\xc3\x9f" swallows the "]" of [Ma\xc3\x9f] and the "=" of Fu\xc3\x9f=1)
# and a note says why; with a mark, with bytes that are no UTF-8, with
# ASCII alone or in a single-byte code page, nothing is said.
printf '[Ma\xc3\x9f]\nGr\xc3\xb6\xc3\x9fe=XL\n[Shop]\nFu\xc3\x9f=1\nOrt=K\xc3\xb6ln\n' >"$scratch/shop.ini"
printf '\xef\xbb\xbf[Shop]\nOrt=K\xc3\xb6ln\n' >"$scratch/marked.ini"
printf '[Shop]\nOrt=K\x83\x41ln\n' >"$scratch/cp932.ini"
shop_note="inisections-host: note: '$scratch/shop.ini' is UTF-8 without a byte-order mark, which code page 932 reads as its own characters: a lead byte takes the byte after it, even ']', '=' or a line break; save the file with a byte-order mark or in code page 932"
if locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\?8'; then
  LC_ALL=ja_JP.UTF-8 row "UTF-8 without a mark in 932" 0 '["Shop"]' "$shop_note" \
    --raw names "$scratch/shop.ini"
  LC_ALL=ja_JP.UTF-8 row "UTF-8 without a mark in 932, values" 0 \
    '["Ort=K'$'\xc3\xb6''ln"]'$'\n''List(): 1 item'$'\n''  Ort=K'$'\xc3\xb6''ln' "$shop_note" \
    values "$scratch/shop.ini" Shop
  LC_ALL=ja_JP.UTF-8 row "UTF-8 with a mark in 932" 0 '["Shop"]' "" --raw names "$scratch/marked.ini"
  LC_ALL=ja_JP.UTF-8 row "code page 932 text in 932" 0 '["Shop"]' "" --raw names "$scratch/cp932.ini"
  LC_ALL=ja_JP.UTF-8 row "ASCII in 932" 0 "$names" "" --raw names "$example"
fi
LC_ALL=C row "UTF-8 without a mark in 1252" 0 '["Ma'$'\xc3\x9f''","Shop"]' "" \
  --raw names "$scratch/shop.ini"

echo "$rows rows, $failed failed"
[ "$failed" -eq 0 ]
