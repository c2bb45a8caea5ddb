#!/usr/bin/env bash
# Makes the Linux tarball from a build with cpack, unpacks it and checks
# what a host author and a user need: the documents (the code pages, the
# guides, the man page, checked against the packaged host's --help) and a
# packaged host that runs on the packaged library and example.
#
#   package_tarball_test.sh CPACK BUILD_DIR VERSION SOURCE_DIR
set -euo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 CPACK BUILD_DIR VERSION SOURCE_DIR" >&2
  exit 2
fi
cpack=$1
build=$2
version=$3
tests=$4/tests

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  exit 1
fi
tarball=$(compgen -G "$scratch/out/inisections-$version-linux-*[!g].tar.gz" | head -n 1)
mkdir "$scratch/unpacked"
tar -xzf "$tarball" -C "$scratch/unpacked"
root=$(compgen -G "$scratch/unpacked/inisections-$version-linux-*" | head -n 1)

status=0
for file in share/doc/inisections/code-pages.md share/doc/inisections/user-guide.md \
  share/doc/inisections/hosting.md share/man/man1/inisections-host.1 bin/inisections-host; do
  [ -f "$root/$file" ] || {
    echo "FAIL the tarball has no $file"
    status=1
  }
done
answer=$("$root/bin/inisections-host" --raw names "$root/share/doc/inisections/examples/app.ini")
[ "$answer" = '["General","Database","Recent Files","Window"]' ] || {
  echo "FAIL the packaged host answers: $answer"
  status=1
}
man_status=0
bash "$tests/man_page_test.sh" "$root/share/man/man1/inisections-host.1" \
  "$root/bin/inisections-host" || man_status=$?
[ "$man_status" -eq 0 ] || [ "$man_status" -eq 77 ] || status=1

[ "$status" -eq 0 ] && echo "$(basename "$tarball"): documents and packaged host as expected"
exit "$status"
