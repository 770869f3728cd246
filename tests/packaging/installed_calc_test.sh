#!/usr/bin/env bash
# Unpacks the Debian package and checks its qelvaro-calc: the program runs from the package's
# /usr/bin, its manual page is there and renders without warnings, and the bash completion
# offers the solids' names and aliases.
#
# usage: installed_calc_test.sh PACKAGE.deb RELEASE_DATE
set -euo pipefail
package=$(readlink -f "$1")
QELVARO_RELEASE_DATE=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$package" "$work/root"
root=$work/root
failures=0
check() {  # check NAME EXPECTED ACTUAL
  if [[ $2 == "$3" ]]; then
    echo "ok: $1"
  else
    printf 'FAILED: %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}

expected=$'   圆柱的体积V=1570.796\n   圆柱的表面积S=942.478\n   圆柱的侧表面积S1=314.159\n   空心直圆柱的体积V=565.487\n   空心直圆柱表面积S=980.177\n   空心直圆柱侧表面积S1=376.991'
check "the installed program computes" "$expected" "$("$root/usr/bin/qelvaro-calc" 园柱和空心园柱 10 2 3 5)"

page=$root/usr/share/man/man1/qelvaro-calc.1.gz
check "manual page installed" yes "$([[ -f $page ]] && echo yes || echo no)"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null || true)
check "manual page renders without warnings" "" "$warnings"

completion=$root/usr/share/bash-completion/completions/qelvaro-calc
# shellcheck source=/dev/null
source "$completion"
complete_words() {  # the candidates offered after the given words, sorted, one per line
  COMP_WORDS=(qelvaro-calc "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  PATH="$root/usr/bin:$PATH" _qelvaro_calc qelvaro-calc "${COMP_WORDS[COMP_CWORD]}" \
    "${COMP_WORDS[COMP_CWORD - 1]}"
  ((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
  return 0
}
check "names with 园" $'园台\n园柱和空心园柱' "$(complete_words 园)"
check "aliases with tr" $'trapezoidal-body\ntriangular-prism\ntruncated-cylinder' \
  "$(complete_words tr)"
check "after an option" $'sphere\nspherical-cap\nspherical-sector\nspherical-zone' \
  "$(complete_words --json sp)"
check "nothing after the solid" "" "$(complete_words cuboid 2)"
check "options" "--decimal-separator" "$(complete_words --dec)"
check "options after --csv FILE" $'--encoding' "$(complete_words --csv list.csv --enc)"
check "options after --csv" $'--separator' "$(complete_words --csv --sep)"
check "options after --csv FILE -o FILE" $'--json' "$(complete_words --csv list.csv -o out.csv --js)"
check "no solid after --csv FILE" "" "$(complete_words --csv list.csv sp)"
check "encodings" $'gbk' "$(complete_words --csv --encoding g)"
check "output to standard output" "-" "$(complete_words --csv a.csv -o -)"
check "list file options" $'--list-file' "$(complete_words --list-f)"
check "totals options" $'--totals\n--totals-file' "$(complete_words --csv --tot)"
check "no solid after --list-file FILE" "" "$(complete_words --list-file a.qlist sp)"
check "options after --list-file FILE" $'--csv' "$(complete_words --list-file a.qlist --cs)"
check "list file from standard input" "-" "$(complete_words --list-file -)"

date=$(zcat "$page" | sed -n 's/^\.TH [^ ]* 1 "\([^"]*\)".*/\1/p')
check "the manual page is dated with the release" "$QELVARO_RELEASE_DATE" "$date"

((failures == 0))
