#!/usr/bin/env bash
# Unpacks the Debian package into a temporary root, starts its launcher from an unrelated folder
# under a private Xvfb, selects a solid and checks that the window maps and draws the diagram,
# which the program reads from the installed data folder.
#
# usage: installed_package_test.sh PACKAGE.deb
set -euo pipefail
package=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/form1_layout.sh"
source "$here/../support/xvfb.sh"
read -r image_left image_top image_width image_height < <(form1_client Image1)
read -r combo_left combo_top combo_width combo_height < <(form1_client ComboBox1)

open_work_folder

dpkg-deb -x "$package" "$work/root"
mkdir "$work/elsewhere"

start_xvfb "$work" || exit 1
export DISPLAY=$display

(cd "$work/elsewhere" && exec env -u QT_QPA_PLATFORM "$work/root/usr/bin/qelvaro") \
  >"$work/program.log" 2>&1 &
program_pid=$!

# The viewable top-level window titled "Qelvaro" (Qt's unmapped client-leader carries the
# name too).
main_window() {
  local id
  for id in $(xwininfo -root -children | awk '/ "Qelvaro"/ { print $1 }'); do
    xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" && { echo "$id"; return; }
  done
  return 1
}
window=""
for _ in $(seq 100); do window=$(main_window) && break; sleep 0.1; done
[[ -n $window ]] || { echo "the window did not map"; cat "$work/program.log"; exit 1; }

# The diagram box, Image1, in the window's client area.
dark_pixels() {
  xwd -silent -id "$window" >"$work/window.xwd"
  python3 "$here/xwd_dark_pixels.py" "$work/window.xwd" \
    "$image_left" "$image_top" "$image_width" "$image_height"
}
before=$(dark_pixels)
[[ $before -eq 0 ]] || { echo "the diagram box is not empty before a selection ($before)"; exit 1; }

# Open the drop-down list (a click in ComboBox1) and take the first solid. On a busy machine the
# list may open late and swallow the key, so the pick is tried again.
after=0
for _attempt in 1 2 3; do
  xdotool mousemove --window "$window" $((combo_left + 56)) $((combo_top + combo_height / 2)) click 1
  sleep 1
  xdotool key Return
  for _ in $(seq 30); do
    after=$(dark_pixels)
    ((after > 100)) && break 2
    sleep 0.1
  done
  xdotool key Escape
done
((after > 100)) || { echo "no diagram drawn after a selection ($after dark pixels)"; exit 1; }
kill -0 "$program_pid" || { echo "the program ended"; cat "$work/program.log"; exit 1; }
echo "window $window mapped; diagram drawn with $after dark pixels"

# The workbook writer's module, which the program loads on its first workbook export: where the
# program looks for it (the package's private library folder, /usr/lib/<multiarch>/qelvaro), with
# every library it needs installed.
module=$(echo "$work"/root/usr/lib/*/qelvaro/libqelvaro_workbook.so)
[[ -f $module ]] || { echo "no workbook module in /usr/lib/<multiarch>/qelvaro"; exit 1; }
if ldd "$module" | grep -q "not found"; then
  echo "the workbook module needs a library that is not installed:"
  ldd "$module"
  exit 1
fi
