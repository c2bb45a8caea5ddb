#!/usr/bin/env bash
# The inner loop: builds the native preset and runs the tests labelled
# "fast" (every native test but the install, package, recipe, release and
# format checks), with as many jobs as the machine has cores. Arguments go
# to ctest, e.g. -R reader to run fewer.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/jobs.sh
mkdir -p build
log=build/inner-loop-build.log
if ! { cmake --preset native && cmake --build --preset native -j "$jobs"; } >"$log" 2>&1; then
  cat "$log"
  exit 1
fi
exec ctest --preset fast -j "$jobs" "$@"
