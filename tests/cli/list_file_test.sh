#!/usr/bin/env bash
# qelvaro-calc with list files and totals, as a user runs it: --list-file's statuses, -o and
# --totals-file replacing their files only after a run that ended with 0 or 1, a damaged list
# leaving both old files byte for byte, and the totals block of a take-off CSV on standard error.
#
# usage: list_file_test.sh QELVARO_CALC
set -uo pipefail
calc=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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
listing() { (cd "$1" && LC_ALL=C ls -A); }
content() { cat "$1" && printf x; }

# Two tubes in mm (钢材), four pile caps in mm (素混凝土), a sphere tank in m (钢材); worked by
# hand in list_file_command_test.cpp.
rows=$'row\tGZ-1\t园柱和空心园柱\tmm\t2\t1\t3\t4\t钢材\t7850\t\t500\t400\t100\t3000\n'
rows+=$'row\tCT-1\t长方体\tmm\t4\t1\t0\t\t素混凝土\t2400\t承台\t1200\t1200\t800\n'
rows+=$'row\tT1\t球\tm\t1\t1\t0\t1\t钢材\t7850\t\t1.5\n'
head=$'qelvaro-list\t1\nmaterial\t钢材\t7850\nmaterial\t素混凝土\t2400\n'
printf '%s%s' "$head" "$rows" >good.qlist
printf '%s%srow\tKZ-9\t长方体\tmm\t1\t1\t0\t\t无\t\t\t300\tx\t3000\n' "$head" "$rows" >failing.qlist
printf '%s%srow\tX\t球\tm\t2.5\t1\t0\t\t无\t\t\t1\n' "$head" "$rows" >damaged.qlist
# The totals are the sums of the rows as printed with three decimals (钢材 1.696 + 14.137).
totals=$'合计\n钢材：体积合计 15.833 m³，质量合计 124.294 t\n素混凝土：体积合计 4.608 m³，质量合计 11.059 t\n总计：体积合计 20.441 m³，质量合计 135.353 t，面积合计 63.334 m²\n共 3 行，计入合计 3 行（其中可疑的 0 行）'

old=$'old results\r\n'
oldTotals=$'old totals\n'
fresh() { rm -rf out && mkdir out && printf '%s' "$old" >out/results && printf '%s' "$oldTotals" >out/totals; }

# A damaged list, a missing one and a foreign one: status 2, both old files kept, nothing else.
for case in damaged.qlist missing.qlist foreign; do
  [[ $case == foreign ]] && printf 'solid,s1\n球,2\n' >foreign
  for format in "" --csv --json; do
    fresh
    # shellcheck disable=SC2086 # no format is no argument
    "$calc" --list-file "$case" $format -o out/results --totals-file out/totals 2>err.txt
    check "$case $format: status 2" 2 $?
    check "$case $format: the old output is kept" "${old}x" "$(content out/results)"
    check "$case $format: the old totals are kept" "${oldTotals}x" "$(content out/totals)"
    check "$case $format: nothing else in the folder" $'results\ntotals' "$(listing out)"
  done
done
check "a damaged list names the file, line and field" \
  "qelvaro-calc: damaged.qlist: 第 7 行：第 4 个字段（数量）“2.5”不是 1 到 1000000000 之间的整数" \
  "$("$calc" --list-file damaged.qlist 2>&1 >/dev/null)"

# A good list replaces both; its text ends with the totals worked by hand.
fresh
"$calc" --list-file good.qlist -o out/results --totals-file out/totals
check "good list: status 0" 0 $?
check "good list: the text ends with the totals" "$totals" "$(tail -n 5 out/results)"
check "good list: the totals file" "$totals" "$(cat out/totals)"
check "good list: nothing else in the folder" $'results\ntotals' "$(listing out)"
check "standard input reads the same" "$(cat out/results)" "$("$calc" --list-file - <good.qlist)"

# A row that does not compute: status 1, the files are replaced.
fresh
"$calc" --list-file failing.qlist --csv -o out/results --totals-file out/totals
check "failing row: status 1" 1 $?
check "failing row: the output is replaced" "$("$calc" --list-file failing.qlist --csv)" \
  "$(cat out/results)"
check "failing row: the totals count it out" \
  "共 4 行，计入合计 3 行（其中可疑的 0 行），1 行不能计算，不计入" "$(tail -n 1 out/totals)"

# The list file is never the output or the totals file, and those two are not one file.
cp good.qlist out/list.qlist
"$calc" --list-file out/list.qlist -o out/list.qlist 2>/dev/null
check "-o naming the list: status 2" 2 $?
"$calc" --list-file out/list.qlist --totals-file out/list.qlist 2>/dev/null
check "--totals-file naming the list: status 2" 2 $?
check "the list is kept" "$(cat good.qlist)" "$(cat out/list.qlist)"
"$calc" --list-file good.qlist -o out/same --totals-file out/same 2>/dev/null
check "output and totals in one file: status 2" 2 $?
check "the output and totals file was not made" "" "$(listing out | grep same)"

# A take-off CSV: the totals on standard error, the rows on standard output.
printf '构件,solid,s1,s2,s3,s4,单位,数量,材料,密度\nGZ-1,园柱和空心园柱,500,400,100,3000,mm,2,钢材,\nCT-1,长方体,1200,1200,800,,mm,4,素混凝土,2400\nT1,球,1.5,,,,m,1,钢材,\n' >takeoff.csv
"$calc" --csv takeoff.csv --totals 2>err.txt >out.csv
check "take-off CSV: status 0" 0 $?
check "take-off CSV: the totals on standard error" \
  "${totals/63.334/90.214}" "$(cat err.txt)"
check "take-off CSV: five columns added, then the dimension checks" \
  ",单件体积 (m³),体积小计 (m³),单件面积 (m²),面积小计 (m²),质量 (t),尺寸校核" \
  "$(head -n 1 out.csv | tr -d '\r' | grep -o ',单件体积.*')"

# A run stopped while it waits for the rest of a take-off: both temporary files go, both old
# files stay.
fresh
mkfifo pipe
exec 3<>pipe
printf '构件,solid,s1,单位,数量,材料\nT1,球,1.5,m,1,钢材\n' >&3
"$calc" --csv - -o out/results --totals-file out/totals <pipe 2>/dev/null &
run=$!
for _ in $(seq 50); do
  [[ $(listing out | wc -l) == 4 ]] && break
  sleep 0.1
done
check "SIGTERM: both temporary files exist while the run waits" 4 "$(listing out | wc -l)"
kill -s TERM "$run"
wait "$run" 2>/dev/null
exec 3>&-
check "SIGTERM: the old output is kept" "${old}x" "$(content out/results)"
check "SIGTERM: the old totals are kept" "${oldTotals}x" "$(content out/totals)"
check "SIGTERM: both temporary files are removed" $'results\ntotals' "$(listing out)"

# A list saved with its closing record, cut short of its end: each cut is refused with status 2
# and nothing on standard output. The reader itself is tried at every byte in the list file's
# own tests; here the program is started at the cuts where a cut file could still look whole
# (each line without its break, each run of whole lines without the closing record) and at
# every 13th byte.
# Version 3 rows carry 计量单位, 扣减, 分部 and 项目编码 before the dimensions.
printf 'qelvaro-list\t3\n%s' "${head#*$'\n'}" >saved.qlist
printf 'row\tGZ-1\t园柱和空心园柱\tmm\t2\t1\t3\t4\t钢材\t7850\t\tm³\t\t\t\t500\t400\t100\t3000\n' >>saved.qlist
printf 'row\tCT-1\t长方体\tmm\t4\t1\t0\t\t素混凝土\t2400\t承台\tm³\t\t\t\t1200\t1200\t800\n' >>saved.qlist
printf 'row\tT1\t球\tm\t1\t1\t0\t1\t钢材\t7850\t\tm³\t\t\t\t1.5\nend\t5\n' >>saved.qlist
"$calc" --list-file saved.qlist >/dev/null
check "saved list: status 0" 0 $?
size=$(stat -c %s saved.qlist)
accepted=0
cuts=$(LC_ALL=C od -An -v -tu1 -w1 saved.qlist | awk -v size="$size" '
  $1 == 10 { print NR - 1; print NR }
  END { for (c = 0; c < size; c += 13) print c }' | awk -v size="$size" '$1 < size' | sort -n -u)
check "the cuts tried include the empty file and the last byte's" "0 $((size - 1))" \
  "$(head -n1 <<<"$cuts") $(tail -n1 <<<"$cuts")"
for cut in $cuts; do
  head -c "$cut" saved.qlist >cut.qlist
  output=$("$calc" --list-file cut.qlist 2>/dev/null)
  status=$?
  [[ $status == 2 && -z $output ]] || accepted=$((accepted + 1))
done
check "every cut of a saved list is refused ($(wc -w <<<"$cuts") cuts)" 0 "$accepted"
head -c $((size - 1)) saved.qlist >cut.qlist
check "a cut list says it is incomplete" "qelvaro-calc: cut.qlist: 文件不完整（可能被截断）" \
  "$("$calc" --list-file cut.qlist 2>&1 >/dev/null)"

# The system's reasons in Chinese.
ln -s loop loop
mkdir folder.qlist
check "a symbolic link to itself" "qelvaro-calc: 无法读取文件 loop：符号链接的层数太多（可能链接到自身）" \
  "$("$calc" --list-file loop 2>&1 >/dev/null)"
check "a folder" "qelvaro-calc: 无法读取文件 folder.qlist：这个名称是一个文件夹" \
  "$("$calc" --list-file folder.qlist 2>&1 >/dev/null)"

echo "$failures failed"
((failures == 0))
