#!/usr/bin/env bash
# Runs the examples of a guide and compares what they print with what the
# guide shows.
#
#   doc_examples.sh GUIDE EXAMPLES_DIR PLUGIN HOST [RUNNER]
#
# An example is a ```console block: each line starting with "$ " is a
# command, the lines after it up to the next command or the closing fence
# are its output. Commands run in bash in a scratch directory holding a
# copy of EXAMPLES_DIR as examples/, with the C.UTF-8 locale unless the
# command sets another. There, inisections-host is HOST (run by RUNNER,
# such as wine, when given). A block marked ```console windows is a
# Windows example, where the word inisections.dll names PLUGIN; any other
# block that names inisections.dll fails, as it would not run on Linux as
# printed.
# Under a RUNNER, blocks marked ```console slow-under-wine are skipped: they
# ask Wine's profile service for every key of a very large section, which
# is slow there for reasons that are not ours; so are blocks marked
# ```console linux, which show what only the Linux host does.
set -uo pipefail

if [ $# -lt 4 ]; then
  echo "usage: $0 GUIDE EXAMPLES_DIR PLUGIN HOST [RUNNER]" >&2
  exit 2
fi
guide=$1
examples=$2
plugin=$3
host=$4
runner=${5:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$examples" "$work/examples"

inisections-host() {
  if [ -n "$runner" ]; then
    # Through a file, not a pipe: Wine services started by this run would
    # inherit a pipe and hold it open. Wine's console turns each newline
    # into CR LF.
    local status=0
    "$runner" "$host" "$@" </dev/null >"$work/.output" 2>&1 || status=$?
    tr -d '\r' <"$work/.output"
    return "$status"
  else
    "$host" "$@"
  fi
}

ran=0
skipped=0
failed=0
command=""
command_line=0
expected=""

check() {
  [ -n "$command" ] || return 0
  ran=$((ran + 1))
  local actual
  local run=$command
  if [ "$windows_block" -eq 1 ]; then
    run=${command//inisections.dll/$plugin}
  elif [[ $command == *inisections.dll* ]]; then
    failed=$((failed + 1))
    echo "FAIL $guide:$command_line: names inisections.dll outside a \`\`\`console windows block"
    return 0
  fi
  actual=$(cd "$work" && export LC_ALL=C.UTF-8 && eval "$run" 2>&1;
    printf x)
  actual=${actual%x}
  if [ "$actual" != "$expected" ]; then
    failed=$((failed + 1))
    echo "FAIL $guide:$command_line: \$ $command"
    diff -u --label expected --label actual <(printf '%s' "$expected") <(printf '%s' "$actual")
  fi
}

in_block=0
skip_block=0
windows_block=0
line_number=0
while IFS= read -r line || [ -n "$line" ]; do
  line_number=$((line_number + 1))
  if [ "$in_block" -eq 0 ]; then
    if [[ $line =~ ^\`\`\`console([[:space:]]+(.*))?$ ]]; then
      in_block=1
      skip_block=0
      windows_block=0
      [[ " ${BASH_REMATCH[2]} " == *" windows "* ]] && windows_block=1
      expected=""
      if [ -n "$runner" ] && [[ " ${BASH_REMATCH[2]} " == *" slow-under-wine "* ]]; then
        skip_block=1
      fi
      if [ -n "$runner" ] && [[ " ${BASH_REMATCH[2]} " == *" linux "* ]]; then
        skip_block=1
      fi
    fi
    continue
  fi
  if [ "$line" = '```' ]; then
    [ "$skip_block" -eq 1 ] || check
    in_block=0
    command=""
    continue
  fi
  if [[ $line == '$ '* ]]; then
    if [ "$skip_block" -eq 1 ]; then
      skipped=$((skipped + 1))
      continue
    fi
    check
    command=${line#'$ '}
    command_line=$line_number
    expected=""
    continue
  fi
  expected+="$line"$'\n'
done <"$guide"

echo "$ran examples run, $failed failed, $skipped skipped"
# A guide whose examples all went missing proves nothing.
[ "$ran" -gt 0 ] && [ "$failed" -eq 0 ]
