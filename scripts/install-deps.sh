#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need.
# Idempotent: the package manager runs only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-qpa-plugins libgl-dev qt6-translations-l10n
  libjpeg-dev libsqlite3-dev mdbtools-dev mdbtools libshp-dev libxlsxwriter-dev
  fonts-wqy-microhei fonts-noto-cjk fonts-liberation2 fonts-wine
  libwmf-bin libemf2svg-dev poppler-utils python3-openpyxl
  clang libclang-rt-14-dev
  locales
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

# A locale whose numbers have a decimal comma: the tests check under it that
# numbers are drawn and read with a point whatever the user's locale.
comma_locale=de_DE.UTF-8
installed_locales=$(locale -a 2>/dev/null || true)
grep -qixE 'de_DE\.utf-?8' <<<"$installed_locales" && comma_locale=

if (( ${#missing[@]} == 0 )) && [[ -z "$comma_locale" ]]; then
  exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "Run as root or install sudo to install: ${missing[*]} $comma_locale" >&2; exit 1; }
  sudo=(sudo)
fi

if (( ${#missing[@]} > 0 )); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
fi

if [[ -n "$comma_locale" ]]; then
  echo "Generating the locale $comma_locale"
  # Listed in locale.gen, so that a later locale-gen keeps it; made alone with
  # localedef, so that the machine's other locales are left as they are.
  if ! grep -qE '^de_DE\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'de_DE.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  # Exit status 1 means warnings only: the locale was written all the same.
  "${sudo[@]}" localedef -i de_DE -c -f UTF-8 "$comma_locale" || (( $? == 1 ))
fi
