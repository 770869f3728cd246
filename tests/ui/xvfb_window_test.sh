#!/usr/bin/env bash
# Starts the built program on its own Xvfb server and checks through the X server that the
# window titled "Qelvaro" maps at (122, 28) with a fixed 596 x 529 client area, and that the
# About window it opens names it as its owner.
#
# No window manager runs here, so the server adds no frame: the program's own top-level window
# is the outermost window, a direct child of the root, and its corner is the frame's corner.
# That is the honest check without a window manager; with one, xwininfo would report the client
# area offset by the decorations while the frame sits at (122, 28).
set -euo pipefail
program=$1

workdir=$(mktemp -d)
server_pid="" program_pid=""
cleanup() {
  [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null || true
  [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$workdir"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to the given descriptor, so tests
# running side by side never share or race for a server.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$workdir/display" >"$workdir/xvfb.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
  [[ -s $workdir/display ]] && break
  sleep 0.1
done
[[ -s $workdir/display ]] || { echo "Xvfb did not start"; cat "$workdir/xvfb.log"; exit 1; }
display=:$(head -n1 "$workdir/display")

(cd "$workdir" && exec env -u QT_QPA_PLATFORM DISPLAY="$display" "$program") \
  >"$workdir/program.log" 2>&1 &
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
  [[ $(value "Absolute upper-left X") == 122 ]] || problems+="left edge $(value "Absolute upper-left X"); "
  [[ $(value "Absolute upper-left Y") == 28 ]] || problems+="top edge $(value "Absolute upper-left Y"); "
  [[ $(value "^ *Width") == 596 ]] || problems+="width $(value "^ *Width"); "
  [[ $(value "^ *Height") == 529 ]] || problems+="height $(value "^ *Height"); "
  # A direct child of the root: nothing wraps it.
  window_id=$(awk '/Window id:/ { print $4 }' <<<"$info")
  DISPLAY=$display xwininfo -root -children | grep -q "^ *$window_id \"Qelvaro\"" ||
    problems+="not a top-level child of the root; "
  # Fixed size: the size hints pin the minimum and the maximum to the client area.
  hints=$(DISPLAY=$display xprop -id "$window_id" WM_NORMAL_HINTS)
  grep -q "minimum size: 596 by 529" <<<"$hints" || problems+="no fixed minimum size; "
  grep -q "maximum size: 596 by 529" <<<"$hints" || problems+="no fixed maximum size; "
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
  cat "$workdir/program.log"
fi

# The About window, opened by a click on its panel, names the main window as its owner
# (WM_TRANSIENT_FOR), so a window manager keeps it above the main window and off the taskbar.
check_about_owner() {
  local main_id about_id owner
  main_id=$(DISPLAY=$display xwininfo -root -children | awk '/ "Qelvaro".* 596x529\+/ { print $1 }')
  about_id=$(DISPLAY=$display xwininfo -root -children | awk '/ "关于本软件".* 344x152\+/ { print $1 }')
  [[ -n $about_id ]] || { echo "no About window"; return 1; }
  DISPLAY=$display xwininfo -id "$about_id" | grep -q "Map State: IsViewable" ||
    { echo "About window not shown"; return 1; }
  owner=$(DISPLAY=$display xprop -id "$about_id" WM_TRANSIENT_FOR | awk '/# 0x/ { print $NF }')
  [[ -n $owner && $((owner)) -eq $((main_id)) ]] ||
    { echo "About window owned by '${owner:-no window}', not $main_id"; return 1; }
}
if [[ $failed -eq 0 ]]; then
  DISPLAY=$display xdotool mousemove $((122 + 456 + 68)) $((28 + 8 + 12)) click 1
  failed=1
  for _ in $(seq 100); do
    if outcome=$(check_about_owner); then
      failed=0
      break
    fi
    sleep 0.1
  done
  [[ $failed -eq 0 ]] || { echo "$outcome"; cat "$workdir/program.log"; }
fi

kill -0 "$program_pid" 2>/dev/null || { echo "the program ended early"; failed=1; }
[[ $failed -eq 0 ]] && echo "Qelvaro mapped at (122, 28), 596 x 529; its About window is owned by it"
exit $failed
