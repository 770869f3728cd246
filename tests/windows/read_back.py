#!/usr/bin/env python3
"""Reads back, on Linux, what the Windows program made under wine from a two-row list typed into
its windows: the list file it saved, the workbook and the calculation book it exported from that
file reopened. The same readers as the Linux tests: openpyxl for the workbook, pdftotext and
pdfinfo for the book.

The rows, worked by hand (dimensions in mm, so a×b×h/10⁹ m³):
  KZ-1  长方体 1200×3400×5600, 3 of them, 水 1000 kg/m³:    22.848 m³ each, 68.544 m³, 68.544 t
  KZ-2  长方体 1000×2000×3000, 2 of them, 砖砌体 1800 kg/m³: 6 m³ each,      12 m³,     21.6 t
  总计  80.544 m³, 90.144 t
A new list shows m³ with two decimals and t with three, its totals the sums of the rows as shown:
68.54 + 12.00 = 80.54 m³ and 68.544 + 21.600 = 90.144 t. Its book is compact: the summary on page
1, the 工程量计算表 on page 2 (the rows' formulas in metres, both rows without a section), no
sheet per row.

Usage: read_back.py LIST.qlist WORKBOOK.xlsx BOOK.pdf
"""
import subprocess
import sys

import openpyxl

ROWS = [
    # element, count, dimensions, material, density, unit volume, volume subtotal, mass
    ("KZ-1", 3, ("1200", "3400", "5600"), "水", 1000, 22.848, 68.544, 68.544),
    ("KZ-2", 2, ("1000", "2000", "3000"), "砖砌体", 1800, 6.0, 12.0, 21.6),
]
TOTAL_VOLUME, TOTAL_MASS = 80.544, 90.144

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def close(a, b):
    return isinstance(a, (int, float)) and abs(a - b) <= 1e-9 * max(1.0, abs(b))


def read_list(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    check(lines[0] == "qelvaro-list\t3", f"list file: first line {lines[0]!r}")
    rows = [line.split("\t") for line in lines if line.startswith("row\t")]
    check(len(rows) == len(ROWS), f"list file: {len(rows)} rows, not {len(ROWS)}")
    for fields, (element, count, dims, material, density, *_rest) in zip(rows, ROWS):
        check(fields[1:6] == [element, "长方体", "mm", str(count), "1"],
              f"list file: row {fields[1:6]} is not {element} 长方体 mm {count} 1")
        check(fields[8:10] == [material, str(density)],
              f"list file: {element}'s material {fields[8:10]}")
        check(tuple(fields[-3:]) == dims, f"list file: {element}'s dimensions {fields[-3:]}")


def read_workbook(path):
    book = openpyxl.load_workbook(path, data_only=True)
    sheet = book.worksheets[0]
    header = next((r for r in range(1, 20) if sheet.cell(r, 1).value == "序号"), None)
    check(header is not None, "workbook: no table head (序号) in the first 20 rows")
    if header is None:
        return
    titles = {sheet.cell(header, c).value: c for c in range(1, sheet.max_column + 1)}
    for i, (element, count, _dims, material, density, unit_v, sub_v, mass) in enumerate(ROWS):
        r = header + 1 + i

        def value(title):
            return sheet.cell(r, titles[title]).value

        check(value("序号") == i + 1 and value("构件") == element and value("形体") == "长方体",
              f"workbook row {r}: {value('序号')} {value('构件')} {value('形体')}")
        check(value("尺寸") == "a={} b={} h={}".format(*_dims),
              f"workbook row {r}: dimensions {value('尺寸')!r}")
        check(value("数量") == count, f"workbook row {r}: count {value('数量')!r}")
        check(value("材料") == material and value("密度 (kg/m³)") == density,
              f"workbook row {r}: material {value('材料')!r} {value('密度 (kg/m³)')!r}")
        # A new list writes its quantities as bills are written: m³ with two decimals, t with
        # three; the mass comes from the whole volume.
        for title, expected in (("单件体积 (m³)", unit_v), ("体积小计 (m³)", round(sub_v, 2)),
                                ("质量 (t)", round(mass, 3))):
            check(close(value(title), expected),
                  f"workbook row {r}: {title} {value(title)!r}, not {expected}")


def read_book(path):
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
    pages = next((line.split()[-1] for line in info.splitlines() if line.startswith("Pages:")), "")
    # The summary, then the take-off, as a new list's book is compact.
    check(pages == "2", f"book: {pages} pages, not 2")
    text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True,
                          check=True).stdout
    compact = "".join(text.split())
    for needle in (
            # the summary's rows (count, volume per piece, loss factor, volume; material, mass)
            # and the totals of the materials
            "1KZ-1长方体mm322.8481.0068.54", "水68.544", "2KZ-2长方体mm26.0001.0012.00",
            "砖砌体21.600", f"总计2{TOTAL_VOLUME:.2f}{TOTAL_MASS:.3f}", "第1页，共2页",
            # the take-off: each row's formula in metres and its quantity, the subtotal, the total
            "工程量计算表", "分部：（未分部）", "1KZ-11.2×3.4×5.6m³368.54", "2KZ-21×2×3m³212.00",
            f"（未分部）小计m³{TOTAL_VOLUME:.2f}", f"合计m³{TOTAL_VOLUME:.2f}", "第2页，共2页"):
        check(needle in compact, f"book: no {needle!r} in its text")
    for needle in ("清单第1行", "清单汇总"):  # no sheet per row, no bill items
        check(needle not in compact, f"book: {needle!r} in its text")


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    read_list(sys.argv[1])
    read_workbook(sys.argv[2])
    read_book(sys.argv[3])
    for failure in failures:
        print("read_back.py:", failure, file=sys.stderr)
    if not failures:
        print("list file, workbook and book read back: both rows and the totals as worked by hand")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
