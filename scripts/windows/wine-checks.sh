#!/usr/bin/env bash
# The checks of the Windows build that only a shell can make, run by scripts/build-windows.sh
# after `ctest --preset windows`, on the zip and the installer that cpack made:
#   the program file    a window program (no console) with its icon and version resources
#   the window          qelvaro.exe from the unpacked zip under wine computes a solid typed in
#   its outputs         on a wine without the host's DejaVu: a sheet exported through the window
#                       embeds the program's own face and keeps every digit; a two-row list
#                       typed in, saved, reopened from the command line and exported as a
#                       workbook and a book reads back right on this side
#   the installer       silent install into Program Files (files, Start-menu entry, the .qlist
#                       registration), silent uninstall removing exactly those
#
#   bash scripts/windows/wine-checks.sh <folder of the zip and the installer> <version>
# with DISPLAY (an X server, for example Xvfb) and WINEPREFIX (a 64-bit prefix) set.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
out=$1
version=$2
triplet=x86_64-w64-mingw32
test_dir=$out/tests
mkdir -p "$test_dir"
[[ -n "${DISPLAY:-}" && -n "${WINEPREFIX:-}" ]] || { echo "wine-checks.sh needs DISPLAY and WINEPREFIX" >&2; exit 2; }

say() { printf '\n== %s\n' "$*"; }
fail() {
  printf '\nwine-checks.sh: FAILED: %s\n' "$*" >&2
  exit 1
}

# The zip, unpacked once for the checks of the program file and of the window.
name=qelvaro-$version-windows-x64
unpacked=$test_dir/unpacked
rm -rf "$unpacked"
unzip -q "$out/$name.zip" -d "$unpacked" || fail "cannot unpack $out/$name.zip"

# qelvaro.exe is a window program (no console opens with it) and carries its version and two
# icons: its own and the list file's, which the registry names as "qelvaro.exe,1".
test_program_file() {
  say "The program file"
  local exe headers
  exe=$unpacked/$name/qelvaro.exe
  headers=$("$triplet-objdump" -p "$exe")
  grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "qelvaro.exe is not a window program"
  # grep reads to the end (no -q), so the writer is never cut off by a closed pipe, which
  # pipefail would count as a failure.
  strings -el "$exe" | grep -x "$version" >/dev/null || fail "qelvaro.exe has no version $version resource"
  "$triplet-objdump" -h "$exe" | grep '\.rsrc' >/dev/null || fail "qelvaro.exe has no resources"
  # In objdump's listing of the resource tree, the type entry 0xe (icon groups) is followed by
  # the table of its names, which counts them.
  local icons
  icons=$(awk '/The .rsrc Resource Directory section/ { tree = 1 }
    tree && !found && /^[0-9a-f]+   Entry: ID: 0x00000e,/ { getline; sub(/.*IDs: /, ""); print; found = 1 }' \
    <<<"$headers")
  [[ "$icons" == 2 ]] || fail "qelvaro.exe carries ${icons:-no} icons, not its own and the list file's"
  echo "qelvaro.exe: window program with resources, version $version, two icons"
}

# The first viewable top-level window whose title matches the extended regex, if there is one.
window_titled() {
  local id
  for id in $(xwininfo -root -children 2>/dev/null | want=$1 awk '
      { title = $0; sub(/^[^"]*"/, "", title); sub(/".*$/, "", title) }
      title ~ ENVIRON["want"] { print $1 }'); do
    if xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable"; then
      echo "$id"
      return 0
    fi
  done
  return 1
}

# The main window, titled "Qelvaro", if it is there.
qelvaro_window() {
  window_titled '^Qelvaro$'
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
  local folder window pid status=0 _
  folder=$test_dir/smoke
  rm -rf "$folder"
  mkdir -p "$folder"
  (cd "$test_dir" && exec timeout 300 wine "$unpacked/$name/qelvaro.exe") >"$folder/program.log" 2>&1 &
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

# A double click on a list file: the shell's open of a .qlist file (wine's start, which goes
# through the registration as Explorer does) starts the installed program with the file's path,
# spaces and all, as its argument; closing the window ends it.
check_list_opens_program() {
  local list="$test_dir/sample list.qlist" window="" pid _ expected
  printf 'qelvaro-list\t1\n' >"$list"
  timeout 60 wine start /unix "$list" >>"$test_dir/installer.log" 2>&1 ||
    fail "wine start could not open $list"
  for _ in $(seq 600); do
    window=$(qelvaro_window) && break
    sleep 0.2
  done
  [[ -n "$window" ]] || fail "opening a .qlist file showed no Qelvaro window within 2 minutes"
  # Wine shows a program's Windows command line as its process arguments.
  expected="C:\\Program Files\\Qelvaro\\qelvaro.exe Z:${list//\//\\}"
  pid=$(ps -ww -eo pid=,args= | want=$expected awk 'index($0, ENVIRON["want"]) { print $1; exit }')
  [[ -n "$pid" ]] || { ps -ww -eo args= | grep -i 'qelvaro.exe' >&2; fail "the list file was not passed to the program"; }
  # The list opens in its own window beside the main window; both are closed, the list first.
  local list_window=""
  for _ in $(seq 150); do
    list_window=$(xwininfo -root -children 2>/dev/null |
      awk '/"sample list.qlist - / { print $1; exit }') && [[ -n "$list_window" ]] && break
    sleep 0.2
  done
  [[ -n "$list_window" ]] || fail "the list file's window did not open beside the main window"
  sleep 2
  xdo windowfocus --sync "$list_window" 2>/dev/null || true
  xdo key alt+F4 || true
  sleep 1
  xdo windowfocus --sync "$window" 2>/dev/null || true
  xdo key alt+F4 || true
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  ! kill -0 "$pid" 2>/dev/null || fail "the program opened with a list file did not end when its window was closed"
  echo "opening \"$list\" started the installed qelvaro.exe with it, its list in a window of its own"
}

# The installer silently installs into Program Files with the Start-menu entry, the uninstaller
# and the list file's registration; the uninstaller silently removes them again.
test_installer() {
  say "Installer under wine"
  local setup folder c_drive program_files
  setup=$out/qelvaro-$version-setup.exe
  c_drive=$WINEPREFIX/drive_c
  program_files="$c_drive/Program Files/Qelvaro"
  rm -rf "$program_files"
  timeout 300 wine "$setup" /S >"$test_dir/installer.log" 2>&1 || fail "the installer failed (log: $test_dir/installer.log)"
  timeout 60 wineserver -w || true
  local file
  for file in qelvaro.exe qelvaro-calc.exe uninstall.exe platforms/qwindows.dll \
    styles/qwindowsvistastyle.dll Qt6Core.dll libxlsxwriter.dll zlib1.dll p1.bmp P17.bmp \
    qt.conf translations/qtbase_zh_CN.qm licenses/libxlsxwriter/License.txt; do
    [[ -f "$program_files/$file" ]] || fail "the installer did not install $file"
  done
  [[ -f "$c_drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Qelvaro.lnk" ]] ||
    fail "the installer made no Start-menu entry"
  echo "installed: $(find "$program_files" -type f | wc -l) files in Program Files\\Qelvaro"
  check_list_registration
  check_list_opens_program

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


# ---------------------------------------------------------------------------------------------
# The window's outputs on a Windows without DejaVu: a prefix of its own whose fontconfig sees
# Noto's CJK faces alone, so wine never learns of the host's DejaVu and the sheet's Latin face can
# only be the one built into the program. The program is driven with the keyboard as a user
# would, and a click activates a window where no window manager does; wine's own file dialogs
# are given the full Windows path in place of the name they offer (they do not select it).

# Waits up to a minute for a window titled so; prints its id.
wait_window() {
  local title=$1 id _
  for _ in $(seq 300); do
    id=$(window_titled "$title") && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}

wait_file() {
  local _
  for _ in $(seq 300); do
    [[ -s "$1" ]] && return 0
    sleep 0.2
  done
  return 1
}

# In wine's open or save dialog (titled $1): the full Windows path of $2 typed over the offered
# name, then Enter.
answer_file_dialog() {
  local dialog windows_path
  dialog=$(wait_window "^$1\$") || return 1
  windows_path=$(winepath -w "$2" 2>/dev/null) || return 1
  sleep 1
  xdo windowfocus "$dialog" 2>/dev/null || true
  xdo key End shift+Home || return 1
  xdo type --delay 40 "$windows_path" || return 1
  xdo key Return
}

# Raises a window and clicks at a harmless place in it (a caption, an empty stretch of the menu
# bar): with no window manager, that is how it becomes the active one.
activate() {
  xdo windowraise "$1" || return 1
  sleep 0.5
  xdo mousemove --window "$1" "$2" "$3" click 1
}

test_window_outputs() {
  say "The sheet and the quantity list through the window, wine without the host's DejaVu"
  local folder=$test_dir/desk exe=$unpacked/$name/qelvaro.exe
  local main_window list_window pid status=0
  rm -rf "$folder"
  mkdir -p "$folder/fontconfig"
  cat >"$folder/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/opentype/noto</dir>
  <cachedir>$folder/fontconfig</cachedir>
</fontconfig>
EOF
  (
    export WINEPREFIX=$test_dir/wine-cjk-only FONTCONFIG_FILE=$folder/fonts.conf
    trap 'timeout 30 wineserver -k 2>/dev/null || true' EXIT
    if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
      timeout 300 wineboot -i >"$folder/wineboot.log" 2>&1 || fail "wineboot -i for the CJK-only prefix"
      timeout 120 wineserver -w || true
    fi
    # Every run starts as a first start: no remembered folders or header, and no copy of a list
    # that an interrupted run left behind to be recovered.
    timeout 60 wine reg delete 'HKCU\Software\Qelvaro' /f >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/{Roaming,Local}/Qelvaro
    local shots=0
    snap() { shots=$((shots + 1)); timeout 20 xwd -silent -root | convert xwd:- "$folder/$shots-$1.png" || true; }
    trouble() { snap failed; fail "$1 (screenshots and log in $folder)"; }
    # Ctrl+W closes the list window (saved, so it asks nothing), Alt+F4 the main window; the
    # program must then end, with status 0.
    close_program() {
      local _
      status=0
      xdo key ctrl+w
      sleep 1
      activate "$main_window" 60 20 2>/dev/null || true
      xdo key alt+F4
      for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
      kill -0 "$pid" 2>/dev/null && { kill "$pid"; trouble "the program did not end when its windows were closed"; }
      wait "$pid" || status=$?
      ((status == 0)) || trouble "qelvaro.exe ended with status $status"
    }

    # Started from another folder: the sheet's diagram must still be found beside the program.
    (cd "$folder" && exec timeout 600 wine "$exe") >"$folder/program.log" 2>&1 &
    pid=$!
    main_window=$(wait_window '^Qelvaro$') || trouble "no main window within a minute"
    sleep 3
    xdo windowfocus --sync "$main_window" 2>/dev/null || true

    # 长方体 1200 × 3400 × 5600 mm, computed, then its sheet exported with an empty header.
    xdo key --delay 300 Tab Down || trouble "xdotool could not send keys"
    sleep 2
    xdo type --delay 80 1200 && xdo key Tab && xdo type --delay 80 3400 && xdo key Tab &&
      xdo type --delay 80 5600 && xdo key Return || trouble "typing the dimensions"
    sleep 2
    snap computed
    xdo key ctrl+s || trouble "Ctrl+S"
    wait_window '^计算书$' >/dev/null || trouble "Ctrl+S showed no header dialog"
    sleep 1
    xdo key Return
    answer_file_dialog 导出计算书 "$folder/sheet.pdf" || trouble "the sheet's save dialog"
    wait_file "$folder/sheet.pdf" || trouble "the sheet was not written"

    # The list: this cuboid, 3 of water (1000 kg/m³, one above 无 at the end of the materials)...
    xdo key ctrl+l || trouble "Ctrl+L"
    wait_window '^加入工程量清单$' >/dev/null || trouble "Ctrl+L showed no dialog"
    sleep 1
    xdo type --delay 80 KZ-1 && xdo key Tab ctrl+a && xdo type 3 && xdo key Tab Tab Up Tab &&
      snap first-row && xdo key Return || trouble "the first row's dialog"
    list_window=$(wait_window '^未命名\* - 工程量清单 - Qelvaro$') || trouble "no list window"
    sleep 1
    # ...and 2 of 1000 × 2000 × 3000 mm brickwork (1800 kg/m³, the material above water, which
    # the dialog now offers first), typed over the dimensions in the main window, raised and
    # activated by a click on its caption.
    activate "$main_window" 60 20 || trouble "activating the main window"
    sleep 1
    xdo key shift+Tab shift+Tab && xdo type --delay 80 1000 && xdo key Tab &&
      xdo type --delay 80 2000 && xdo key Tab && xdo type --delay 80 3000 && xdo key Return ||
      trouble "typing the second dimensions"
    sleep 2
    xdo key ctrl+l || trouble "Ctrl+L"
    wait_window '^加入工程量清单$' >/dev/null || trouble "the second Ctrl+L showed no dialog"
    sleep 1
    xdo type --delay 80 KZ-2 && xdo key Tab ctrl+a && xdo type 2 && xdo key Tab Tab Up Tab &&
      snap second-row && xdo key Return || trouble "the second row's dialog"
    sleep 2
    activate "$list_window" 400 10 2>/dev/null || true
    sleep 1
    snap two-rows
    xdo key ctrl+s || trouble "Ctrl+S in the list"
    answer_file_dialog 保存工程量清单 "$folder/list.qlist" || trouble "the list's save dialog"
    wait_file "$folder/list.qlist" || trouble "the list was not saved"
    wait_window '^list\.qlist - 工程量清单 - Qelvaro$' >/dev/null || trouble "the list window does not name its file"
    close_program

    # The list given on the command line opens in its window; from it the workbook and the book.
    (cd "$folder" && exec timeout 600 wine "$exe" "$(winepath -w "$folder/list.qlist")") \
      >>"$folder/program.log" 2>&1 &
    pid=$!
    main_window=$(wait_window '^Qelvaro$') || trouble "no main window for the list given on the command line"
    list_window=$(wait_window '^list\.qlist - 工程量清单 - Qelvaro$') || trouble "the list given on the command line did not open"
    sleep 3
    activate "$list_window" 400 10 2>/dev/null || true
    sleep 1
    snap reopened
    xdo key alt+f && sleep 1 && xdo key x || trouble "the File menu's Excel entry"
    answer_file_dialog '导出 Excel 工作簿' "$folder/list.xlsx" || trouble "the workbook's save dialog"
    wait_file "$folder/list.xlsx" || trouble "the workbook was not written"
    sleep 2
    xdo key ctrl+e || trouble "Ctrl+E"
    answer_file_dialog 导出计算书 "$folder/book.pdf" || trouble "the book's save dialog"
    wait_file "$folder/book.pdf" || trouble "the book was not written"
    sleep 3
    snap exported
    close_program
    ! grep -il dejavu "$WINEPREFIX"/*.reg >/dev/null || fail "wine saw the host's DejaVu in $WINEPREFIX"
  ) || exit 1

  # Read back on this side: the sheet names the built-in face and holds every digit...
  local fonts lines
  fonts=$(pdffonts "$folder/sheet.pdf") || fail "pdffonts cannot read the sheet"
  grep -E '^([A-Z]{6}\+)?DejaVuSerif' <<<"$fonts" >/dev/null ||
    fail "the sheet does not embed the program's DejaVu Serif: $fonts"
  lines=$(pdftotext -layout "$folder/sheet.pdf" - | tr -d ' ') || fail "pdftotext cannot read the sheet"
  local needle
  for needle in a=1200 b=3400 h=5600 长方体的体积V=22848000000.000 长方体的表面积S=59680000.000 \
    长方体的侧表面积S1=51520000.000 'V=a×b×h=1200×3400×5600=22848000000.000'; do
    grep -F -- "$needle" <<<"$lines" >/dev/null || fail "the sheet's text has no $needle"
  done
  echo "sheet: $(grep -E 'DejaVuSerif' <<<"$fonts" | awk '{ print $1 }' | paste -sd ' ') embedded, every digit in its text"
  # ...and the list file, the workbook and the book hold both rows as worked by hand.
  /usr/bin/python3 "$repo/tests/windows/read_back.py" "$folder/list.qlist" "$folder/list.xlsx" \
    "$folder/book.pdf" || fail "the list's files read back wrong (screenshots in $folder)"
}

test_program_file
test_smoke
test_window_outputs
test_installer
