#!/usr/bin/env bash
# The peer comparison in one command: installs the peers that are missing
# (Debian, as root), builds our two libraries and the peer programs, writes
# the seeded corpus, runs every peer and writes bench/results/peers.md,
# peers.json and peers.png; then runs our library and inih in one process
# (inih_in_process) into bench/results/inih_in_process.md.
#
#   bench/peers/run.sh [REPETITIONS]
#
# JOBS sets the build's parallel jobs (default: every CPU).
# Build folders and the corpus go under /tmp unless NATIVE_BUILD, WIN32_BUILD
# or CORPUS say otherwise. Without mingw-w64 and wine the Win32 peers are left
# out.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
repetitions=${1:-5}
native=${NATIVE_BUILD:-/tmp/inisections-peers-native}
win32=${WIN32_BUILD:-/tmp/inisections-peers-win32}
corpus=${CORPUS:-/tmp/inisections-peers-corpus}
jobs=${JOBS:-$(nproc)}

install() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing $1; install it as root" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$1"
}
dpkg -s libinih-dev >/dev/null 2>&1 || install libinih-dev
# Debian's python3, where python3-matplotlib installs; it also runs the
# configparser peer.
python=/usr/bin/python3
"$python" -c "import matplotlib" 2>/dev/null || install python3-matplotlib

cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DINISECTIONS_BUILD_TESTS=OFF >/dev/null
cmake --build "$native" -j "$jobs" --target inisections peer_driver peer_inih inih_in_process make_corpus >/dev/null

win32_args=()
if command -v i686-w64-mingw32-g++-posix >/dev/null && command -v wine >/dev/null; then
  cmake -S "$root" -B "$win32" -DCMAKE_BUILD_TYPE=Release -DINISECTIONS_BUILD_TESTS=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/i686-w64-mingw32.cmake" >/dev/null
  cmake --build "$win32" -j "$jobs" --target inisections peer_driver >/dev/null
  export WINEPREFIX="$win32/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
  mkdir -p "$WINEPREFIX"
  # One wineserver for all the runs, or Wine's start-up dominates; it forks,
  # so none of our pipes may stay open in it.
  wineserver -p </dev/null >/dev/null 2>&1 || true
  wine cmd /c exit 0 </dev/null >/dev/null 2>&1
  trap 'wineserver -k </dev/null >/dev/null 2>&1 || true' EXIT
  win32_args=(--win32 "$win32")
else
  echo "no mingw-w64 or wine: the Win32 peers are left out" >&2
fi

rm -rf "$corpus"
"$native/bench/peers/make_corpus" "$corpus"
"$python" "$root/bench/peers/runner.py" --corpus "$corpus" --native "$native" "${win32_args[@]}" \
  --out "$root/bench/results" --repetitions "$repetitions"
{
  "$native/bench/peers/inih_in_process"
  echo
  "$native/bench/peers/inih_in_process" locales
} >"$root/bench/results/inih_in_process.md"
echo "wrote $root/bench/results/peers.md, peers.png and inih_in_process.md"
