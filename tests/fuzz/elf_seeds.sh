#!/usr/bin/env bash
# Writes the seed corpus of fuzz_catalogue_file into OUT: real libraries
# as they are, and cut and patched copies of LIBRARY, a small library with
# a real catalogue. The offsets of the fields patched come from readelf, not
# from the reader under test; each copy damages one thing a reader must
# check (a table or the section outside the file, a reserved index, a
# directory that runs on past its section).
#
#   elf_seeds.sh OUT LIBRARY [OTHER_LIBRARY...]
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 OUT LIBRARY [OTHER_LIBRARY...]" >&2
  exit 2
fi
out=$1
library=$2
shift 2
rm -rf "$out"
mkdir -p "$out"
cp "$library" "$out/library.so"
for other in "$@"; do
  [ -f "$other" ] && cp "$other" "$out/other-$(basename "$other")"
done

size=$(stat -c %s "$library")
cut() { head -c "$2" "$library" >"$out/cut-$1.so"; }
# The bytes of a little-endian number of WIDTH bytes, as printf escapes.
le() {
  local value=$1 width=$2 i
  for ((i = 0; i < width; i++)); do printf '\\%03o' $(((value >> (8 * i)) & 255)); done
}
patch() {
  cp "$library" "$out/patch-$1.so"
  # shellcheck disable=SC2059
  printf "$3" | dd of="$out/patch-$1.so" bs=1 seek="$2" conv=notrunc status=none
}

header=$(readelf -h "$library")
if ! grep -q 'ELF64' <<<"$header" || ! grep -q 'little endian' <<<"$header"; then
  echo "$library: the patches below are for 64-bit little-endian ELF files" >&2
  exit 1
fi
table=$(awk '/Start of section headers/ {print $5}' <<<"$header")
read -r index offset section_size < <(readelf -S --wide "$library" |
  sed -n 's/^ *\[ *\([0-9]*\)\] \.dll_header  *[A-Z_]*  *[0-9a-f]*  *\([0-9a-f]*\)  *\([0-9a-f]*\).*/\1 \2 \3/p')
offset=$((16#$offset))
section_size=$((16#$section_size))
entry=$((table + index * 64))

cut identification 16
cut header 64
cut half $((size / 2))
cut one-short $((size - 1))
cut in-catalogue $((offset + section_size / 2))

# ELF header fields: class, byte order, type, section table offset, entry
# size, count and name-table index.
patch class-32 4 '\001'
patch big-endian 5 '\002'
patch executable 16 '\002\000'
patch table-outside 40 "$(le $((size - 32)) 8)"
patch entry-size-small 58 '\010\000'
patch no-sections 60 '\000\000'
patch names-index-reserved 62 '\377\377'
# The catalogue section's header: type, offset and size.
patch section-nobits $((entry + 4)) '\010\000\000\000'
patch section-outside $((entry + 24)) "$(le $((size - 8)) 8)"
patch section-one-longer $((entry + 32)) "$(le $((section_size + 1)) 8)"
patch section-huge $((entry + 32)) "$(le $((1 << 24)) 8)"
# The directory: its type, the name list's size (after "DLL_HEADER" and
# "#1" with their zero bytes), its end.
patch directory-type "$offset" 'DLL_HEADEX'
patch directory-entry-long $((offset + 14)) '\377\377\000\000'
patch directory-unended $((offset + section_size - 1)) 'x'
