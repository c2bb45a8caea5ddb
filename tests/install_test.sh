#!/usr/bin/env bash
# Installs the portable build as a user does and uses the installed tree:
# once this build into a scratch prefix, once a fresh minimal build for
# /usr, whose libdir is the multiarch one (lib/x86_64-linux-gnu), staged
# with DESTDIR. In each tree: the files and nothing else (no debug data),
# the installed host on the installed examples, its error cases, the
# guide's examples from the installed guide, the exported symbols, and a
# host built against the tree with pkg-config and one with find_package,
# the man page against the host's --help. Any build type will do.
#
#   install_test.sh CMAKE BUILD_DIR SOURCE_DIR CC CXX VERSION
set -euo pipefail

if [ $# -ne 6 ]; then
  echo "usage: $0 CMAKE BUILD_DIR SOURCE_DIR CC CXX VERSION" >&2
  exit 2
fi
cmake=$1
build=$2
source_dir=$3
cc=$4
cxx=$5
version=$6
tests=$source_dir/tests

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
fail() {
  echo "FAIL $*"
  status=1
}
quiet() {
  local log=$scratch/step.log
  "$@" >"$log" 2>&1 || {
    cat "$log"
    return 1
  }
}

prefix=$scratch/prefix
quiet "$cmake" --install "$build" --prefix "$prefix"
prefix_libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
# CMake names the targets file of each configuration after it, in lower
# case, and "noconfig" when there is none.
prefix_config=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" | tr 'A-Z' 'a-z')
prefix_config=${prefix_config:-noconfig}

# The /usr build: the library and host only, as a distribution builds them.
usr_build=$scratch/usr-build
quiet "$cmake" -S "$source_dir" -B "$usr_build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX=/usr -DINISECTIONS_BUILD_TESTS=OFF -DINISECTIONS_BUILD_BENCH=OFF \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx"
quiet "$cmake" --build "$usr_build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-2}"
DESTDIR=$scratch/staged quiet "$cmake" --install "$usr_build"
multiarch=$("$cc" -print-multiarch 2>/dev/null || true)
usr_libdir=lib${multiarch:+/$multiarch}

examples='app.ini
layout.ini
long-value.ini
quotes.ini
repeats.ini
utf16-bom.ini
utf8-bom.ini'
expected_tree() {
  local libdir=$1 config=$2
  {
    echo bin/inisections-host
    echo include/inisections.h
    for file in IniSectionsConfig.cmake IniSectionsConfigVersion.cmake \
      "IniSectionsTargets-$config.cmake" IniSectionsTargets.cmake; do
      echo "$libdir/cmake/IniSections/$file"
    done
    echo "$libdir/libinisections.so"
    echo "$libdir/libinisections.so.${version%%.*}"
    echo "$libdir/libinisections.so.$version"
    echo "$libdir/pkgconfig/inisections.pc"
    for file in CHANGELOG.md LICENSE code-pages.md hosting.md user-guide.md; do
      echo "share/doc/inisections/$file"
    done
    echo share/man/man1/inisections-host.1
    sed 's|^|share/doc/inisections/examples/|' <<<"$examples"
  } | LC_ALL=C sort
}

check_tree() {
  local root=$1 libdir=$2 config=$3 name=$4
  echo "--- $name: $root"
  local tree
  tree=$(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort)
  echo "$tree"
  if [ "$tree" != "$(expected_tree "$libdir" "$config")" ]; then
    fail "$name: the installed files are not those of an install"
    diff -u --label expected --label installed <(expected_tree "$libdir" "$config") \
      <(echo "$tree") || true
  fi

  local host=$root/bin/inisections-host docs=$root/share/doc/inisections
  local library=$root/$libdir/libinisections.so.${version%%.*}
  local answer
  answer=$("$host" --raw names "$docs/examples/app.ini" 2>&1) || true
  [ "$answer" = '["General","Database","Recent Files","Window"]' ] ||
    fail "$name: the installed host answers: $answer"
  quiet bash "$tests/host_command_line_test.sh" "$host" "$version" "$docs/examples/app.ini" \
    "$library" || fail "$name: the installed host's command line and error cases"
  quiet bash "$tests/doc_examples.sh" "$docs/user-guide.md" "$docs/examples" "$library" "$host" ||
    fail "$name: the installed guide's examples"
  quiet bash "$tests/exports_test.sh" "$library" "$root/include/inisections.h" "$cc" ||
    fail "$name: the installed library's exports"
  # The shipped documents are the whole story: none sends its reader to
  # the README, which does not ship.
  if grep -nE "README's|the README([^.]|$)" "$docs"/*.md; then
    fail "$name: an installed document sends its reader to the README"
  fi
  local man_status=0
  quiet bash "$tests/man_page_test.sh" "$root/share/man/man1/inisections-host.1" "$host" ||
    man_status=$?
  [ "$man_status" -eq 0 ] || [ "$man_status" -eq 77 ] ||
    fail "$name: the installed man page and the installed host's --help"

  # The host without its library names each place it looked.
  local moved=$scratch/moved-$name
  cp -a "$root" "$moved"
  rm "$moved/$libdir"/libinisections.so*
  local got=0 message
  message=$("$moved/bin/inisections-host" names "$docs/examples/app.ini" 2>&1) || got=$?
  local want="inisections-host: found no plug-in library; tried:
  $moved/bin/libinisections.so.${version%%.*}: no such file
  $moved/bin/../$libdir/libinisections.so.${version%%.*}: no such file
Name one with --plugin PATH."
  if [ "$got" -ne 4 ] || [ "$message" != "$want" ]; then
    fail "$name: without its library the host exits $got and says:"
    diff -u --label expected --label actual <(echo "$want") <(echo "$message") || true
  fi

  # Hosts that link, from the C example of the installed hosting.md.
  local host_source=$scratch/host-$name.c window
  window='["Left=120","Top=80","Width=1024","Height=768"]'
  awk -v want=Linux -v out="$host_source" -f "$tests/hosts/extract_c_example.awk" "$docs/hosting.md"
  local pc=(env PKG_CONFIG_LIBDIR="$root/$libdir/pkgconfig" pkg-config)
  [ "$("${pc[@]}" --modversion inisections)" = "$version" ] || fail "$name: pkg-config version"
  # shellcheck disable=SC2046
  if quiet "$cc" -std=c99 "$host_source" -o "$scratch/pc-host-$name" \
    $("${pc[@]}" --cflags --libs inisections) \
    -Wl,-rpath,"$("${pc[@]}" --variable=libdir inisections)"; then
    answer=$("$scratch/pc-host-$name" "$docs/examples/app.ini" Window 2>&1) || true
    [ "$answer" = "$window" ] || fail "$name: the pkg-config host answers: $answer"
  else
    fail "$name: a host does not build with pkg-config"
  fi
  local consumer=$scratch/cmake-host-$name
  if quiet "$cmake" -S "$tests/hosts/find_package" -B "$consumer" -DCMAKE_C_COMPILER="$cc" \
    -DCMAKE_PREFIX_PATH="$root" -DHOST_SOURCE="$host_source" &&
    quiet "$cmake" --build "$consumer"; then
    answer=$("$consumer/host" "$docs/examples/app.ini" Window 2>&1) || true
    [ "$answer" = "$window" ] || fail "$name: the find_package host answers: $answer"
  else
    fail "$name: a host does not build with find_package(IniSections)"
  fi
  if "$cmake" -S "$tests/hosts/find_package" -B "$consumer-next" -DCMAKE_C_COMPILER="$cc" \
    -DCMAKE_PREFIX_PATH="$root" -DHOST_SOURCE="$host_source" \
    -DWANTED_VERSION=$((${version%%.*} + 1)) >/dev/null 2>&1; then
    fail "$name: find_package accepts the next major version"
  fi
}

check_tree "$prefix" "$prefix_libdir" "$prefix_config" prefix
check_tree "$scratch/staged/usr" "$usr_libdir" release usr

# The debug data, asked for by its component, lies beside the binaries.
if compgen -G "$build/libinisections.so.*.debug" >/dev/null; then
  quiet "$cmake" --install "$build" --prefix "$scratch/debug" --component debug
  debug=$(cd "$scratch/debug" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
  want="bin/inisections-host.debug
$prefix_libdir/libinisections.so.$version.debug"
  [ "$debug" = "$want" ] || fail "the debug component holds: $debug"
fi

[ "$status" -eq 0 ] && echo "both installed trees as expected"
exit "$status"
