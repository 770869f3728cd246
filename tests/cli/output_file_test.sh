#!/usr/bin/env bash
# qelvaro-calc -o never loses the previous output: a run that ends with status 2 (a list that
# cannot be read, output naming the list, a full disk, a killed run) leaves the old file byte for
# byte and no temporary file beside it; a run that ends with 0 or 1 replaces it, keeping its
# permissions. Also "-o -" (standard output) and the system's reason in file messages.
#
# usage: output_file_test.sh QELVARO_CALC
set -uo pipefail
calc=$(readlink -f "$1")
work=$(mktemp -d)
mounted=
cleanup() {
  [[ -n $mounted ]] && umount "$mounted" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work" || exit 1
failures=0
check() {  # check NAME EXPECTED ACTUAL
  if [[ $2 == "$3" ]]; then
    echo "ok: $1"
  else
    printf 'FAILED: %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}
# The files of a folder, hidden ones too, one per line.
listing() { (cd "$1" && LC_ALL=C ls -A); }
# A file's bytes, trailing line ends included.
content() { cat "$1" && printf x; }

old=$'id,old\r\n1,kept\r\n'
printf 'solid,s1\n球,2\n' >good.csv
printf '\xEF\xBB\xBF' >bom-only.csv
printf 'solid,s1\n球,"2\n' >unclosed.csv
printf 'solid,s1\n球,\xFF\n' >not-text.csv
printf 'solid,s1\n球,x\n' >failing.csv

# Every way a run ends with status 2 before or while reading the list.
for case in "missing.csv" "bom-only.csv" "unclosed.csv" "not-text.csv" \
  "not-text.csv --encoding utf-8" "good.csv --separator |"; do
  rm -rf out && mkdir out && printf '%s' "$old" >out/results.csv
  # shellcheck disable=SC2086 # the case's words are separate arguments
  "$calc" --csv $case -o out/results.csv 2>/dev/null
  check "$case: status 2" 2 $?
  check "$case: the old results are kept" "${old}x" "$(content out/results.csv)"
  check "$case: nothing else in the folder" results.csv "$(listing out)"
done

message=$("$calc" --csv missing.csv -o out/results.csv 2>&1)
check "a missing list is named with the system's reason" \
  "qelvaro-calc: 无法读取文件 missing.csv：文件或文件夹不存在" "$message"

# The output file given as standard input would be emptied before it is read.
rm -rf out && mkdir out && printf 'solid,s1\r\n球,2\r\n' >out/list.csv
cp out/list.csv before.csv
"$calc" --csv - -o out/list.csv <out/list.csv 2>/dev/null
check "--csv - -o X < X: status 2" 2 $?
check "--csv - -o X < X: X is kept" "$(cat before.csv)" "$(cat out/list.csv)"
check "--csv - -o X < X: nothing else in the folder" list.csv "$(listing out)"

# Runs that end with 0 or 1 replace the file and keep its permissions.
rm -rf out && mkdir out && printf '%s' "$old" >out/results.csv && chmod 640 out/results.csv
"$calc" --csv good.csv -o out/results.csv
check "status 0" 0 $?
check "status 0 replaces the file" "$("$calc" --csv good.csv)" "$(cat out/results.csv)"
check "the permissions stay" 640 "$(stat -c %a out/results.csv)"
"$calc" --csv failing.csv -o out/results.csv
check "status 1" 1 $?
check "status 1 replaces the file" "$("$calc" --csv failing.csv)" "$(cat out/results.csv)"
check "nothing else in the folder" results.csv "$(listing out)"
rm out/results.csv
(umask 027 && "$calc" --csv good.csv -o out/new.csv)
check "a new file gets the permissions the umask allows" 640 "$(stat -c %a out/new.csv)"

# A link is followed: the file it leads to is replaced, the link stays.
printf '%s' "$old" >out/target.csv && ln -s target.csv out/link.csv
"$calc" --csv good.csv -o out/link.csv
check "a link stays a link" target.csv "$(readlink out/link.csv)"
check "the file it leads to is written" "$("$calc" --csv good.csv)" "$(cat out/target.csv)"

# "-o -" is standard output.
rm -rf out && mkdir out && cd out || exit 1
check "-o - writes to standard output" "$("$calc" --csv ../good.csv)" \
  "$("$calc" --csv ../good.csv -o -)"
check "-o - makes no file" "" "$(listing .)"
cd .. || exit 1

# Standard output on a full device.
message=$("$calc" --csv good.csv 2>&1 >/dev/full)
check "/dev/full: status 2" 2 $?
check "/dev/full: the reason" "qelvaro-calc: 无法写入标准输出：磁盘空间不足" "$message"

# A run that is stopped leaves the old file; one ended by SIGTERM or SIGHUP also removes its
# temporary file. Standard input is a pipe this shell keeps open, so the run waits in the middle
# of the list.
rm -rf out && mkdir out && printf '%s' "$old" >out/results.csv
mkfifo pipe
for signal in TERM HUP; do
  exec 3<>pipe
  printf 'solid,s1\n球,2\n' >&3
  "$calc" --csv - -o out/results.csv <pipe 2>/dev/null &
  run=$!
  for _ in $(seq 50); do
    [[ $(listing out) != results.csv ]] && break
    sleep 0.1
  done
  check "SIG$signal: the temporary file exists while the run waits" 2 "$(listing out | wc -l)"
  kill -s "$signal" "$run"
  wait "$run" 2>/dev/null
  exec 3>&-
  check "SIG$signal: the old results are kept" "${old}x" "$(content out/results.csv)"
  check "SIG$signal: the temporary file is removed" results.csv "$(listing out)"
done

# A full disk: a small tmpfs, when this user may mount one.
mkdir small
if mount -t tmpfs -o size=64k tmpfs small 2>/dev/null; then
  mounted=$work/small
  { echo solid,s1; for i in $(seq 3000); do echo "球,$i"; done; } >long.csv
  printf '%s' "$old" >small/results.csv
  message=$("$calc" --csv long.csv -o small/results.csv 2>&1)
  check "full disk: status 2" 2 $?
  check "full disk: the reason" "qelvaro-calc: 无法写入文件 small/results.csv：磁盘空间不足" \
    "$message"
  check "full disk: the old results are kept" "${old}x" "$(content small/results.csv)"
  check "full disk: nothing else on the disk" results.csv "$(listing small)"
else
  echo "skipped: full disk (cannot mount a tmpfs here)"
fi

((failures == 0))
