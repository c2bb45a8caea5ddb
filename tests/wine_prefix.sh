#!/usr/bin/env bash
# Makes and starts the Wine prefix named by WINEPREFIX for the locale the
# caller runs under, with one wineserver kept alive for the programs that
# follow. With TEMPLATE, a prefix that does not exist yet is made from that
# one: the Windows folder's libraries and programs (most of a prefix's 600
# MB, which Wine only reads) are hard links to the template's, everything
# else, the registry first, is a copy of the prefix's own, so that one
# locale's registry never reaches another's.
#
#   wine_prefix.sh [TEMPLATE]
set -euo pipefail
prefix=${WINEPREFIX:?WINEPREFIX names the prefix}
template=${1:-}
if [ -n "$template" ] && [ ! -f "$prefix/system.reg" ]; then
  rm -rf "$prefix"
  mkdir -p "$prefix"
  cp -al "$template/." "$prefix/"
  find "$prefix" -type f ! -path "$prefix/drive_c/windows/system32/*" \
    ! -path "$prefix/drive_c/windows/winsxs/*" -print0 |
    while IFS= read -r -d '' file; do
      cp -p "$file" "$file.own" && mv -f "$file.own" "$file"
    done
fi
mkdir -p "$prefix"
wineserver -p </dev/null >/dev/null 2>&1 || true
wine cmd /c exit 0 </dev/null >/dev/null 2>&1
