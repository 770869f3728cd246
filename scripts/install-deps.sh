#!/usr/bin/env bash
# Installs the Debian packages Qelvaro needs to build, run and test, if any is missing.
# Idempotent: does nothing when everything is there.
set -euo pipefail

packages=(
  cmake g++ make ninja-build pkg-config
  qt6-base-dev libqt6printsupport6 libgl-dev
  libxlsxwriter-dev  # the quantity list's Excel workbook
  qt6-translations-l10n  # Qt's own texts (buttons, edit menus) in Chinese
  fonts-noto-cjk fonts-dejavu-core
  python3-openpyxl  # reads the exported workbooks back in the tests
  poppler-utils  # pdftotext, pdfinfo and pdftoppm read the calculation sheets in the tests
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb x11-utils x11-apps xdotool python3 libx11-dev libxdamage-dev
  lintian desktop-file-utils appstream dpkg-dev
  # the list file's type in the tests: its XML checked, registered, looked up and opened
  libxml2-utils shared-mime-info xdg-utils libglib2.0-bin
  locales
  clang libclang-rt-14-dev  # libFuzzer and the sanitizer runtimes; clang only recommends them
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
fi

# A locale whose decimal separator is a comma, for the tests that prove the numbers ignore it.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  "${as_root[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8 || true
fi
