# Sourced by the build scripts: how many compilers and tests run at once,
# from the machine's cores, capped where more stops paying. JOBS in the
# environment sets it outright.
jobs=${JOBS:-$(nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)}
case $jobs in '' | *[!0-9]*) jobs=2 ;; esac
[ "$jobs" -ge 1 ] || jobs=1
[ "$jobs" -le 16 ] || jobs=16
