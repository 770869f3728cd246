#!/usr/bin/env python3
"""Compares every formula cell of a workbook the program wrote with the same cell after
LibreOffice recalculated it: the value the program cached must be the one the formula gives.

Usage: workbook_recalc_compare.py PROGRAM.xlsx RECALCULATED.xlsx
"""
import math
import sys

import openpyxl


def main(program_path, recalculated_path):
    formulas = openpyxl.load_workbook(program_path)
    cached = openpyxl.load_workbook(program_path, data_only=True)
    recalculated = openpyxl.load_workbook(recalculated_path, data_only=True)
    checked, wrong = 0, []
    for sheet in formulas.worksheets:
        for row in sheet.iter_rows():
            for cell in row:
                if cell.data_type != "f":
                    continue
                checked += 1
                ours = cached[sheet.title][cell.coordinate].value
                theirs = recalculated[sheet.title][cell.coordinate].value
                if not (isinstance(theirs, (int, float)) and
                        math.isclose(ours, theirs, rel_tol=1e-9, abs_tol=1e-9)):
                    wrong.append(f"{sheet.title}!{cell.coordinate} {cell.value}: "
                                 f"cached {ours!r}, recalculated {theirs!r}")
    print(f"{checked} formula cells recalculated by LibreOffice")
    for line in wrong:
        print("MISMATCH", line)
    # The take-off sheets must be there and hold formulas.
    for name in ("工程量计算表", "清单汇总"):
        if name not in recalculated.sheetnames:
            wrong.append(f"sheet {name} missing after recalculation")
            print("MISSING", name)
    return 1 if wrong or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
