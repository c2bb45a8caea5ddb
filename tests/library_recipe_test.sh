#!/usr/bin/env bash
# Runs the README's recipe for the library alone as written: the
# ```sh recipe-library block line by line in bash in a copy of the source
# tree, the ```sh recipe-host block in a host's folder holding the C host
# of docs/hosting.md, and the ```cmake recipe-host block as a host
# project's CMakeLists.txt. Only "sudo"
# differs: here it installs into a scratch staging folder (DESTDIR), and
# ldconfig links the staged library folder (-n), so that pkg-config and
# find_package look under the staged /usr/local and the host runs with that
# folder on LD_LIBRARY_PATH, as the linker's cache would give it. Checks
# that the build type is Release although none was given, that GoogleTest
# and Google Benchmark were not looked for, and that both hosts answer.
#
#   library_recipe_test.sh SOURCE_DIR CC CXX
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 SOURCE_DIR CC CXX" >&2
  exit 2
fi
source_dir=$(cd "$1" && pwd)
export CC=$2 CXX=$3
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
fail() {
  echo "FAIL $*"
  status=1
}

# The blocks of one kind, each line once, in order.
blocks() {
  awk -v want="$1" '
    /^```/ { if (on) { on = 0; next } if ($0 == "```" want) { on = 1; next } }
    on' "$source_dir/README.md"
}
library_lines=$(blocks "sh recipe-library")
host_lines=$(blocks "sh recipe-host")
cmake_lines=$(blocks "cmake recipe-host")
if [ -z "$library_lines" ] || [ -z "$host_lines" ] || [ -z "$cmake_lines" ]; then
  echo "FAIL the README has no recipe blocks"
  exit 1
fi

# The tree as it stands, committed or not, without build folders.
src=$scratch/inisections
mkdir -p "$src"
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
  xargs -0 cp --parents -P -t "$src" 2>/dev/null) || true
hostdir=$scratch/host
mkdir -p "$hostdir"
awk -v want=Linux -v out="$hostdir/host.c" -f "$source_dir/tests/hosts/extract_c_example.awk" \
  "$source_dir/docs/hosting.md"

export DESTDIR=$scratch/staged
prefix=$DESTDIR/usr/local
sudo() { "$@"; }
ldconfig() {
  local program
  program=$(PATH=$PATH:/sbin:/usr/sbin type -P ldconfig) || return 0
  "$program" -n "$prefix/lib"
}
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
export CMAKE_PREFIX_PATH=$prefix
export LD_LIBRARY_PATH=$prefix/lib

log=$scratch/recipe.log
run_lines() {
  local dir=$1 lines=$2 line
  while IFS= read -r line; do
    echo "\$ $line" >>"$log"
    if ! (cd "$dir" && eval "$line") >>"$log" 2>&1; then
      cat "$log"
      echo "FAIL the recipe's line failed: $line"
      exit 1
    fi
  done <<<"$lines"
}
run_lines "$src" "$library_lines"

cache=$src/build/CMakeCache.txt
grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$cache" ||
  fail "no build type given, yet it is not Release: $(grep '^CMAKE_BUILD_TYPE' "$cache")"
if grep -qE '^(GTest|benchmark)_DIR' "$cache"; then
  fail "the build looked for GoogleTest or Google Benchmark"
fi
[ -f "$prefix/lib/cmake/IniSections/IniSectionsTargets-release.cmake" ] ||
  fail "the install holds no Release targets file"

run_lines "$hostdir" "$host_lines"
window='["Left=120","Top=80","Width=1024","Height=768"]'
app=$src/examples/app.ini
answer=$("$hostdir/host" "$app" Window 2>&1) || true
[ "$answer" = "$window" ] || fail "the pkg-config host answers: $answer"

consumer=$scratch/consumer
mkdir -p "$consumer"
cp "$hostdir/host.c" "$consumer/"
{
  echo 'cmake_minimum_required(VERSION 3.25)'
  echo 'project(host C)'
  echo 'add_executable(host host.c)'
  echo "$cmake_lines"
} >"$consumer/CMakeLists.txt"
if (cd "$consumer" && cmake -S . -B build && cmake --build build) >>"$log" 2>&1; then
  answer=$("$consumer/build/host" "$app" Window 2>&1) || true
  [ "$answer" = "$window" ] || fail "the find_package host answers: $answer"
else
  cat "$log"
  fail "a host does not build with the README's find_package lines"
fi

[ "$status" -eq 0 ] && echo "the README's recipe builds, installs and serves both hosts"
exit "$status"
