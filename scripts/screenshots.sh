#!/usr/bin/env bash
# Makes the README's two pictures from the built program on a private Xvfb: the main window
# with the tube 10, 2, 3, 5 computed (doc/images/main-window.png), and the calculation sheet it
# exports (doc/images/calculation-sheet.png, the PDF's page rendered by poppler).
#
# usage: bash scripts/screenshots.sh [BUILD_DIR] [OUTPUT_DIR]
# Build the program first: cmake --build --preset default --target qelvaro
# Needs xvfb, xdotool, x11-apps (xwd), imagemagick (convert) and poppler-utils (pdftoppm).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(readlink -f "${1:-$root/build/default}")
output=$(readlink -f "${2:-$root/doc/images}")
program=$build/ui/qelvaro
[[ -x $program ]] || { echo "no program at $program: build it first" >&2; exit 1; }
source "$root/tests/support/xvfb.sh"

open_work_folder
start_xvfb "$work" || exit 1
export DISPLAY=$display
mkdir -p "$output" "$work/config/Qelvaro" "$work/sheets"
# Settings of its own, so the user's remembered header fields and folders stay out of the
# picture and untouched: the header the sheet shows, and the folder the save dialog offers.
export XDG_CONFIG_HOME=$work/config LC_ALL=C.UTF-8
cat >"$work/config/Qelvaro/Qelvaro.conf" <<SETTINGS
[sheet]
project=幸福小区3号楼
element=KZ-3
author=张工
checker=李工
approver=王工
note=按施工图复核
folder=$work/sheets
SETTINGS
unset QT_QPA_PLATFORM

(cd "$root/data" && exec "$program") >"$work/program.log" 2>&1 &
program_pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^Qelvaro$' 2>/dev/null | head -1) &&
    [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || { echo "the window did not map" >&2; cat "$work/program.log" >&2; exit 1; }
sleep 1

# The list from the keyboard: Tab and Down take its first solid and put the focus on Edit1;
# each Shift+Tab, Down then takes the next one, fourteen times to 园柱和空心园柱.
key() { xdotool key --window "$window" "$@"; sleep 0.15; }
key Tab Down
for _ in $(seq 14); do key shift+Tab Down; done
for value in 10 2 3 5; do
  xdotool type --window "$window" "$value"
  key Tab
done
key Return
sleep 1
xwd -silent -id "$window" | convert xwd:- "$work/main-window.png"
mv "$work/main-window.png" "$output/main-window.png"

# Ctrl+S: the header dialog, filled from the settings above, then Qt's own save dialog, which
# offers the solid's name, the element and the date in the remembered folder. Both take Return,
# which Qt hands from the main window to the modal dialog in front of it.
key ctrl+s
sleep 1.5
key Return
sleep 1.5
key Return
sheet=""
for _ in $(seq 50); do
  sheet=$(find "$work/sheets" -name '*.pdf' -size +1k | head -1)
  [[ -n $sheet ]] && break
  sleep 0.2
done
[[ -n $sheet ]] || { echo "no sheet was exported" >&2; cat "$work/program.log" >&2; exit 1; }
sleep 0.5
pdftoppm -r 96 -png -singlefile "$sheet" "$work/sheet"
mv "$work/sheet.png" "$output/calculation-sheet.png"
echo "$output/main-window.png"
echo "$output/calculation-sheet.png"
