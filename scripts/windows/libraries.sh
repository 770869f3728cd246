#!/usr/bin/env bash
# The libraries the Windows build links, cross-built with MinGW-w64 and cached, since Debian
# packages none of them for Windows:
#   Qt (qtbase)     from Debian's own qt6-base source package, the same version as the host's
#                   qt6-base-dev-tools (moc, rcc and uic run on the build machine), patched
#   GoogleTest      from the sources Debian ships in /usr/src/googletest
#   libxlsxwriter   from Debian's own source package of the host's version, against the zlib
#                   Debian builds for MinGW-w64 (libz-mingw-w64-dev)
# each in ${QELVARO_CACHE_DIR:-/var/cache/qelvaro}/<name>-<version>-<hash of what decides it>.
#
#   bash scripts/windows/libraries.sh        builds whichever is not cached yet
#   bash scripts/windows/libraries.sh env    prints the export lines the windows preset reads:
#                                            eval "$(bash scripts/windows/libraries.sh env)"
# The Debian packages they need are installed by scripts/build-windows.sh.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cache=${QELVARO_CACHE_DIR:-/var/cache/qelvaro}
toolchain=$repo/cmake/mingw-w64-x86_64.cmake
qt_patch=$repo/scripts/windows/qt6-base-mingw.patch
jobs=$(nproc 2>/dev/null || echo 2)

as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)

say() { printf '\n== %s\n' "$*" >&2; }
fail() {
  printf '\nlibraries.sh: FAILED: %s\n' "$*" >&2
  exit 1
}

# The host Qt's version (for example 6.4.2+dfsg-10) names the source package to cross-build.
host_qt_debian_version() {
  dpkg-query -W -f='${Version}' qt6-base-dev-tools
}

# The deb-src lines beside the binary ones, so that `apt-get source` finds the same version.
ensure_deb_src() {
  local package=$1 version=$2
  if apt-cache showsrc "$package" 2>/dev/null | grep -x "Version: $version" >/dev/null; then
    return
  fi
  say "Adding deb-src entries for Debian's source packages"
  local list=/etc/apt/sources.list.d/qelvaro-deb-src.sources
  local file
  if compgen -G '/etc/apt/sources.list.d/*.sources' >/dev/null; then
    for file in /etc/apt/sources.list.d/*.sources; do
      [[ "$file" == "$list" ]] || awk -f "$repo/scripts/windows/deb-src.awk" "$file"
    done | "${as_root[@]}" tee "$list" >/dev/null
  fi
  if [[ -f /etc/apt/sources.list ]]; then
    grep -E '^deb[[:space:]]' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      "${as_root[@]}" tee /etc/apt/sources.list.d/qelvaro-deb-src.list >/dev/null || true
  fi
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
  apt-cache showsrc "$package" 2>/dev/null | grep -x "Version: $version" >/dev/null ||
    fail "Debian's source package $package $version is not available from the configured archives"
}

make_cache() {
  "${as_root[@]}" mkdir -p "$cache"
  [[ -w "$cache" ]] || "${as_root[@]}" chown "$(id -u):$(id -g)" "$cache"
}

# ---------------------------------------------------------------------------------------------
# Qt for Windows

# Configure options of the cross-built qtbase: release at -O2 everywhere (Qt would build Core and
# Gui at -O3, which takes longer to compile and gains the program nothing it would notice), no
# debug information, shared (separate DLLs keep the LGPL simple), no OpenGL, and only the modules
# the program uses; the third-party libraries come bundled, and moc, rcc and uic are the host's.
qt_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DQT_USE_DEFAULT_CMAKE_OPTIMIZATION_FLAGS=ON
  "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG"
  "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  -DINPUT_opengl=no
  -DFEATURE_opengl=OFF
  -DFEATURE_opengl_dynamic=OFF
  -DFEATURE_vulkan=OFF
  -DFEATURE_network=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_icu=OFF
  -DFEATURE_zstd=OFF
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_doubleconversion=OFF
  # Widgets and writers the program never uses, so that less of Qt is compiled. The calendar
  # and the date/time edit stay: Qt's print dialog is built only with them.
  -DFEATURE_graphicsview=OFF
  -DFEATURE_printpreviewwidget=OFF
  -DFEATURE_printpreviewdialog=OFF
  -DFEATURE_mdiarea=OFF
  -DFEATURE_colordialog=OFF
  -DFEATURE_fontdialog=OFF
  -DFEATURE_wizard=OFF
  -DFEATURE_textodfwriter=OFF
  -DFEATURE_textmarkdownreader=OFF
  -DFEATURE_textmarkdownwriter=OFF
)
# What the program needs; the full target list is several times longer. Qt Test is not among
# them: the window tests run on Linux only, and the core's tests use GoogleTest.
qt_targets=(
  Core Gui Widgets PrintSupport EntryPointImplementation
  QWindowsIntegrationPlugin QWindowsVistaStylePlugin
)
# Build-tree folders whose install rules are run, after the top folder's own (config files, mkspecs).
# QtCore's package needs the header-only ZlibPrivate module of the bundled zlib.
qt_install_dirs=(
  src/3rdparty/zlib src/corelib src/gui src/widgets src/printsupport src/entrypoint
  src/plugins/platforms/windows src/plugins/styles/windowsvista
)

qt_upstream_version() {
  local v=${1%%+*}
  echo "${v%%-*}"
}

# A short hash of what decides the built Qt.
qt_key() {
  local debian_version=$1
  shift
  { cat "$qt_patch"; printf '%s\n' "$debian_version" "$@"; } | sha256sum | cut -c1-12
}

qt_prefix() {
  local debian_version
  debian_version=$(host_qt_debian_version)
  echo "$cache/qt6-win-$(qt_upstream_version "$debian_version")-$(qt_key "$debian_version" \
    "${qt_options[@]}" "${qt_targets[@]}" "${qt_install_dirs[@]}")"
}

build_qt() {
  local prefix debian_version upstream work src build started patch_sum
  prefix=$(qt_prefix)
  if [[ -f "$prefix/.complete" ]]; then
    echo "Qt for Windows: cached in $prefix"
    return
  fi
  debian_version=$(host_qt_debian_version)
  upstream=$(qt_upstream_version "$debian_version")
  started=$(date +%s)

  make_cache
  work=$cache/work
  src=$work/qt6-base-$upstream
  # A configured build tree is reused (an interrupted build goes on where it stopped) as long as
  # the source, the patch and the configure options are the same.
  build=$work/build-$upstream-$(qt_key "$debian_version" "${qt_options[@]}")
  patch_sum=$(sha256sum <"$qt_patch")
  mkdir -p "$work"

  if [[ "$(cat "$src/.qelvaro-source" 2>/dev/null)" != "$debian_version $patch_sum" ]]; then
    ensure_deb_src qt6-base "$debian_version"
    say "Fetching Debian's qt6-base $debian_version source"
    (cd "$work" && apt-get source --download-only -qq "qt6-base=$debian_version")
    rm -rf "$src" "$build"
    (cd "$work" && dpkg-source -x --no-check "qt6-base_${debian_version#*:}.dsc" "$src" >/dev/null)
    (cd "$src" && patch -p1 --forward --quiet <"$qt_patch") || fail "the Qt patch does not apply"
    echo "$debian_version $patch_sum" >"$src/.qelvaro-source"
  fi

  if [[ ! -f "$build/build.ninja" ]]; then
    say "Configuring Qt $upstream for Windows (log: $build/configure.log)"
    rm -rf "$build"
    mkdir -p "$build"
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DQT_USE_CCACHE=ON)
    cmake -G Ninja -S "$src" -B "$build" \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DQT_HOST_PATH=/usr \
      -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
      "${launcher[@]}" "${qt_options[@]}" >"$build/configure.log" 2>&1 ||
      { tail -40 "$build/configure.log"; rm -f "$build/build.ninja"; fail "configuring Qt (see $build/configure.log)"; }
  fi
  say "Building Qt $upstream for Windows: ${qt_targets[*]} (about 35 minutes on 2 cores)"
  cmake --build "$build" --parallel "$jobs" --target "${qt_targets[@]}" ||
    fail "building Qt (build tree: $build)"

  say "Installing Qt into $prefix"
  rm -rf "$prefix"
  # The top folder's own rules (CMake package files, mkspecs), then each needed folder's; the
  # prefix is given again because a reused build tree may have been configured for another.
  (cd "$build" && cmake -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LOCAL_ONLY=ON \
    -P cmake_install.cmake >/dev/null) || fail "installing Qt's configuration files"
  local dir
  for dir in "${qt_install_dirs[@]}"; do
    cmake --install "$build/$dir" --prefix "$prefix" >/dev/null || fail "installing Qt's $dir"
  done
  # Qt's licence texts travel with its DLLs.
  cp -r "$src/LICENSES" "$prefix/licenses"
  date -u +%FT%TZ >"$prefix/.complete"
  echo "Qt for Windows built in $(($(date +%s) - started)) s"
  rm -rf "$build" "$src"
}

# ---------------------------------------------------------------------------------------------
# GoogleTest for Windows, from the sources Debian ships in /usr/src/googletest

gtest_prefix() {
  local key
  key=$({ dpkg-query -W -f='${Version}' googletest; cat "$toolchain"; } | sha256sum | cut -c1-12)
  echo "$cache/googletest-win-$key"
}

build_googletest() {
  local prefix build
  prefix=$(gtest_prefix)
  [[ -f "$prefix/.complete" ]] && return
  say "Building GoogleTest for Windows"
  make_cache
  mkdir -p "$cache/work"
  build=$cache/work/googletest-build
  rm -rf "$build" "$prefix"
  cmake -G Ninja -S /usr/src/googletest -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON >"$cache/work/googletest.log" 2>&1 &&
    cmake --build "$build" --parallel "$jobs" >>"$cache/work/googletest.log" 2>&1 &&
    cmake --install "$build" >>"$cache/work/googletest.log" 2>&1 ||
    { tail -30 "$cache/work/googletest.log"; fail "building GoogleTest for Windows"; }
  touch "$prefix/.complete"
  rm -rf "$build"
}

# ---------------------------------------------------------------------------------------------
# libxlsxwriter for Windows, from Debian's own source package of the host's version, against the
# zlib Debian builds for MinGW-w64 (libz-mingw-w64-dev); its bundled minizip and MD5 are used.

xlsx_patch=$repo/scripts/windows/libxlsxwriter-mingw.patch
xlsx_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DUSE_SYSTEM_MINIZIP=OFF
  -DUSE_OPENSSL_MD5=OFF
  -DBUILD_TESTS=OFF
  -DBUILD_EXAMPLES=OFF
)

xlsx_debian_version() {
  dpkg-query -W -f='${source:Version}' libxlsxwriter-dev
}

xlsx_prefix() {
  local version key
  version=$(xlsx_debian_version)
  key=$({ cat "$xlsx_patch" "$toolchain"; printf '%s\n' "$version" "${xlsx_options[@]}"; } |
    sha256sum | cut -c1-12)
  echo "$cache/libxlsxwriter-win-${version%%-*}-$key"
}

build_xlsxwriter() {
  local prefix version work src build log
  prefix=$(xlsx_prefix)
  [[ -f "$prefix/.complete" ]] && return
  version=$(xlsx_debian_version)
  say "Building libxlsxwriter $version for Windows"
  make_cache
  work=$cache/work/libxlsxwriter
  src=$work/source
  build=$work/build
  log=$work/build.log
  rm -rf "$work" "$prefix"
  mkdir -p "$work"
  ensure_deb_src libxlsxwriter "$version"
  (cd "$work" && apt-get source --download-only -qq "libxlsxwriter=$version") >"$log" 2>&1 ||
    { tail -20 "$log"; fail "fetching Debian's libxlsxwriter $version source"; }
  (cd "$work" && dpkg-source -x --no-check "libxlsxwriter_${version#*:}.dsc" "$src" >>"$log")
  (cd "$src" && patch -p1 --forward --quiet <"$xlsx_patch") || fail "the libxlsxwriter patch does not apply"
  cmake -G Ninja -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${xlsx_options[@]}" >>"$log" 2>&1 &&
    cmake --build "$build" --parallel "$jobs" >>"$log" 2>&1 &&
    cmake --install "$build" >>"$log" 2>&1 ||
    { tail -30 "$log"; fail "building libxlsxwriter for Windows (log: $log)"; }
  # Its licence (and minizip's, zlib's and the MD5 code's, which it carries) travels with the DLL.
  cp "$src/License.txt" "$prefix/License.txt"
  touch "$prefix/.complete"
  rm -rf "$work"
}


# ---------------------------------------------------------------------------------------------

main() {
  case "${1:-all}" in
  all)
    build_qt
    build_googletest
    build_xlsxwriter
    ;;
  qt) build_qt ;;
  env)
    printf 'export QELVARO_WINDOWS_QT=%q\n' "$(qt_prefix)"
    printf 'export QELVARO_WINDOWS_GTEST=%q\n' "$(gtest_prefix)"
    printf 'export QELVARO_WINDOWS_XLSXWRITER=%q\n' "$(xlsx_prefix)"
    ;;
  *) fail "unknown step '$1' (use: all, qt, env)" ;;
  esac
}

# One line, so that bash has read all of it before it runs.
{ main "$@"; exit $?; }
