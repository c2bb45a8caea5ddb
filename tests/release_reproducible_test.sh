#!/usr/bin/env bash
# Builds the release twice, from two copies of this checkout in folders of
# different names and depths, with different umasks and time zones, the
# second some seconds after the first, and checks that both give the same
# bytes; then that the packaged binaries carry no debug data and name
# their .debug file, and that every archive entry has the release's time.
# It builds twice, so only the full test command (tools/test-all.sh) runs it.
#
#   release_reproducible_test.sh [SOURCE_DIR]
set -euo pipefail
source_dir=$(cd "${1:-$(dirname "$0")/..}" && pwd)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The working tree as it stands, committed or not, without the build folder.
copy() {
  mkdir -p "$1"
  (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 cp --parents -P -t "$1" 2>/dev/null) || true
}
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct)}
first=$scratch/a/inisections
second=$scratch/a-second-folder/deeper/inisections-copy
copy "$first"
copy "$second"

start=$SECONDS
(cd "$first" && umask 022 && TZ=UTC SOURCE_DATE_EPOCH=$epoch bash tools/release.sh out >/dev/null)
sleep 1
(cd "$second" && umask 077 && TZ=IST-5:30 SOURCE_DATE_EPOCH=$epoch \
  bash tools/release.sh out >/dev/null)
echo "two release builds: $((SECONDS - start)) s"
echo "first build:"
cat "$first/out/SHA256SUMS"

status=0
if ! diff -u --label first --label second "$first/out/SHA256SUMS" "$second/out/SHA256SUMS"; then
  status=1
  # Name the entries that differ, to say where to look.
  for archive in "$first"/out/*.zip "$first"/out/*.tar.gz; do
    file=$(basename "$archive")
    cmp -s "$archive" "$second/out/$file" && continue
    for side in first second; do
      dir=$scratch/unpacked-$side/$file
      mkdir -p "$dir"
      [ "$side" = first ] && root=$first || root=$second
      case $file in
        *.zip) unzip -q "$root/out/$file" -d "$dir" ;;
        *) tar -xzf "$root/out/$file" -C "$dir" ;;
      esac
    done
    diff -r -q "$scratch/unpacked-first/$file" "$scratch/unpacked-second/$file" || true
  done
fi

# What the script writer and the host get: no debug sections, and a
# .gnu_debuglink naming the file in the -debug archive.
unpacked=$scratch/release
mkdir -p "$unpacked"
for archive in "$first"/out/*.zip; do unzip -q "$archive" -d "$unpacked"; done
for archive in "$first"/out/*.tar.gz; do tar -xzf "$archive" -C "$unpacked"; done

# Both archives carry the documents users need: the code pages and the man
# page.
for wanted in "*-win32/docs/code-pages.md" "*-win32/docs/inisections-host.1" \
  "*-linux-*/share/doc/inisections/code-pages.md" "*-linux-*/share/man/man1/inisections-host.1"; do
  # shellcheck disable=SC2086
  if ! compgen -G "$unpacked/"$wanted >/dev/null; then
    echo "FAIL the release has no $wanted"
    status=1
  fi
done

# Under pipefail a grep that stops at its first match (-q, or GNU grep
# writing to /dev/null) can leave before the command that writes to it is
# done, which then dies of SIGPIPE and fails the pipe on a busy machine:
# these pipes count matches, which reads to the end.
check_binary() {
  local objdump=$1 binary=$2 sections
  sections=$("$objdump" -h "$binary")
  if grep -q ' \.debug_' <<<"$sections"; then
    echo "FAIL $binary carries debug sections"
    status=1
  fi
  if [ "$("$objdump" -s -j .gnu_debuglink "$binary" | grep -c .)" -eq 0 ]; then
    echo "FAIL $binary has no .gnu_debuglink"
    status=1
  elif [ "$(strings -a "$binary" | grep -cxF "$(basename "$binary").debug")" -eq 0 ]; then
    echo "FAIL $binary does not name $(basename "$binary").debug"
    status=1
  fi
  if [ ! -f "$binary.debug" ] || [ "$("$objdump" -h "$binary.debug" | grep -c ' \.debug_info')" -eq 0 ]; then
    echo "FAIL no debug data for $binary in the -debug archive"
    status=1
  fi
}
for binary in "$unpacked"/*-win32/*.dll "$unpacked"/*-win32/*.exe; do
  check_binary i686-w64-mingw32-objdump "$binary"
done
for binary in "$unpacked"/*-linux-*/lib/libinisections.so.*.*.* "$unpacked"/*-linux-*/bin/*; do
  case $binary in *.debug) continue ;; esac
  check_binary objdump "$binary"
done
if grep -rlF "$scratch" "$unpacked" >/dev/null; then
  echo "FAIL the build folder is named in: $(grep -rlF "$scratch" "$unpacked" | tr '\n' ' ')"
  status=1
fi

# Every entry carries the release's time, whatever the clock or zone said.
stamp=$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M')
for archive in "$first"/out/*.tar.gz; do
  if [ "$(TZ=UTC tar -tvzf "$archive" --full-time | grep -cvF " $stamp:")" -ne 0 ]; then
    echo "FAIL $(basename "$archive") has entries not dated $stamp"
    status=1
  fi
done
for archive in "$first"/out/*.zip; do
  if [ "$(TZ=UTC zipinfo -T "$archive" | grep -E '^[-l]' |
    grep -cvF " $(TZ=UTC date -d "@$epoch" '+%Y%m%d.%H%M')")" -ne 0 ]; then
    echo "FAIL $(basename "$archive") has entries not dated $stamp"
    status=1
  fi
done

[ "$status" -eq 0 ] && echo "release reproducible: both builds gave the bytes above"
exit "$status"
