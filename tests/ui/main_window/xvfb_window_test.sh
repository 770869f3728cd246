#!/usr/bin/env bash
# Starts the built program on its own Xvfb server and checks through the X server that the
# window titled "Qelvaro" maps at its place with its fixed client area (form1_layout.txt), and that
# the About window it opens names it as its owner.
#
# No window manager runs here, so the server adds no frame: the program's own top-level window
# is the outermost window, a direct child of the root, and its corner is the frame's corner.
# That is the honest check without a window manager; with one, xwininfo would report the client
# area offset by the decorations while the frame sits at the listed place.
set -euo pipefail
program=$1
source "$(dirname "$0")/../../support/form1_layout.sh"
source "$(dirname "$0")/../../support/xvfb.sh"
read -r left top width height < <(form1_place Form1)

open_work_folder

start_xvfb "$work" || exit 1

(cd "$work" && exec env -u QT_QPA_PLATFORM DISPLAY="$display" "$program") \
  >"$work/program.log" 2>&1 &
program_pid=$!

# Checks the window once; prints what differs. The first checks may run while the window is
# still being mapped, so they are repeated until they pass or time runs out.
check_window() {
  local info candidate id window_id hints problems=""
  # Qt also names its unmapped 1 x 1 client-leader window after the application, so
  # `xwininfo -name Qelvaro` may find that one: take the viewable top-level window of that name.
  info=""
  for id in $(DISPLAY=$display xwininfo -root -children | awk '/ "Qelvaro"/ { print $1 }'); do
    candidate=$(DISPLAY=$display xwininfo -id "$id" 2>/dev/null) || continue
    grep -q "Map State: IsViewable" <<<"$candidate" && info=$candidate && break
  done
  [[ -n $info ]] || { echo "no mapped top-level window titled Qelvaro"; return 1; }
  value() { awk -F: -v key="$1" '$1 ~ key { gsub(/ /, "", $2); print $2 }' <<<"$info"; }
  [[ $(value "Absolute upper-left X") == "$left" ]] || problems+="left edge $(value "Absolute upper-left X"); "
  [[ $(value "Absolute upper-left Y") == "$top" ]] || problems+="top edge $(value "Absolute upper-left Y"); "
  [[ $(value "^ *Width") == "$width" ]] || problems+="width $(value "^ *Width"); "
  [[ $(value "^ *Height") == "$height" ]] || problems+="height $(value "^ *Height"); "
  # A direct child of the root: nothing wraps it.
  window_id=$(awk '/Window id:/ { print $4 }' <<<"$info")
  DISPLAY=$display xwininfo -root -children | grep -q "^ *$window_id \"Qelvaro\"" ||
    problems+="not a top-level child of the root; "
  # Fixed size: the size hints pin the minimum and the maximum to the client area.
  hints=$(DISPLAY=$display xprop -id "$window_id" WM_NORMAL_HINTS)
  grep -q "minimum size: $width by $height" <<<"$hints" || problems+="no fixed minimum size; "
  grep -q "maximum size: $width by $height" <<<"$hints" || problems+="no fixed maximum size; "
  [[ -z $problems ]] || { echo "$problems"; return 1; }
}

failed=1
for _ in $(seq 100); do
  if outcome=$(check_window); then
    failed=0
    break
  fi
  sleep 0.1
done
if [[ $failed -ne 0 ]]; then
  echo "$outcome"
  cat "$work/program.log"
fi

# The About window, opened by a click on its panel, names the main window as its owner
# (WM_TRANSIENT_FOR), so a window manager keeps it above the main window and off the taskbar.
check_about_owner() {
  local main_id about_id owner
  main_id=$(DISPLAY=$display xwininfo -root -children | awk '/ "Qelvaro".* '"${width}x${height}"'\+/ { print $1 }')
  about_id=$(DISPLAY=$display xwininfo -root -children | awk '/ "关于本软件".* 344x152\+/ { print $1 }')
  [[ -n $about_id ]] || { echo "no About window"; return 1; }
  DISPLAY=$display xwininfo -id "$about_id" | grep -q "Map State: IsViewable" ||
    { echo "About window not shown"; return 1; }
  owner=$(DISPLAY=$display xprop -id "$about_id" WM_TRANSIENT_FOR | awk '/# 0x/ { print $NF }')
  [[ -n $owner && $((owner)) -eq $((main_id)) ]] ||
    { echo "About window owned by '${owner:-no window}', not $main_id"; return 1; }
}
if [[ $failed -eq 0 ]]; then
  DISPLAY=$display xdotool mousemove $((left + 456 + 68)) $((top + 8 + 12)) click 1
  failed=1
  for _ in $(seq 100); do
    if outcome=$(check_about_owner); then
      failed=0
      break
    fi
    sleep 0.1
  done
  [[ $failed -eq 0 ]] || { echo "$outcome"; cat "$work/program.log"; }
fi

kill -0 "$program_pid" 2>/dev/null || { echo "the program ended early"; failed=1; }
[[ $failed -eq 0 ]] && echo "Qelvaro mapped at ($left, $top), $width x $height; its About window is owned by it"
exit $failed
