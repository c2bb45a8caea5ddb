#!/usr/bin/env bash
# Installs what is missing, builds both targets and runs every test of both:
# the portable build (also under AddressSanitizer/UBSan/LeakSanitizer with
# the fuzz targets and clang-tidy, and under ThreadSanitizer the tests that
# start threads) and the Windows DLL under Wine; and builds the release
# twice and compares the builds. The native build comes first, as the
# Windows build's campaign uses its runner; then the other presets and the
# release check, which share nothing, run at once. Each one's log is kept in
# build/logs/; a failure is reported by name with the end of its log.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
source tools/jobs.sh
logs=build/logs
mkdir -p "$logs"
rm -f "$logs"/*.log "$logs"/*.status

# One preset, configured, built and tested, into its log; the status file
# says how it ended.
run_preset() {
  local preset=$1 start=$SECONDS status=0
  {
    cmake --preset "$preset" && cmake --build --preset "$preset" -j "$jobs" &&
      ctest --preset "$preset" -j "$jobs"
  } >"$logs/$preset.log" 2>&1 || status=$?
  echo "$status $((SECONDS - start))" >"$logs/$preset.status"
  return "$status"
}

run_release() {
  local start=$SECONDS status=0
  bash tests/release_reproducible_test.sh >"$logs/release.log" 2>&1 || status=$?
  echo "$status $((SECONDS - start))" >"$logs/release.status"
  return "$status"
}

echo "=== native (jobs $jobs) ==="
run_preset native || true
if read -r status _ <"$logs/native.status" && [ "$status" -eq 0 ]; then
  pids=()
  for preset in sanitize tsan win32; do
    echo "=== $preset (at once) ==="
    run_preset "$preset" &
    pids+=($!)
  done
  echo "=== reproducible release (at once) ==="
  run_release &
  pids+=($!)
  wait "${pids[@]}" || true
fi

failed=()
total=0
failures=0
for part in native sanitize tsan win32 release; do
  if [ ! -f "$logs/$part.status" ]; then
    echo "$part: not run (the native build failed)"
    failed+=("$part")
    continue
  fi
  read -r status seconds <"$logs/$part.status"
  summary=$(grep -E '^[0-9]+% tests passed' "$logs/$part.log" | tail -n 1 || true)
  if [[ $summary =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
    failures=$((failures + BASH_REMATCH[1]))
    total=$((total + BASH_REMATCH[2]))
  fi
  echo "$part: status $status, ${seconds} s${summary:+, $summary}"
  if [ "$status" -ne 0 ]; then
    failed+=("$part")
    echo "--- end of $logs/$part.log ---"
    tail -n 60 "$logs/$part.log"
    echo "---"
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]} (logs in $logs/)"
  [ "$failures" -gt 0 ] || failures=${#failed[@]}
fi
passed=$((total - failures))
[ "$passed" -ge 0 ] || passed=0
percent=100
[ "$total" -eq 0 ] || percent=$((100 * passed / total))
[ ${#failed[@]} -eq 0 ] || [ "$percent" -lt 100 ] || percent=99
echo "${percent}% tests passed, ${failures} tests failed out of ${total}"
[ ${#failed[@]} -eq 0 ]
