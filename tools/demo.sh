#!/usr/bin/env bash
# Builds the portable library and the demo host, then lists the example
# file's sections and the values of one of them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --portable-only
cmake --preset native >/dev/null
cmake --build --preset native --target inisections-host >/dev/null
host=build/native/inisections-host
echo "\$ inisections-host names examples/app.ini"
"$host" names examples/app.ini
echo
echo "\$ inisections-host values examples/app.ini Database"
"$host" values examples/app.ini Database
