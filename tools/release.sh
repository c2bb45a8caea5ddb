#!/usr/bin/env bash
# Builds a release from this checkout into OUT_DIR (default build/release):
# the script writer's zip and the Linux tarball, each with its -debug
# archive, and SHA256SUMS over them. Run from the same commit with the same
# toolchain, it gives the same bytes wherever and whenever it runs, so
# anyone can check a download against the source.
#
#   tools/release.sh [OUT_DIR]
#
# The archives' times are the last commit's unless SOURCE_DATE_EPOCH is set.
# Each preset builds in build/release-PRESET, with the release's targets
# only.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/release}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-2}

if git rev-parse --git-dir >/dev/null 2>&1 && [ -n "$(git status --porcelain)" ]; then
  echo "note: the checkout has changes that are not committed" >&2
fi

rm -rf "$out"
mkdir -p "$out" build
for preset in win32 native; do
  build=build/release-$preset
  cmake --preset "$preset" -B "$build" \
    -DINISECTIONS_BUILD_TESTS=OFF -DINISECTIONS_BUILD_BENCH=OFF -DINISECTIONS_SPLIT_DEBUG=ON \
    >"$build.log" 2>&1 || { cat "$build.log"; exit 1; }
  cmake --build "$build" --parallel "$jobs" --target inisections inisections-host \
    >>"$build.log" 2>&1 || { cat "$build.log"; exit 1; }
  rm -rf "$build/packages"
  cpack --config "$build/CPackConfig.cmake" -B "$build/packages" \
    >>"$build.log" 2>&1 || { cat "$build.log"; exit 1; }
  find "$build/packages" -maxdepth 1 -type f \( -name '*.zip' -o -name '*.tar.gz' \) \
    -exec cp -t "$out" {} +
done

cd "$out"
LC_ALL=C ls -1 | grep -v '^SHA256SUMS$' | xargs -d '\n' sha256sum -- >SHA256SUMS
cat SHA256SUMS
