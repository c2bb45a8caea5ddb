#!/usr/bin/env bash
# Builds the portable library and the demo host, and only those (the demo
# preset: no tests, no benchmarks, warnings not errors, so a newer compiler
# builds it too), then lists the example file's sections and the values of
# one of them. Needs a C++ compiler and CMake 3.25, nothing else, and no
# root.
set -euo pipefail
cd "$(dirname "$0")/.."
tools=(cmake c++)
# CMake's default generator runs make.
[ -n "${CMAKE_GENERATOR:-}" ] || tools+=(make)
for tool in "${tools[@]}"; do
  if ! command -v "$tool" >/dev/null; then
    echo "demo.sh needs $tool: on Debian, apt-get install cmake g++ make" >&2
    exit 1
  fi
done
log=build/demo.log
mkdir -p build
if ! { cmake --preset demo && cmake --build --preset demo; } >"$log" 2>&1; then
  cat "$log"
  exit 1
fi
host=build/demo/inisections-host
echo "\$ inisections-host names examples/app.ini"
"$host" names examples/app.ini
echo
echo "\$ inisections-host values examples/app.ini Database"
"$host" values examples/app.ini Database
