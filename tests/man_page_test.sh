#!/usr/bin/env bash
# The man page against the host's --help, rendered by groff: the same
# usage lines in SYNOPSIS, the same options in OPTIONS and the same exit
# statuses in EXIT STATUS, each way round.
#
#   man_page_test.sh MAN_PAGE HOST [RUNNER]
#
# Exits 77 (skipped) where groff is not installed.
set -uo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 MAN_PAGE HOST [RUNNER]" >&2
  exit 2
fi
page=$1
host=$2
runner=${3:-}
command -v groff >/dev/null || {
  echo "groff is not installed"
  exit 77
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"${runner:-env}" "$host" --help </dev/null >"$scratch/help.raw" 2>/dev/null
tr -d '\r' <"$scratch/help.raw" >"$scratch/help"
# Plain text, no hyphenation or adjusting, one long line per paragraph.
LC_ALL=C.UTF-8 groff -k -man -Tutf8 -P-cbou -rLL=500n -rHY=0 "$page" 2>/dev/null |
  sed 's/[[:space:]]*$//' >"$scratch/man"

# The lines of one section of the rendered page.
section() { awk -v want="$1" '/^[A-Z]/ { on = ($0 == want); next } on' "$scratch/man"; }
squeeze() { sed 's/^[[:space:]]*//; s/[[:space:]][[:space:]]*/ /g' | sed '/^$/d'; }

failed=0
compare() {
  local what=$1 from_help=$2 from_man=$3
  if [ "$from_help" != "$from_man" ]; then
    failed=1
    echo "FAIL $what differ"
    diff -u --label "--help" --label "man page" <(echo "$from_help") <(echo "$from_man")
  fi
}

help_usage=$(sed -n '1,/^  -/p' "$scratch/help" | sed '$d' | sed 's/^usage: //' | squeeze)
man_usage=$(section SYNOPSIS | squeeze)
compare "the usage lines" "$help_usage" "$man_usage"

# An option line of --help starts with two spaces and a dash; its names are
# the words before the description, PATH and all.
# The man page sets a short tag on the line of its text, two spaces apart.
option_names='(-[^ ,]*( [A-Z]+)?(, -[^ ]*)?)'
help_options=$(grep -E '^  -' "$scratch/help" | sed -E "s/^  $option_names.*/\\1/" | LC_ALL=C sort)
man_options=$(section OPTIONS | grep -E '^ {7}-' | sed -E "s/^ {7}$option_names( {2,}.*)?\$/\\1/" |
  LC_ALL=C sort)
compare "the options" "$help_options" "$man_options"

# --help names the failures; the man page also has 0.
help_statuses=$(sed -n '/^exit:/,$p' "$scratch/help" | grep -oE '(exit:|,) [0-9] ' | grep -oE '[0-9]')
man_statuses=$(section "EXIT STATUS" | grep -oE '^ {7}[0-9]( |$)' | grep -oE '[0-9]' | grep -v '^0$')
compare "the exit statuses" "$help_statuses" "$man_statuses"

[ "$failed" -eq 0 ] && echo "man page and --help agree"
exit "$failed"
