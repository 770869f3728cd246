#!/usr/bin/env bash
# Builds Qelvaro for 64-bit Windows on a Debian machine and tests it under wine.
#
#   bash scripts/build-windows.sh            everything: packages, libraries, Qelvaro, zip,
#                                            installer, tests
#   bash scripts/build-windows.sh qt         only the cross-built Qt (kept in the cache folder)
#   bash scripts/build-windows.sh build      the libraries (if needed), Qelvaro, zip and installer
#   bash scripts/build-windows.sh test       the tests under wine, on an earlier build's output
#
# The build itself is CMake's: the windows presets configure with the MinGW toolchain, build,
# run the core's, the list's and the command line's tests under wine (ctest) and make the zip
# and the installer (cpack). This script installs Debian's packages, has the Windows libraries
# built or taken from the cache (scripts/windows/libraries.sh), runs the presets, and then the
# checks of the window and the installer under wine (scripts/windows/wine-checks.sh) on a
# private Xvfb server. Idempotent: packages, cached libraries and the build are reused.
#
# Output: build-windows/qelvaro-<version>-windows-x64.zip and build-windows/qelvaro-<version>-setup.exe
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$repo/build-windows
cd "$repo"

as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)

say() { printf '\n== %s\n' "$*"; }
fail() {
  printf '\nbuild-windows: FAILED: %s\n' "$*" >&2
  exit 1
}

# Each step's time, printed at the end.
timings=()
timed() {
  local label=$1 started
  shift
  started=$(date +%s)
  "$@"
  timings+=("$(printf '%-34s %5d s' "$label" $(($(date +%s) - started)))")
}

packages=(
  cmake ninja-build g++ make pkg-config perl dpkg-dev patch
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  googletest
  libxlsxwriter-dev libz-mingw-w64-dev
  wine wine64
  nsis zip unzip
  xvfb x11-utils x11-apps xdotool imagemagick
  fonts-noto-cjk fontconfig
  python3-openpyxl poppler-utils  # the window's workbook, sheet and book read back
)

install_packages() {
  local missing=() package status
  for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
  done
  if ((${#missing[@]})); then
    say "Installing: ${missing[*]}"
    "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 install \
      -y -qq --no-install-recommends "${missing[@]}"
  fi
}

libraries() {
  bash scripts/windows/libraries.sh all
  eval "$(bash scripts/windows/libraries.sh env)"
}

configure() {
  say "Configuring Qelvaro for Windows (log: $out/configure.log)"
  mkdir -p "$out"
  cmake --preset windows >"$out/configure.log" 2>&1 ||
    { tail -40 "$out/configure.log"; fail "configuring Qelvaro for Windows (see $out/configure.log)"; }
}

build() {
  say "Building Qelvaro for Windows in $out/build"
  cmake --build --preset windows --parallel "$(nproc 2>/dev/null || echo 2)" || fail "building Qelvaro for Windows"
}

package() {
  say "Making the zip and the installer"
  rm -rf "$out/_CPack_Packages"
  cpack --preset windows || fail "making the zip and the installer"
}

project_version() {
  sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/build/CMakeCache.txt"
}

# Wine in its own 64-bit prefix (the test preset names it), quiet, without the Mono and Gecko
# installers (nothing here needs .NET or a browser engine), on a private Xvfb server.
export WINEPREFIX=$out/wine WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
server_pid=""

stop_test_processes() {
  timeout 30 wineserver -k 2>/dev/null || true
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null || true
  server_pid=""
}

start_wine() {
  unset WINELOADERNOEXEC
  mkdir -p "$out/tests"
  trap stop_test_processes EXIT
  # shellcheck source=../tests/support/xvfb.sh
  source tests/support/xvfb.sh
  start_xvfb "$out/tests" || fail "Xvfb did not start"
  export DISPLAY=$display
  if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    say "Making the wine prefix $WINEPREFIX"
    timeout 300 wineboot -i >"$out/tests/wineboot.log" 2>&1 ||
      { tail -20 "$out/tests/wineboot.log"; fail "wineboot -i did not finish within 5 minutes"; }
  fi
  timeout 120 wineserver -w || true
}

# The core's, the quantity list's and the command line's GoogleTest suites under wine: the
# Windows build must compute, read and export lists as Linux does.
unit_tests() {
  say "The core's, the list's and the command line's tests under wine"
  ctest --preset windows || fail "the tests under wine (ctest --preset windows)"
}

wine_checks() {
  bash scripts/windows/wine-checks.sh "$out" "$(project_version)"
}

main() {
  local what=${1:-all} started
  started=$(date +%s)
  case "$what" in
  qt)
    timed "Debian packages" install_packages
    bash scripts/windows/libraries.sh qt
    return
    ;;
  build | all)
    timed "Debian packages" install_packages
    timed "Qt, GoogleTest, libxlsxwriter" libraries
    timed "configure (cmake --preset)" configure
    timed "build (cmake --build --preset)" build
    timed "zip and installer (cpack)" package
    ;;
  test) eval "$(bash scripts/windows/libraries.sh env)" ;;
  *) fail "unknown step '$what' (use: all, qt, build, test)" ;;
  esac
  if [[ "$what" != build ]]; then
    timed "Xvfb and wine prefix" start_wine
    timed "tests under wine (ctest --preset)" unit_tests
    timed "program file, window, installer" wine_checks
    stop_test_processes
  fi
  local version line
  version=$(project_version)
  say "Done in $(($(date +%s) - started)) s"
  for line in "${timings[@]}"; do echo "  $line"; done
  echo "zip:       $out/qelvaro-$version-windows-x64.zip ($(du -h "$out/qelvaro-$version-windows-x64.zip" | cut -f1))"
  echo "installer: $out/qelvaro-$version-setup.exe ($(du -h "$out/qelvaro-$version-setup.exe" | cut -f1))"
}

# One line, so that bash has read all of it before it runs: editing the file during a run
# cannot change what the run does next.
{ main "$@"; exit $?; }
