#!/usr/bin/env bash
# Exports onto a full disk and onto a read-only disk (small tmpfs mounts) must fail with a
# Chinese reason, leave the existing file of that name byte for byte as it was, and leave no
# temporary file behind; an export killed halfway leaves the existing file as it was too.
# Needs the right to mount for the disks; exits 77 (skipped) without it, after the kill check.
# Usage: export_failure_test.sh PATH/TO/qelvaro_export_list
set -uo pipefail
helper=$1
work=$(mktemp -d)
disk="$work/disk"
mkdir "$disk"
cleanup() {
  umount "$disk" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Killed halfway through a long workbook: the old file stays, only the temporary file is left.
awk 'BEGIN { printf "qelvaro-list\t1\n"
             for (i = 1; i <= 100000; i++)
               printf "row\tKZ-%d\t球\tm\t1\t1\t0\t1\t水\t1000\t\t1.5\n", i }' >"$work/long.qlist"
echo "the old workbook" >"$work/killed.xlsx"
"$helper" xlsx "$work/long.qlist" "$work/killed.xlsx" &
writer=$!
sleep 1
if kill -9 "$writer" 2>/dev/null; then
  wait "$writer" 2>/dev/null
  [[ $(cat "$work/killed.xlsx") == "the old workbook" ]] || fail "killed: the existing file changed"
  left=$(cd "$work" && ls -A | grep -v -x -e killed.xlsx -e long.qlist -e disk |
         grep -v -e '^killed\.xlsx\.~[a-z0-9]*\.tmp$')
  [[ -z $left ]] || fail "killed: left behind: $left"
else
  echo "the export ended within a second; the kill was not tried"
fi

if ! mount -t tmpfs -o size=256k tmpfs "$disk" 2>/dev/null; then
  echo "cannot mount a tmpfs here; the full and read-only disks are skipped"
  ((failures)) && exit 1
  exit 77
fi
umount "$disk"

{
  printf 'qelvaro-list\t1\nproject\t综合楼\n'
  for i in $(seq 1 200); do
    printf 'row\tKZ-%d\t园柱和空心园柱\tmm\t12\t1.02\t3\t5\t钢筋混凝土\t2500\t第 %d 根柱\t600\t450\t150\t2400\n' "$i" "$i"
  done
} >"$work/list.qlist"

# Runs one export into a fresh disk set up by "$setup", expecting failure with "$reason".
check() {
  local kind=$1 setup=$2 reason=$3
  mount -t tmpfs -o size=256k tmpfs "$disk" || exit 1
  local target="$disk/清单.$kind"
  printf 'the old %s export, which must survive\n' "$kind" >"$target"
  cp "$target" "$work/before"
  $setup
  local message status
  message=$("$helper" "$kind" "$work/list.qlist" "$target" 2>&1)
  status=$?
  [[ $status -eq 1 ]] || fail "$kind/$setup: exit status $status, not 1 ($message)"
  [[ $message == *"无法写入“清单.$kind”"*"$reason"* ]] ||
    fail "$kind/$setup: message '$message' does not say '$reason'"
  cmp -s "$target" "$work/before" || fail "$kind/$setup: the existing file changed"
  local left
  left=$(cd "$disk" && ls -A | grep -v -x -e "清单.$kind" -e filler)
  [[ -z $left ]] || fail "$kind/$setup: left behind: $left"
  umount "$disk"
}

fill_disk() {
  dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null
  sync
}
read_only() {
  mount -o remount,ro "$disk"
}

for kind in csv xlsx qlist; do
  check "$kind" fill_disk "磁盘空间不足"
  check "$kind" read_only "只读"
done

# The same exports succeed on a disk with room, replacing the old file.
mount -t tmpfs -o size=1m tmpfs "$disk" || exit 1
for kind in csv xlsx qlist; do
  echo old >"$disk/清单.$kind"
  "$helper" "$kind" "$work/list.qlist" "$disk/清单.$kind" || fail "$kind: export with room failed"
done
[[ $(tail -n 1 "$disk/清单.qlist") == end$'\t'* ]] || fail "qlist: no closing record"
[[ $(head -c 3 "$disk/清单.csv" | od -An -tx1 | tr -d ' ') == efbbbf ]] || fail "csv: no byte-order mark"
[[ $(head -c 2 "$disk/清单.xlsx") == PK ]] || fail "xlsx: not a zip file"
left=$(cd "$disk" && ls -A | grep -v -x -e 清单.csv -e 清单.xlsx -e 清单.qlist)
[[ -z $left ]] || fail "left behind: $left"

if ((failures)); then
  exit 1
fi
echo "all export failure checks passed"
