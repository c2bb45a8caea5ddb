#!/usr/bin/env bash
# Builds a release from this checkout into OUT_DIR (default build/release
# in the checkout): the script writer's zip and the Linux tarball, each with
# its -debug archive, and SHA256SUMS over them. Run from the same commit
# with the same toolchain, it gives the same bytes wherever and whenever it
# runs, so anyone can check a download against the source.
#
#   tools/release.sh [--force] [OUT_DIR]
#
# A relative OUT_DIR is taken relative to the folder it is called from. The
# script deletes nothing but the files it wrote there before: a non-empty
# OUT_DIR that an earlier run did not make is refused, unless --force, which
# writes the release among the files already there. It warns loudly when
# the checkout has changes not committed or its commit has no release tag;
# docs/releasing.md has the steps of a release.
#
# The archives' times are the last commit's unless SOURCE_DATE_EPOCH is set.
# Each preset builds in build/release-PRESET, with the release's targets
# only.
set -euo pipefail
caller=$PWD
force=0
out=""
for argument in "$@"; do
  case $argument in
    --force) force=1 ;;
    -*) echo "usage: $0 [--force] [OUT_DIR]" >&2; exit 2 ;;
    *)
      [ -z "$out" ] || { echo "usage: $0 [--force] [OUT_DIR]" >&2; exit 2; }
      out=$argument
      ;;
  esac
done
cd "$(dirname "$0")/.."
root=$PWD
if [ -z "$out" ]; then
  out=$root/build/release
elif [[ $out != /* ]]; then
  out=$caller/$out
fi
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-2}
# What this script wrote into OUT_DIR, so that a later run removes only that.
made=.inisections-release

version=$(sed -n 's/^project(IniSections VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
warn() {
  echo "!!!" >&2
  echo "!!! WARNING: $*" >&2
  echo "!!!" >&2
}
if git rev-parse --git-dir >/dev/null 2>&1; then
  if [ -n "$(git status --porcelain)" ]; then
    warn "the checkout has changes that are not committed: this is not the release of any commit"
  fi
  if ! tags=$(git tag --points-at HEAD) || ! grep -qx "v$version" <<<"$tags"; then
    warn "the commit is not tagged v$version: nobody can rebuild this release from its tag"
  fi
fi
if ! grep -q "^## $version ([0-9]\{4\}-[0-9][0-9]-[0-9][0-9])" CHANGELOG.md; then
  warn "CHANGELOG.md has no dated heading for $version"
fi

if [ -e "$out" ] && [ ! -d "$out" ]; then
  echo "$0: $out is not a folder" >&2
  exit 1
fi
mkdir -p "$out"
if [ -f "$out/$made" ]; then
  # An earlier release: its files only.
  (cd "$out" && xargs -d '\n' rm -f -- <"$made" && rm -f "$made")
elif [ -n "$(ls -A "$out")" ] && [ "$force" -eq 0 ]; then
  echo "$0: $out is not empty and was not made by this script; nothing deleted." >&2
  echo "Name an empty or new folder, or add --force to write the release among its files." >&2
  exit 1
fi

mkdir -p build
files=()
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
  for package in "$build"/packages/*.zip "$build"/packages/*.tar.gz; do
    [ -f "$package" ] || continue
    cp "$package" "$out/"
    files+=("$(basename "$package")")
  done
done

cd "$out"
printf '%s\n' "${files[@]}" SHA256SUMS >"$made"
printf '%s\n' "${files[@]}" | LC_ALL=C sort | xargs -d '\n' sha256sum -- >SHA256SUMS
cat SHA256SUMS
