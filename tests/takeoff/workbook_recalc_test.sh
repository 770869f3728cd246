#!/usr/bin/env bash
# Lets LibreOffice Calc recalculate the take-off workbook and compares every recalculated cell
# with the value the program cached there: the live formulas (expressions, ROUND, SUBTOTAL,
# SUMIF, SUMPRODUCT) must give what the list shows.
#
#   workbook_recalc_test.sh PATH/TO/qelvaro_export_list PATH/TO/workbook_recalc_compare.py
#
# LibreOffice is large (about 80 MB to download, 260 MB installed), so only this test needs it:
# when it is missing and the test may install packages (root, apt-get), it installs Debian's
# headless libreoffice-calc-nogui; otherwise the test is skipped (status 77).
set -euo pipefail

helper=$1 compare=$2

if ! command -v soffice >/dev/null; then
  if [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null; then
    echo "installing libreoffice-calc-nogui for this test"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      libreoffice-calc-nogui >/dev/null || { echo "could not install LibreOffice"; exit 77; }
  else
    echo "LibreOffice is not installed and cannot be installed here: skipped"
    exit 77
  fi
fi

folder=$(mktemp -d "${TMPDIR:-/tmp}/qelvaro-recalc.XXXXXX")
trap 'rm -rf "$folder"' EXIT
cd "$folder"

# The take-off of the read-back test, with a deduction by mark, an expression in mm, roots,
# powers and π, and a bill item in t whose m³ row must stay out of it.
printf '%s\n' \
  $'qelvaro-list\t2' \
  $'project\t综合楼' \
  $'bill-rounding\t1' \
  $'material\t钢筋混凝土\t2500' \
  $'section\t基础' \
  $'section\t一层' \
  $'bill\t010501002001\t带形基础\tC30\tm³' \
  $'bill\t010505001001\t有梁板\tC30\\n板厚 120\tm³' \
  $'bill\t010515001001\t现浇构件钢筋\tHRB400\tt' \
  $'row\tCT-1\t棱台\tmm\t4\t1\t0\t\t钢筋混凝土\t2500\t\tm³\t\t基础\t\t4000000\t1000000\t800\t1415097\t4' \
  $'expr\tJL-1\t(12+8)*2*1.2*0.5\tm³\t\t1\t1\t钢筋混凝土\t2500\t\t基础\t010501002001\t' \
  $'expr\t洞口\t1500*400*500\tm³\tmm\t1\t1\t钢筋混凝土\t2500\t1\t基础\t010501002001\t' \
  $'expr\t预留\t-√(0.04)×0.5×0.5\tm³\t\t2\t1\t钢筋混凝土\t2500\t\t基础\t010501002001\t' \
  $'row\tKZ-1\t园柱和空心园柱\tmm\t12\t1.02\t3\t\t钢筋混凝土\t2500\t\tm³\t\t一层\t\t300\t200\t100\t3000' \
  $'expr\tB-1\t6.6×4.2×0.12\tm³\t\t1\t1\t钢筋混凝土\t2500\t\t一层\t010505001001\t' \
  $'expr\t模板\t2*(6.6+4.2)*0.12+π×0.3²\tm²\t\t1\t1\t无\t\t\t一层\t\t' \
  $'expr\tGJ\t2^3^0.5*1.25\tt\t\t1\t1\t无\t\t\t一层\t010515001001\t' \
  $'expr\t误\t1.25\tm³\t\t1\t1\t无\t\t\t一层\t010515001001\t' \
  >take-off.qlist
"$helper" xlsx take-off.qlist program.xlsx

# A profile of its own that recalculates every formula of an Excel file on loading.
mkdir -p profile/user
cat >profile/user/registrymodifications.xcu <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="ODFRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
EOF
mkdir recalculated
soffice -env:UserInstallation="file://$folder/profile" --headless --norestore \
  --convert-to xlsx --outdir recalculated program.xlsx >soffice.log 2>&1 || {
  cat soffice.log
  exit 1
}
/usr/bin/python3 "$compare" program.xlsx recalculated/program.xlsx
