#!/usr/bin/env bash
# A campaign run of any length outside ctest: builds the win32 preset and the
# native build's runner (the portable side) and asks both builds about FILES
# random files besides the fixed ones.
# usage: bash tests/campaign/run.sh [FILES [SEED [LOCALE [CODEPAGE]]]]
# LOCALE (ja_JP.UTF-8, say) is LC_ALL of both sides; C.UTF-8 and C by default.
# CODEPAGE (932, say: that of LOCALE) is the code page whose letters names
# are drawn from; 1252 by default.
set -euo pipefail
cd "$(dirname "$0")/../.."
files=${1:-100000}
build=build/win32
[ -f "$build/CMakeCache.txt" ] || cmake --preset win32 >/dev/null
cmake --build --preset win32 --target campaign_runner inisections >/dev/null
native=build/native
bash tests/campaign/native_side.sh "$PWD" "$native" >/dev/null
# A prefix of the run's own, as its locale may be any.
export WINEPREFIX=$PWD/$build/wine/campaign-long WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
mkdir -p "$WINEPREFIX"
# One wineserver for all the runner's starts.
wineserver -p </dev/null >/dev/null 2>&1 || true
exec python3 tests/campaign/campaign.py \
  --wine-runner "$build/tests/campaign_runner.exe" --dll "$PWD/$build/inisections.dll" \
  --native-runner "$native/tests/campaign_runner" \
  --so "$PWD/$native/libinisections.so" \
  --files "$files" ${2:+--seed "$2"} ${3:+--locale "$3" --wine-locale "$3"} ${4:+--code-page "$4"} \
  --work "$build/campaign-long"
