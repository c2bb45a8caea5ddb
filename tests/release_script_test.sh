#!/usr/bin/env bash
# tools/release.sh takes a relative OUT_DIR relative to the folder it is
# called from, and refuses a non-empty folder it did not make, deleting
# nothing in it. Both are decided before anything is built.
#
#   release_script_test.sh SOURCE_DIR
set -uo pipefail
release=$1/tools/release.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0

mkdir -p "$scratch/caller/Downloads"
echo keep >"$scratch/caller/Downloads/holiday.jpg"
got=0
(cd "$scratch/caller" && bash "$release" Downloads) >"$scratch/out" 2>&1 || got=$?
if [ "$got" -eq 0 ]; then
  echo "FAIL release.sh accepted a non-empty folder it did not make"
  status=1
fi
if ! grep -qF "$scratch/caller/Downloads is not empty and was not made by this script" "$scratch/out"; then
  echo "FAIL release.sh did not name the folder relative to its caller:"
  cat "$scratch/out"
  status=1
fi
if [ "$(cat "$scratch/caller/Downloads/holiday.jpg" 2>/dev/null)" != keep ]; then
  echo "FAIL release.sh deleted a file it did not make"
  status=1
fi
got=0
bash "$release" --bogus >"$scratch/out" 2>&1 || got=$?
[ "$got" -eq 2 ] || { echo "FAIL an unknown option exits $got, not 2"; status=1; }

[ "$status" -eq 0 ] && echo "release.sh: OUT_DIR relative to the caller, a foreign folder refused"
exit "$status"
