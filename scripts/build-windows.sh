#!/usr/bin/env bash
# Builds Qelvaro for 64-bit Windows on a Debian machine and tests it under wine.
#
#   bash scripts/build-windows.sh            everything: packages, Qt, Qelvaro, zip, installer, tests
#   bash scripts/build-windows.sh qt         only the cross-built Qt (kept in the cache folder)
#   bash scripts/build-windows.sh build      Qt (if needed), Qelvaro, the zip and the installer
#   bash scripts/build-windows.sh test       the tests under wine, on an earlier build's output
#
# Idempotent: installed packages, the cached Qt and the cross-built GoogleTest are reused; Qelvaro is
# rebuilt incrementally. Qt for Windows is not packaged by Debian, so qtbase is cross-built with
# MinGW-w64 from Debian's own qt6-base source package, the same version as the host's
# qt6-base-dev-tools (moc, rcc and uic run on the build machine), and cached in
#   ${QELVARO_CACHE_DIR:-/var/cache/qelvaro}/qt6-win-<version>-<hash of patch and options>
#
# Output: build-windows/qelvaro-<version>-windows-x64.zip and build-windows/qelvaro-<version>-setup.exe
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${QELVARO_WINDOWS_BUILD_DIR:-$repo/build-windows}
cache=${QELVARO_CACHE_DIR:-/var/cache/qelvaro}
toolchain=$repo/cmake/mingw-w64-x86_64.cmake
qt_patch=$repo/scripts/windows/qt6-base-mingw.patch
jobs=$(nproc 2>/dev/null || echo 2)
triplet=x86_64-w64-mingw32

as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)

say() { printf '\n== %s\n' "$*"; }
fail() {
  printf '\nbuild-windows: FAILED: %s\n' "$*" >&2
  exit 1
}

# ---------------------------------------------------------------------------------------------
# Debian packages

packages=(
  cmake ninja-build g++ make pkg-config perl python3 dpkg-dev patch
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  googletest
  libxlsxwriter-dev libz-mingw-w64-dev
  wine wine64
  nsis zip unzip
  xvfb x11-utils x11-apps xdotool imagemagick
  fonts-noto-cjk fontconfig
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

# The host Qt's version (for example 6.4.2+dfsg-10) names the source package to cross-build.
host_qt_debian_version() {
  dpkg-query -W -f='${Version}' qt6-base-dev-tools
}

# The deb-src lines beside the binary ones, so that `apt-get source` finds the same version.
ensure_deb_src() {
  local package=$1 version=$2
  if apt-cache showsrc "$package" 2>/dev/null | grep -qx "Version: $version"; then
    return
  fi
  say "Adding deb-src entries for Debian's source packages"
  local list=/etc/apt/sources.list.d/qelvaro-deb-src.sources
  local file
  if compgen -G '/etc/apt/sources.list.d/*.sources' >/dev/null; then
    # deb822 files: copy the Debian stanzas whose Types is deb, as deb-src.
    for file in /etc/apt/sources.list.d/*.sources; do
      [[ "$file" == "$list" ]] && continue
      python3 - "$file" <<'PY'
import sys
text = open(sys.argv[1], encoding="utf-8").read()
for stanza in text.split("\n\n"):
    lines = [l for l in stanza.splitlines() if l.strip() and not l.lstrip().startswith("#")]
    fields = {l.split(":", 1)[0].strip(): l for l in lines if ":" in l}
    types = fields.get("Types", "").split(":", 1)[-1].split()
    if "deb" in types and "debian" in fields.get("URIs", ""):
        print("\n".join("Types: deb-src" if l.startswith("Types:") else l for l in lines) + "\n")
PY
    done | "${as_root[@]}" tee "$list" >/dev/null
  fi
  if [[ -f /etc/apt/sources.list ]]; then
    grep -E '^deb[[:space:]]' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      "${as_root[@]}" tee /etc/apt/sources.list.d/qelvaro-deb-src.list >/dev/null || true
  fi
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
  apt-cache showsrc "$package" 2>/dev/null | grep -qx "Version: $version" ||
    fail "Debian's source package $package $version is not available from the configured archives"
}

# ---------------------------------------------------------------------------------------------
# Qt for Windows

# Configure options of the cross-built qtbase: release, shared (separate DLLs keep the LGPL simple),
# no OpenGL, and only the modules the program uses; the third-party libraries come bundled.
qt_options=(
  -DCMAKE_BUILD_TYPE=Release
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
)
# What the program needs; the full target list is several times longer.
qt_targets=(
  Core Gui Widgets PrintSupport Test EntryPointImplementation
  QWindowsIntegrationPlugin QWindowsVistaStylePlugin
)
# Build-tree folders whose install rules are run, after the top folder's own (config files, mkspecs).
# QtCore's package needs the header-only ZlibPrivate module of the bundled zlib.
qt_install_dirs=(
  src/3rdparty/zlib src/corelib src/gui src/widgets src/printsupport src/testlib src/entrypoint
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

  "${as_root[@]}" mkdir -p "$cache"
  [[ -w "$cache" ]] || "${as_root[@]}" chown "$(id -u):$(id -g)" "$cache"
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
  "${as_root[@]}" mkdir -p "$cache"
  [[ -w "$cache" ]] || "${as_root[@]}" chown "$(id -u):$(id -g)" "$cache"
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
# Qelvaro for Windows

build_qelvaro() {
  local qt gtest xlsx
  qt=$(qt_prefix)
  gtest=$(gtest_prefix)
  xlsx=$(xlsx_prefix)
  say "Building Qelvaro for Windows in $out/build"
  mkdir -p "$out"
  cmake -G Ninja -S "$repo" -B "$out/build" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$qt;$gtest" \
    -DQt6_DIR="$qt/lib/cmake/Qt6" \
    -DGTest_DIR="$gtest/lib/cmake/GTest" \
    -DCMAKE_FIND_ROOT_PATH="$xlsx" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQELVARO_BUILD_TESTS=ON \
    -DQELVARO_BUILD_BENCHMARKS=OFF \
    -DQELVARO_BUILD_FUZZERS=OFF >"$out/configure.log" 2>&1 ||
    { tail -40 "$out/configure.log"; fail "configuring Qelvaro for Windows (see $out/configure.log)"; }
  cmake --build "$out/build" --parallel "$jobs" || fail "building Qelvaro for Windows"
}

project_version() {
  sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/build/CMakeCache.txt"
}

# Folders holding the DLLs the programs need besides Qt's: the C++ runtime, winpthread,
# libxlsxwriter and zlib.
mingw_dll_dirs() {
  local file
  for file in libstdc++-6.dll libwinpthread-1.dll; do
    file=$("$triplet-g++-posix" -print-file-name="$file")
    [[ -f "$file" ]] && dirname "$file"
  done | sort -u
  echo "$(xlsx_prefix)/bin"
  echo "/usr/$triplet/lib"
}

# Copies into `folder` every DLL that the executables and DLLs below it import and that one of
# the search folders holds (the others are Windows' own), until nothing is missing.
copy_dll_dependencies() {
  local folder=$1
  shift
  local search=("$@") changed=1 binary dll dir
  while ((changed)); do
    changed=0
    while IFS= read -r binary; do
      while IFS= read -r dll; do
        [[ -e "$folder/$dll" ]] && continue
        for dir in "${search[@]}"; do
          if [[ -f "$dir/$dll" ]]; then
            cp "$dir/$dll" "$folder/"
            changed=1
            break
          fi
        done
      done < <("$triplet-objdump" -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p')
    done < <(find "$folder" -iname '*.exe' -o -iname '*.dll')
  done
}

package_qelvaro() {
  local qt version name stage calc
  qt=$(qt_prefix)
  version=$(project_version)
  name=qelvaro-$version-windows-x64
  stage=$out/$name
  say "Packing $name"
  rm -rf "$stage"
  mkdir -p "$stage/platforms" "$stage/styles" "$stage/translations"
  cp "$out/build/ui/qelvaro.exe" "$stage/" 2>/dev/null ||
    cp "$(find -H "$out/build" -name qelvaro.exe -print -quit)" "$stage/" || fail "qelvaro.exe was not built"
  # The command-line calculator, where this tree has it.
  calc=$(find -H "$out/build" -name qelvaro-calc.exe -print -quit)
  [[ -n "$calc" ]] && cp "$calc" "$stage/"
  cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
  cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
  # The diagrams lie beside the program, which reads them from its own folder.
  find "$repo/data" -maxdepth 1 -iname 'p*.bmp' -exec cp {} "$stage/" \;
  # Qt's own texts in Chinese (standard buttons and the like), from Debian's translations of the
  # same Qt version.
  cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$stage/translations/"
  # Qt's folders relative to the program's: plugins in platforms/ and styles/ beside it,
  # translations in translations/.
  printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' >"$stage/qt.conf"
  local dll_dirs
  mapfile -t dll_dirs < <(mingw_dll_dirs)
  copy_dll_dependencies "$stage" "$qt/bin" "${dll_dirs[@]}"
  # Licences: the program's, and Qt's for its DLLs (LGPL-3.0-only).
  cp "$repo/packaging/copyright" "$stage/copyright.txt"
  mkdir -p "$stage/licenses/qt"
  cp "$qt/licenses/"* "$stage/licenses/qt/"
  mkdir -p "$stage/licenses/libxlsxwriter" "$stage/licenses/zlib"
  cp "$(xlsx_prefix)/License.txt" "$stage/licenses/libxlsxwriter/"
  cp /usr/share/doc/libz-mingw-w64/copyright "$stage/licenses/zlib/copyright.txt"

  rm -f "$out/$name.zip"
  (cd "$out" && zip -q -r -9 "$name.zip" "$name")

  say "Making the installer"
  make_installer "$stage" "$version"
}

# The installer takes the unpacked folder as it is. Its uninstaller deletes the files listed
# here, exactly those the installer put in place, and then the folders if they are empty, so it
# never removes anything else a user keeps in the installation folder.
make_installer() {
  local stage=$1 version=$2 nsis=$out/nsis
  rm -rf "$nsis"
  mkdir -p "$nsis"
  {
    (cd "$stage" && find . -type f -printf '%P\n' | LC_ALL=C sort) | sed 's#/#\\#g; s#.*#Delete "$INSTDIR\\&"#'
    (cd "$stage" && find . -mindepth 1 -type d -printf '%P\n' | LC_ALL=C sort -r) | sed 's#/#\\#g; s#.*#RMDir "$INSTDIR\\&"#'
  } >"$nsis/uninstall-files.nsh"
  makensis -V2 -INPUTCHARSET UTF8 \
    -DVERSION="$version" -DSTAGE="$stage" -DFILE_LIST="$nsis/uninstall-files.nsh" \
    -DICON="$out/build/packaging/windows/qelvaro.ico" -DOUTFILE="$out/qelvaro-$version-setup.exe" \
    "$repo/packaging/windows/qelvaro.nsi" || fail "making the installer"
}

# ---------------------------------------------------------------------------------------------
# Tests under wine, on a private Xvfb server

xvfb_pid=""
test_dir=""

stop_test_processes() {
  if [[ -n "${WINEPREFIX:-}" ]]; then
    timeout 30 wineserver -k 2>/dev/null || true
  fi
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}

# Wine in its own 64-bit prefix, quiet, without the Mono and Gecko installers (nothing here
# needs .NET or a browser engine).
start_wine() {
  export WINEPREFIX=$out/wine WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  unset WINELOADERNOEXEC
  test_dir=$out/tests
  rm -rf "$test_dir"
  mkdir -p "$test_dir"
  trap stop_test_processes EXIT

  # Xvfb picks a free display itself and writes its number to the given descriptor.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$test_dir/display" >"$test_dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local _
  for _ in $(seq 100); do
    [[ -s "$test_dir/display" ]] && break
    sleep 0.1
  done
  [[ -s "$test_dir/display" ]] || { cat "$test_dir/xvfb.log"; fail "Xvfb did not start"; }
  export DISPLAY=:$(head -n1 "$test_dir/display")

  if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    say "Making the wine prefix $WINEPREFIX"
    timeout 300 wineboot -i >"$test_dir/wineboot.log" 2>&1 ||
      { tail -20 "$test_dir/wineboot.log"; fail "wineboot -i did not finish within 5 minutes"; }
  fi
  timeout 120 wineserver -w || true
}

# The core's, the quantity list's and the command line's GoogleTest suites, run by wine: the
# Windows build must compute and read lists as Linux does.
test_core() {
  say "The core's, the quantity list's and the command line's tests under wine"
  local folder=$test_dir/core
  mkdir -p "$folder"
  local dll_dirs
  mapfile -t dll_dirs < <(mingw_dll_dirs)
  local name exe status log
  for name in qelvaro_geometry_tests qelvaro_takeoff_tests qelvaro_cli_tests; do
    exe=$(find -H "$out/build" -name "$name.exe" -print -quit)
    [[ -n "$exe" ]] || fail "$name.exe was not built"
    cp "$exe" "$folder/"
    copy_dll_dependencies "$folder" "${dll_dirs[@]}"
    status=0
    log=$folder/$name.log
    # Wine has no GB18030 code page (54936), which the command line's decoding of Chinese
    # spreadsheets' lists uses on Windows; those cases run on Linux (iconv) and need a real Windows.
    local filter=()
    [[ $name == qelvaro_cli_tests ]] &&
      filter=(--gtest_filter='-*DecodingSourceTest.*:CsvListEncodingTest.*')
    (cd "$folder" && timeout 600 wine "$name.exe" --gtest_color=no "${filter[@]}") >"$log" 2>&1 ||
      status=$?
    echo "$name:"
    grep -aE '^\[  (PASSED|FAILED)  \]|^\[==========\]' "$log" | tail -4 || true
    ((status == 0)) && grep -aq '^\[  PASSED  \]' "$log" ||
      { grep -aE '^\[  FAILED  \]' "$log" | head -20; fail "$name under wine (status $status, log: $log)"; }
  done
}

# qelvaro.exe is a window program (no console opens with it) and carries its icon and its version.
test_program_file() {
  say "The program file"
  local exe version headers
  version=$(project_version)
  exe=$out/qelvaro-$version-windows-x64/qelvaro.exe
  headers=$("$triplet-objdump" -p "$exe")
  grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "qelvaro.exe is not a window program"
  strings -el "$exe" | grep -qx "$version" || fail "qelvaro.exe has no version $version resource"
  "$triplet-objdump" -h "$exe" | grep -q '\.rsrc' || fail "qelvaro.exe has no resources"
  echo "qelvaro.exe: window program with resources, version $version"
}

# The mapped top-level window titled "Qelvaro", if there is one.
qelvaro_window() {
  local id
  for id in $(xwininfo -root -children 2>/dev/null | awk '/ "Qelvaro"/ { print $1 }'); do
    if xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable"; then
      echo "$id"
      return 0
    fi
  done
  return 1
}

# X tools get a time limit each: a wait for a window or the focus must never hang the build.
xdo() {
  timeout 20 xdotool "$@"
}

shot() {
  timeout 20 xwd -silent -id "$1" | convert xwd:- "$2"
}

# The program from the unpacked zip, started from another folder (the diagrams must be found
# beside the program): picks the first solid after the start-up one with the keyboard, types its
# dimensions, presses Enter, and checks that the result panel then shows text.
test_smoke() {
  say "Smoke test: qelvaro.exe under wine"
  local version name folder window pid status=0 _
  version=$(project_version)
  name=qelvaro-$version-windows-x64
  folder=$test_dir/smoke
  mkdir -p "$folder"
  unzip -q "$out/$name.zip" -d "$folder"
  (cd "$test_dir" && exec timeout 300 wine "$folder/$name/qelvaro.exe") >"$folder/program.log" 2>&1 &
  pid=$!

  window=""
  for _ in $(seq 600); do
    window=$(qelvaro_window) && break
    kill -0 "$pid" 2>/dev/null || { cat "$folder/program.log"; fail "qelvaro.exe ended before its window appeared"; }
    sleep 0.2
  done
  [[ -n "$window" ]] || { cat "$folder/program.log"; fail "no window titled Qelvaro within 2 minutes"; }
  sleep 3  # the first paint
  xdo windowfocus --sync "$window" 2>/dev/null || true
  shot "$window" "$folder/1-start.png"

  # Focus starts on the compute button; Tab goes to the solid list, where no solid is picked
  # yet, and Down picks the first one (长方体, three dimensions), which moves the focus to its
  # first dimension: a = b = h = 2, so the results read V=8.000, S=24.000, S1=16.000.
  xdo key --delay 300 Tab Down || fail "xdotool could not send keys to the window"
  sleep 2
  local i
  for i in 1 2 3; do
    xdo type --delay 100 "2" || fail "xdotool could not type"
    ((i == 3)) || xdo key Tab
  done
  sleep 1
  shot "$window" "$folder/2-typed.png"
  xdo key Return || fail "xdotool could not press Enter"
  sleep 3
  shot "$window" "$folder/3-computed.png"

  # The result panel (its client rectangle inside the window) must have changed and now show
  # text: many pixels differ from the frame before Enter, and the panel is not one colour.
  local geometry changed colours
  geometry=${QELVARO_RESULT_GEOMETRY:-582x128+10+352}
  convert "$folder/2-typed.png" -crop "$geometry" +repage "$folder/result-before.png"
  convert "$folder/3-computed.png" -crop "$geometry" +repage "$folder/result-after.png"
  changed=$(compare -metric AE "$folder/result-before.png" "$folder/result-after.png" null: 2>&1 || true)
  colours=$(convert "$folder/result-after.png" -format '%k' info:)
  echo "result panel: ${changed%% *} pixels changed by Enter, ${colours} colours"

  # Closing the window ends the program normally.
  xdo key --delay 200 alt+F4 2>/dev/null || true
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    fail "qelvaro.exe did not end after its window was closed (screenshots in $folder)"
  fi
  wait "$pid" || status=$?
  [[ "${changed%% *}" =~ ^[0-9]+$ ]] && ((${changed%% *} > 300)) && ((colours > 2)) ||
    fail "the result panel shows no result after Enter (screenshots in $folder)"
  ((status == 0)) || fail "qelvaro.exe ended with status $status (log: $folder/program.log)"
  echo "smoke test passed; screenshots in $folder"
}

# The default value of a registry key as wine's reg prints it, or nothing and status 1 when the
# key is not there.
registry_default() {
  local output
  output=$(timeout 60 wine reg query "$1" /ve 2>/dev/null | tr -d '\r') || return 1
  sed -n 's/^ *(Default) *REG_[A-Z_]* *//p' <<<"$output"
}

# The list file's registration: .qlist names Qelvaro's file type, whose open command passes the
# file to the installed program and whose icon is the program's second one.
check_list_registration() {
  local installed_exe='C:\Program Files\Qelvaro\qelvaro.exe'
  [[ "$(registry_default 'HKLM\Software\Classes\.qlist')" == Qelvaro.List ]] ||
    fail "the installer did not register .qlist"
  [[ "$(registry_default 'HKCR\Qelvaro.List\shell\open\command')" == "\"$installed_exe\" \"%1\"" ]] ||
    fail "the list file's open command is not \"$installed_exe\" \"%1\""
  [[ "$(registry_default 'HKCR\Qelvaro.List\DefaultIcon')" == "$installed_exe,1" ]] ||
    fail "the list file's icon is not the program's second icon"
  echo "registered: .qlist -> Qelvaro.List, opened by \"$installed_exe\" \"%1\""
}

# The installer silently installs into Program Files with the Start-menu entry, the uninstaller
# and the list file's registration; the uninstaller silently removes them again.
test_installer() {
  say "Installer under wine"
  local version setup folder c_drive program_files
  version=$(project_version)
  setup=$out/qelvaro-$version-setup.exe
  c_drive=$WINEPREFIX/drive_c
  program_files="$c_drive/Program Files/Qelvaro"
  rm -rf "$program_files"
  timeout 300 wine "$setup" /S >"$test_dir/installer.log" 2>&1 || fail "the installer failed (log: $test_dir/installer.log)"
  timeout 60 wineserver -w || true
  local file
  for file in qelvaro.exe uninstall.exe platforms/qwindows.dll Qt6Core.dll p1.bmp P17.bmp \
    translations/qtbase_zh_CN.qm; do
    [[ -f "$program_files/$file" ]] || fail "the installer did not install $file"
  done
  [[ -f "$c_drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Qelvaro.lnk" ]] ||
    fail "the installer made no Start-menu entry"
  echo "installed: $(find "$program_files" -type f | wc -l) files in Program Files\\Qelvaro"
  check_list_registration

  # A file of the user's in the folder stays; everything the installer put there goes.
  echo "notes" >"$program_files/my-notes.txt"
  timeout 300 wine "$program_files/uninstall.exe" /S >>"$test_dir/installer.log" 2>&1 ||
    fail "the uninstaller failed"
  # The uninstaller copies itself to a temporary folder and returns at once; wait for it.
  timeout 120 wineserver -w || true
  [[ ! -e "$program_files/qelvaro.exe" && ! -e "$program_files/uninstall.exe" ]] ||
    fail "the uninstaller left the program in place"
  [[ ! -e "$c_drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Qelvaro.lnk" ]] ||
    fail "the uninstaller left the Start-menu entry"
  [[ -f "$program_files/my-notes.txt" ]] || fail "the uninstaller removed a file it did not install"
  ! registry_default 'HKLM\Software\Classes\.qlist' >/dev/null &&
    ! registry_default 'HKLM\Software\Classes\Qelvaro.List' >/dev/null ||
    fail "the uninstaller left the list file's registration"
  [[ "$(find "$program_files" -type f | wc -l)" -eq 1 ]] ||
    fail "the uninstaller left files of its own: $(find "$program_files" -type f | head)"
  rm -rf "$program_files"
  echo "installer and uninstaller passed"
}

# The program file's checks, then the core, the window and the installer under wine.
run_tests() {
  test_program_file
  start_wine
  test_core
  test_smoke
  test_installer
  stop_test_processes
}

# ---------------------------------------------------------------------------------------------

main() {
  local what=${1:-all}
  local started
  started=$(date +%s)
  case "$what" in
  qt)
    install_packages
    build_qt
    ;;
  build | all)
    install_packages
    build_qt
    build_googletest
    build_xlsxwriter
    build_qelvaro
    package_qelvaro
    [[ "$what" != all ]] || run_tests
    ;;
  test) run_tests ;;
  *) fail "unknown step '$what' (use: all, qt, build, test)" ;;
  esac
  if [[ "$what" != qt ]]; then
    local version
    version=$(project_version)
    say "Done in $(($(date +%s) - started)) s"
    echo "zip:       $out/qelvaro-$version-windows-x64.zip ($(du -h "$out/qelvaro-$version-windows-x64.zip" | cut -f1))"
    echo "installer: $out/qelvaro-$version-setup.exe ($(du -h "$out/qelvaro-$version-setup.exe" | cut -f1))"
  fi
}

# One line, so that bash has read all of it before it runs: editing the file during a run
# cannot change what the run does next.
{ main "$@"; exit $?; }
