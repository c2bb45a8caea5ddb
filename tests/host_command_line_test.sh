#!/usr/bin/env bash
# The demo host's command line and the errors it reports, as rows that each
# check the exit status, standard output and standard error apart: help
# asked for goes to standard output with status 0; a bad command line says
# which word was wrong on standard error with status 2; a file that is no
# plug-in library exits 4, a library without a usable catalogue 5, each
# with what is wrong in words; a file the plug-in cannot read still answers
# [] with status 0, and a note on standard error, as do a section that is
# not in the file and a file the plug-in reads as no INI text; a failed
# write exits 1. The Linux host in a UTF-8 locale converts the section into
# the code page and the answer back, and counts List() with the library's
# separator; --raw passes bytes. A file of UTF-8 without a byte-order mark
# read in a double-byte code page gets a note too.
#
#   host_command_line_test.sh [--runner RUNNER] [--null-plugin LIB]
#       [--junk-plugin LIB] [--catalogue-only-plugin LIB] HOST VERSION
#       EXAMPLE_INI PLUGIN
#
# RUNNER (wine) runs HOST; --null-plugin names a plug-in whose functions
# answer null, --junk-plugin one with bytes after its catalogue's end,
# --catalogue-only-plugin one with the catalogue and none of the functions.
set -uo pipefail

runner=""
null_plugin=""
junk_plugin=""
catalogue_only_plugin=""
while [ $# -gt 0 ]; do
  case $1 in
    --runner) runner=$2; shift 2 ;;
    --null-plugin) null_plugin=$2; shift 2 ;;
    --junk-plugin) junk_plugin=$2; shift 2 ;;
    --catalogue-only-plugin) catalogue_only_plugin=$2; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -ne 4 ]; then
  echo "usage: $0 [--runner RUNNER] [--null-plugin LIB] [--junk-plugin LIB] [--catalogue-only-plugin LIB] HOST VERSION EXAMPLE_INI PLUGIN" >&2
  exit 2
fi
host=$1
version=$2
example=$3
plugin=$4

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Every row runs in the C locale unless it sets another; the script's own
# strings are bytes.
unset LANG LANGUAGE LC_CTYPE LC_MESSAGES LC_NUMERIC INISECTIONS_CODEPAGE
export LC_ALL=C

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
printf '[-s]\nk=1\n[--raw]\nr=2\n[--help]\nh=3\n[-h]\nq=4\n' >"$scratch/dashes.ini"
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
# row NAME STATUS STDOUT STDERR [SETTING...] ARGUMENT...: every part
# exactly. Settings, before the arguments: --host PROGRAM runs another
# copy, --env NAME=VALUE sets a variable, --cwd DIR runs in DIR, --stdout
# FILE writes standard output there and expects STDOUT empty.
# row_like: the same, with STDERR a bash pattern (for the system's words).
run_row() {
  local match=$1 name=$2 status=$3 out=$4 err=$5
  shift 5
  rows=$((rows + 1))
  local actual_status=0 program=$host cwd=. stdout=$scratch/out settings=()
  while [ $# -gt 0 ]; do
    case $1 in
      --host) program=$2; shift 2 ;;
      --env) settings+=("$2"); shift 2 ;;
      --cwd) cwd=$2; shift 2 ;;
      --stdout) stdout=$2; shift 2 ;;
      *) break ;;
    esac
  done
  : >"$scratch/out"
  # Through files, not pipes, which Wine services started here would hold.
  (cd "$cwd" && env ${settings[@]+"${settings[@]}"} ${runner:+"$runner"} "$program" "$@" \
    </dev/null >"$stdout" 2>"$scratch/err") || actual_status=$?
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
# The version, then which code page and list separator the plug-in takes
# and why.
if [ -n "$runner" ]; then
  c_choice="code page 1252 and list separator ',', from the Windows user locale"
else
  c_choice="code page 1252, from LC_ALL=C; list separator ',', from LC_ALL=C"
fi
row "version" 0 "inisections-host $version"$'\n'"$c_choice" "" --version
row "version after a command" 0 "inisections-host $version"$'\n'"$c_choice" "" \
  names "$example" --version

# Words that look like options where a name is wanted.
row "a section named -s" 0 '["k=1"]' "" --raw values "$scratch/dashes.ini" -s
row "a section named -h" 0 '["q=4"]' "" --raw values "$scratch/dashes.ini" -h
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
bad "a single-dash word where the command is wanted" "unknown option '-x'" -x
bad "--verbose with catalogue" "option '--verbose' does not go with 'catalogue'" \
  --verbose catalogue "$plugin"
bad "names without a file" "'names' needs FILE" names
bad "values without a section" "'values' needs FILE and SECTION (or --null-section)" \
  values "$example"
bad "names with two files" "extra operand '$example'" names "$example" "$example"
bad "values with a null section and a section" "extra operand 'Window'" \
  values --null-section "$example" Window
bad "--plugin without a path" "option '--plugin' requires an argument" names "$example" --plugin
bad "--plugin= without a path" "option '--plugin' requires an argument" --plugin= names "$example"
bad "--raw with an argument" "option '--raw' doesn't allow an argument" --raw=yes names "$example"
bad "--verbose with an argument" "option '--verbose' doesn't allow an argument" \
  --verbose=yes names "$example"
bad "--null-section with an argument" "option '--null-section' doesn't allow an argument" \
  values --null-section=yes "$example"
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
row "a missing section of a readable file" 0 "[]" \
  "inisections-host: note: '$example' has no section 'Nowhere'" --raw values "$example" Nowhere
printf '[Window]\n[Empty]\n[Other]\nk=1\n' >"$scratch/empty-section.ini"
row "an empty section of a readable file" 0 "[]" "" --raw values "$scratch/empty-section.ini" Empty
# A section found in another letter case answers, and gets no note: the
# notes are for [] alone.
row "a section in another letter case" 0 '["Left=120","Top=80","Width=1024","Height=768"]' "" \
  --raw values "$example" window
if [ "$(id -u)" -ne 0 ]; then
  printf '[a]\n' >"$scratch/locked.ini"
  chmod 000 "$scratch/locked.ini"
  row_like "an unreadable INI file" 0 "[]" \
    "inisections-host: note: '$scratch/locked.ini' cannot be read: *" --raw names "$scratch/locked.ini"
fi

# A file the plug-in reads as no INI text: UTF-16 without a byte-order
# mark, which Windows' service may guess where the portable reader does not.
if [ -z "$runner" ]; then
  printf '[a]\r\nk=1\r\n' | iconv -f ASCII -t UTF-16LE >"$scratch/utf16-no-mark.ini"
  row "UTF-16 without a byte-order mark" 0 "[]" \
    "inisections-host: note: '$scratch/utf16-no-mark.ini' looks like UTF-16LE without a byte-order mark, which the plug-in reads as 8-bit text; save it with a byte-order mark (UTF-16LE) or in the code page" \
    --raw names "$scratch/utf16-no-mark.ini"
  # No section, exactly the portable library's 256 MiB: read, so no note.
  printf 'k=1\n' >"$scratch/limit.ini"
  truncate -s $((256 * 1024 * 1024)) "$scratch/limit.ini"
  row "a file at the size limit" 0 "[]" "" --raw names "$scratch/limit.ini"
  rm -f "$scratch/limit.ini"
  # Sparse: a section, then nothing up to one byte over the portable
  # library's 256 MiB.
  printf '[a]\nk=1\n' >"$scratch/huge.ini"
  truncate -s $((256 * 1024 * 1024 + 1)) "$scratch/huge.ini"
  row "a file over the size limit" 0 "[]" \
    "inisections-host: note: '$scratch/huge.ini' is larger than the 268435456 bytes the portable library reads, and reads as a file that cannot be opened" \
    --raw names "$scratch/huge.ini"
  rm -f "$scratch/huge.ini"
fi

# A failed write: "write error" and its reason, status 1, for every output.
if [ -w /dev/full ]; then
  for args in "--raw names $example" "names $example" "--help" "--version" \
    "catalogue $plugin"; do
    # shellcheck disable=SC2086
    row_like "write error: $args" 1 "" "inisections-host: write error: *" --stdout /dev/full $args
  done
fi

# --plugin NAME without a folder is the file NAME here, whose catalogue the
# host read: not a library of that name on the system's search path.
mkdir "$scratch/here"
plugin_copy=copied-$(basename "$plugin")
cp "$plugin" "$scratch/here/$plugin_copy"
row "--plugin NAME in the current directory" 0 "$names" "" --cwd "$scratch/here" \
  --plugin "$plugin_copy" --raw names "$example"
if [ -n "$catalogue_only_plugin" ]; then
  row "a plug-in without the function" 4 "" \
    "inisections-host: $catalogue_only_plugin: does not export GetSectionNames" \
    --plugin "$catalogue_only_plugin" names "$example"
fi
if [ -z "$runner" ]; then
  printf 'MZ\220\0\3\0\0\0\4\0\0\0\377\377\0\0' >"$scratch/inisections.dll"
  row "the Windows DLL on Linux" 4 "" \
    "inisections-host: $scratch/inisections.dll: not a plug-in library: a Windows DLL, not an ELF file; this is the Windows build, which inisections-host.exe loads under Wine" \
    --plugin "$scratch/inisections.dll" names "$example"
fi

printf '[\x80]\nk=1\n' >"$scratch/euro.ini"
# The Linux host in the terminal's locale: the section from UTF-8 into the
# code page, the answer back, List() with the separator the library takes
# (from LC_MESSAGES, as Wine does), and which code page and why.
# The matches are counted: a grep that stops at the first one may leave
# locale -a to die of SIGPIPE, which fails the pipe under pipefail.
installed() { [ "$(locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/' | grep -cx "$1")" -gt 0 ]; }
window4=$'List(): 4 items\n  Left=120\n  Top=80\n  Width=1024\n  Height=768'
if [ -z "$runner" ] && installed ru_ru.utf8; then
  ru=$scratch/ru.ini
  printf '[Общие]\nИмя=значение\n[Empty]\n' | iconv -f UTF-8 -t CP1251 >"$ru"
  ru_env=(--env LC_ALL=ru_RU.UTF-8)
  row "ru_RU.UTF-8: a section typed in UTF-8" 0 \
    $'["Имя=значение"]\nList(): 1 item\n  Имя=значение' "" "${ru_env[@]}" values "$ru" Общие
  row "ru_RU.UTF-8: the names shown in UTF-8" 0 \
    $'["Общие";"Empty"]\nList(): 2 items\n  Общие\n  Empty' "" "${ru_env[@]}" names "$ru"
  row "ru_RU.UTF-8, --raw: the bytes as typed, in and out" 0 \
    "$(printf '["Имя=значение"]' | iconv -f UTF-8 -t CP1251)" "" "${ru_env[@]}" \
    --raw values "$ru" "$(printf 'Общие' | iconv -f UTF-8 -t CP1251)"
  row "ru_RU.UTF-8, --raw: UTF-8 bytes name no section" 0 "[]" \
    "inisections-host: note: '$ru' has no section named exactly 'Общие'; 'Общие' is that name in code page 1251, which the host converts to without --raw" \
    "${ru_env[@]}" --raw values "$ru" Общие
  row "ru_RU.UTF-8: a name in the other case" 0 $'[]\nList(): 0 items' \
    "inisections-host: note: '$ru' has no section named exactly 'общие'; 'Общие' differs only in letter case" \
    "${ru_env[@]}" values "$ru" общие
  row "ru_RU.UTF-8: a character code page 1251 lacks" 0 $'[]\nList(): 0 items' \
    "inisections-host: note: code page 1251 lacks a character of 'Ωбщие', which goes as '?бщие'"$'\n'"inisections-host: note: '$ru' has no section 'Ωбщие'" \
    "${ru_env[@]}" values "$ru" Ωбщие
  row "ru_RU.UTF-8: --version" 0 \
    "inisections-host $version"$'\n'"code page 1251, from LC_ALL=ru_RU.UTF-8; list separator ';', from LC_ALL=ru_RU.UTF-8" \
    "" "${ru_env[@]}" --version
  row "INISECTIONS_CODEPAGE and LC_MESSAGES: --verbose" 0 '["General";"Database";"Recent Files";"Window"]' \
    "inisections-host: note: code page 1250, from INISECTIONS_CODEPAGE=1250; list separator ';', from LC_MESSAGES=ru_RU.UTF-8" \
    --env LC_ALL= --env INISECTIONS_CODEPAGE=1250 --env LC_MESSAGES=ru_RU.UTF-8 \
    --verbose --raw names "$example"
fi
if [ -z "$runner" ] && installed ja_jp.utf8; then
  ja=$scratch/ja.ini
  printf '[一般]\n名前=値\n' | iconv -f UTF-8 -t CP932 >"$ja"
  row "ja_JP.UTF-8: a section typed in UTF-8, a cp932 file" 0 \
    $'["名前=値"]\nList(): 1 item\n  名前=値' "" --env LC_ALL=ja_JP.UTF-8 values "$ja" 一般
  row "ja_JP.UTF-8, --raw: the file's bytes" 0 "$(printf '["名前=値"]' | iconv -f UTF-8 -t CP932)" \
    "" --env LC_ALL=ja_JP.UTF-8 --raw values "$ja" "$(printf '一般' | iconv -f UTF-8 -t CP932)"
fi
if [ -z "$runner" ] && installed c.utf8; then
  # A file in UTF-8 without a byte-order mark holds the bytes as typed,
  # which the host took into code page 1252.
  printf '[Café]\nk=1\n' >"$scratch/utf8-no-mark.ini"
  row "C.UTF-8: a section typed as the UTF-8 file has it" 0 $'[]\nList(): 0 items' \
    "inisections-host: note: '$scratch/utf8-no-mark.ini' has no section 'Café' in code page 1252; it holds the bytes as typed (UTF-8 without a byte-order mark, say), which --raw passes" \
    --env LC_ALL=C.UTF-8 values "$scratch/utf8-no-mark.ini" Café
  row "C.UTF-8, --raw: the UTF-8 bytes" 0 '["k=1"]' "" \
    --env LC_ALL=C.UTF-8 --raw values "$scratch/utf8-no-mark.ini" Café
  # The byte 80, the lowest above ASCII, is a character of 1252 to show.
  row "C.UTF-8: the byte 80 shown as the euro sign" 0 $'["€"]\nList(): 1 item\n  €' "" \
    --env LC_ALL=C.UTF-8 names "$scratch/euro.ini"
fi
if [ -z "$runner" ] && command -v localedef >/dev/null &&
  mkdir -p "$scratch/locales" && localedef -i en_US -f ISO-8859-1 "$scratch/locales/en_US.ISO-8859-1" \
    >/dev/null 2>&1; then
  # A terminal in neither UTF-8 nor ASCII gets the answer through iconv,
  # which spells the euro sign that ISO-8859-1 lacks.
  row "en_US.ISO-8859-1: the euro sign transliterated" 0 $'["EUR"]\nList(): 1 item\n  EUR' "" \
    --env LOCPATH="$scratch/locales" --env LC_ALL=en_US.ISO-8859-1 \
    --env LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan_locpath.supp:print_suppressions=0" \
    names "$scratch/euro.ini"
fi
if [ -z "$runner" ]; then
  # The separator by LC_MESSAGES, whatever the decimal point of LC_NUMERIC.
  for case in "vi_VN.UTF-8 ," "ar_SA.UTF-8 ;" "cy_GB.UTF-8 ;"; do
    set -- $case
    if installed "$(tr 'A-Z' 'a-z' <<<"${1/UTF-8/utf8}")"; then
      row "List() under $1" 0 "[\"Left=120\"$2\"Top=80\"$2\"Width=1024\"$2\"Height=768\"]"$'\n'"$window4" \
        "" --env LC_ALL="$1" values "$example" Window
    fi
  done
  if installed de_de.utf8; then
    row "List() with LC_NUMERIC and LC_MESSAGES apart" 0 \
      '["Left=120","Top=80","Width=1024","Height=768"]'$'\n'"$window4" "" \
      --env LC_ALL= --env LC_NUMERIC=de_DE.UTF-8 --env LC_MESSAGES=C values "$example" Window
  fi
  # A locale that is not installed here reads as C, as Wine reads it.
  if ! installed uk_ua.utf8; then
    row "a LANG that is not installed: --version" 0 \
      "inisections-host $version"$'\n'"code page 1252, from the C locale: LANG=uk_UA.UTF-8 is not installed here; list separator ',', from the C locale: LANG=uk_UA.UTF-8 is not installed here" \
      "" --env LC_ALL= --env LANG=uk_UA.UTF-8 --version
  fi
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
if installed ja_jp.utf8; then
  LC_ALL=ja_JP.UTF-8 row "UTF-8 without a mark in 932" 0 '["Shop"]' "$shop_note" \
    --raw names "$scratch/shop.ini"
  LC_ALL=ja_JP.UTF-8 row "UTF-8 without a mark in 932, values" 0 \
    '["Ort=K'$'\xc3\xb6''ln"]' "$shop_note" --raw values "$scratch/shop.ini" Shop
  LC_ALL=ja_JP.UTF-8 row "UTF-8 with a mark in 932" 0 '["Shop"]' "" --raw names "$scratch/marked.ini"
  LC_ALL=ja_JP.UTF-8 row "code page 932 text in 932" 0 '["Shop"]' "" --raw names "$scratch/cp932.ini"
  LC_ALL=ja_JP.UTF-8 row "ASCII in 932" 0 "$names" "" --raw names "$example"
fi
LC_ALL=C row "UTF-8 without a mark in 1252" 0 '["Ma'$'\xc3\x9f''","Shop"]' "" \
  --raw names "$scratch/shop.ini"
if [ -z "$runner" ]; then
  # In the C locale, whose set is ASCII, the bytes above 0x7F pass as they are.
  LC_ALL=C row "bytes above 0x7F in the C locale" 0 \
    '["Ma'$'\xc3\x9f''","Shop"]'$'\nList(): 2 items\n  Ma\xc3\x9f\n  Shop' "" names "$scratch/shop.ini"
fi

echo "$rows rows, $failed failed"
[ "$failed" -eq 0 ]
