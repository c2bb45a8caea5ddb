#!/usr/bin/env bash
# Brings the native build's campaign runner and library up to date for the
# Windows build's campaign, configuring that tree first where it does not
# exist yet (as the native preset would), so that the Windows tests can run
# on their own.
#
#   native_side.sh SOURCE_DIR NATIVE_BUILD_DIR
set -euo pipefail
source_dir=${1:?usage: $0 SOURCE_DIR NATIVE_BUILD_DIR}
build_dir=${2:?usage: $0 SOURCE_DIR NATIVE_BUILD_DIR}
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release \
    -DINISECTIONS_WARNINGS_AS_ERRORS=ON -DINISECTIONS_BUILD_BENCH=OFF >/dev/null
fi
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 8 ] || jobs=8
cmake --build "$build_dir" --target campaign_runner inisections -j "$jobs"
