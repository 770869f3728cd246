#!/usr/bin/env bash
# Start-up of Qelvaro beside a bare Qt window (and any installed peer calculator), interleaved
# rounds under one private Xvfb: median milliseconds to the mapped window and to its first paint,
# resident memory once shown, and the ratios to the bare window.
#
# usage: bench/startup/run.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(readlink -f "${1:-$top/build/default}")
rounds=${2:-15}
probe=$build/bench/startup/qelvaro_startup_probe
bare=$build/bench/startup/qelvaro_bare_window
program=$build/ui/qelvaro

for needed in "$probe" "$bare" "$program"; do
  [[ -x $needed ]] || { echo "missing $needed: build the default preset first" >&2; exit 1; }
done

display_number=$((90 + RANDOM % 100))
while [[ -e /tmp/.X${display_number}-lock ]]; do display_number=$((display_number + 1)); done
Xvfb ":$display_number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true; rm -rf "${XDG_RUNTIME_DIR:?}"' EXIT
export DISPLAY=":$display_number"
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

# name -> command (run from data/, where Qelvaro finds its diagrams)
declare -A commands=([qelvaro]="$program" [bare]="$bare")
names=(bare qelvaro)
for peer in speedcrunch galculator; do
  if command -v "$peer" >/dev/null 2>&1; then
    commands[$peer]=$(command -v "$peer")
    names+=("$peer")
  fi
done

declare -A results
cd "$top/data"
for round in $(seq 0 "$rounds"); do
  for name in "${names[@]}"; do
    line=$("$probe" 300 10000 ${commands[$name]}) || { echo "$name failed" >&2; exit 1; }
    # round 0 is the warm-up (page cache, font cache)
    ((round == 0)) || results[$name]+="$line"$'\n'
  done
done

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
column_median() { printf '%s' "${results[$1]}" | awk -v c="$2" '{print $c}' | median; }

printf '%-12s %10s %10s %10s %9s %9s %9s\n' program map_ms paint_ms rss_MiB map_x paint_x rss_x
base_map=$(column_median bare 1)
base_paint=$(column_median bare 2)
base_rss=$(column_median bare 3)
for name in "${names[@]}"; do
  m=$(column_median "$name" 1)
  p=$(column_median "$name" 2)
  r=$(column_median "$name" 3)
  awk -v n="$name" -v m="$m" -v p="$p" -v r="$r" -v bm="$base_map" -v bp="$base_paint" \
    -v br="$base_rss" 'BEGIN {printf "%-12s %10.1f %10.1f %10.1f %9.2f %9.2f %9.2f\n",
      n, m, p, r / 1024, m / bm, p / bp, r / br}'
done
echo "($rounds rounds after one warm-up, medians)"
