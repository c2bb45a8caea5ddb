#!/usr/bin/env bash
# Installs what the builds and tests need and is not on the machine yet.
# Debian; run as root. With --portable-only, only what the Linux build needs.
set -euo pipefail

# python3 runs the campaign, the mutation rules' and the host's tests, groff the
# man page's.
portable=(cmake make g++ clang clang-format clang-tidy libgtest-dev googletest libbenchmark-dev
  libinih-dev pkg-config locales git python3 groff-base)
windows=(g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386 unzip)

wanted=("${portable[@]}")
[ "${1:-}" = "--portable-only" ] || wanted+=("${windows[@]}")

missing=()
for package in "${wanted[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages: ${missing[*]}; run this as root" >&2
    exit 1
  fi
  # wine32 is an i386 package: the architecture must be known first.
  if printf '%s\n' "${missing[@]}" | grep -q ':i386$' &&
     ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The locales the tests run under: de_DE for the separator tests, one
# for each code page whose name comparison or reading the tests hold to the
# service, and the locales with letter pairs of their own.
for locale in de_DE pl_PL ru_RU el_GR tr_TR lt_LT th_TH ja_JP zh_CN ko_KR zh_TW he_IL ar_SA vi_VN en_US \
    cs_CZ sk_SK hr_HR sq_AL da_DK nb_NO cy_GB hu_HU; do
  # Counted, not grep -q: a grep that stops at the first match may leave
  # locale -a to die of SIGPIPE, which fails the pipe under pipefail.
  if [ "$(locale -a 2>/dev/null | grep -ci "^${locale}\.utf-\?8$")" -eq 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then
      localedef -i "$locale" -f UTF-8 "$locale.UTF-8" || echo "note: could not make $locale.UTF-8" >&2
    fi
  fi
done
