#!/usr/bin/env bash
# The demo host's command-line habits, each row checking the exit status,
# standard output and standard error apart: help asked for goes to standard
# output with status 0, a bad command line gets the same usage on standard
# error with status 2, and --version prints the project's version.
#
#   host_command_line_test.sh HOST VERSION EXAMPLE_INI [RUNNER]
set -uo pipefail

if [ $# -lt 3 ]; then
  echo "usage: $0 HOST VERSION EXAMPLE_INI [RUNNER]" >&2
  exit 2
fi
host=$1
version=$2
example=$3
runner=${4:-}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The usage as the host's help shows it: the first line is enough to know
# it, the whole text must match between stdout and stderr rows.
"${runner:-env}" "$host" --help </dev/null >"$scratch/help" 2>/dev/null
help=$(tr -d '\r' <"$scratch/help")
if [[ $help != "usage: inisections-host "* ]]; then
  echo "FAIL --help does not print the usage: $help"
  exit 1
fi

failed=0
rows=0
# row NAME STATUS STDOUT STDERR ARGUMENT...
row() {
  local name=$1 status=$2 out=$3 err=$4
  shift 4
  rows=$((rows + 1))
  local actual_status=0
  # Through files, not pipes, which Wine services started here would hold.
  "${runner:-env}" "$host" "$@" </dev/null >"$scratch/out" 2>"$scratch/err" || actual_status=$?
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

row "help" 0 "$help" "" --help
row "short help" 0 "$help" "" -h
row "help after a command" 0 "$help" "" --raw names "$example" --help
row "help after a bad word" 0 "$help" "" --bogus -h
row "version" 0 "inisections-host $version" "" --version
row "version after a command" 0 "inisections-host $version" "" names "$example" --version
row "no arguments" 2 "" "$help"
row "unknown option" 2 "" "$help" --bogus names "$example"
row "values without a section" 2 "" "$help" values "$example"
row "names with two files" 2 "" "$help" names "$example" "$example"
row "--plugin without a path" 2 "" "$help" names "$example" --plugin
row "catalogue with --raw" 2 "" "$help" --raw catalogue "$example"

echo "$rows rows, $failed failed"
[ "$failed" -eq 0 ]
