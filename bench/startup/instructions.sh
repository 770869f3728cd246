#!/usr/bin/env bash
# Instructions from process start to the first paint of the main window, counted by valgrind
# (callgrind) under a private Xvfb: deterministic for the same binary, fonts and environment.
#
# usage: bench/startup/instructions.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(readlink -f "${1:-$top/build/default}")

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$work/display")
export XDG_RUNTIME_DIR=$work
unset QT_QPA_PLATFORM

# The program's own process only: the first process id valgrind reports. A child that a
# platform plugin may fork is not part of the start-up we measure.
count() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 |
    awk '/^==[0-9]+==/ && !first { first = $1 }
         /Collected :/ && $1 == first { print $NF }'
}
# One run each to warm the font cache, which the first run of a fresh machine builds.
"$build/bench/startup/qelvaro_bare_window" --quit-after-first-paint >/dev/null 2>&1
cd "$top/data"
"$build/bench/startup/qelvaro_first_paint" >/dev/null 2>&1

bare=$(count "$build/bench/startup/qelvaro_bare_window" --quit-after-first-paint)
qelvaro=$(count "$build/bench/startup/qelvaro_first_paint")
awk -v b="$bare" -v q="$qelvaro" 'BEGIN {
  printf "%-10s %14s %8s\n", "program", "instructions", "ratio"
  printf "%-10s %12.1f M %8.2f\n", "bare", b / 1e6, 1
  printf "%-10s %12.1f M %8.2f\n", "qelvaro", q / 1e6, q / b
}'
