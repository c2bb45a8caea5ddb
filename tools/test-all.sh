#!/usr/bin/env bash
# Installs what is missing, builds both targets and runs every test of both:
# the portable build (also under AddressSanitizer/UBSan/LeakSanitizer with
# the fuzz targets and clang-tidy, and under ThreadSanitizer) and the Windows
# DLL under Wine; then builds the release twice and compares the builds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
for preset in native sanitize tsan win32; do
  echo "=== $preset ==="
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
echo "=== reproducible release ==="
bash tests/release_reproducible_test.sh
