#!/usr/bin/env bash
# Installs what is missing, builds both targets and runs every test of both:
# the portable build (also under AddressSanitizer/UBSan/LeakSanitizer with
# the fuzz targets, and under ThreadSanitizer) and the Windows DLL under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
for preset in native sanitize tsan win32; do
  echo "=== $preset ==="
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
