#!/usr/bin/env python3
"""Reads back a workbook exported from a list worked by hand, with openpyxl: the header fields,
the table's values and number formats, the formulas and their cached values, the totals, the
summary sheet and the page set-up. Every formula is also evaluated over the cells it names, so a
formula that points at the wrong cell fails even where its cached value is right.

Usage: workbook_test.py PATH/TO/qelvaro_export_list
"""
import math
import os
import re
import subprocess
import sys
import tempfile
import unittest

import openpyxl

HELPER = None
PI = math.pi

LIST_FILE = "\n".join([
    "qelvaro-list\t1",
    "project\t综合楼",
    "author\t张工",
    "note\t二层柱与承台",
    "material\t钢筋混凝土\t2500",
    "material\t钢材\t7850",
    "material\t砖砌体\t1800",
    "material\t水\t1000",
    "material\t无\t",
    # 12 tubes R=600 r=450 h=2400 mm with 2% loss: the hollow volume (line 3) and the outer
    # lateral surface (line 5).
    "row\tKZ-3\t园柱和空心园柱\tmm\t12\t1.02\t3\t5\t钢筋混凝土\t2500\t\t600\t450\t150\t2400",
    # 4 pile caps, bases 2000×2000 and 1000×1000 mm given as areas in mm², h=800 mm, four side
    # faces of 1415097 mm² each (S1, line 2).
    "row\tCT-1\t棱台\tmm\t4\t1\t0\t2\t钢筋混凝土\t2500\t承台\t4000000\t1000000\t800\t1415097\t4",
    # A sphere tank r=1.5 m full of water, its surface as the area.
    "row\tT1\t球\tm\t1\t1\t0\t1\t水\t1000\t水箱\t1.5",
    # A row that does not compute: its failure text instead of numbers. Its element looks like
    # a formula and must stay text.
    "row\t=1+1\t园柱和空心园柱\tmm\t2\t1\t0\t\t钢材\t7850\t尺寸待定\tabc\t0\t0\t3000",
    # Two brick walls 100×200×50 cm, and a material whose name holds SUMIF's wildcard: its total
    # must not take in the 砖砌体 row.
    "row\tQT-1\t长方体\tcm\t2\t1\t0\t\t砖砌体\t1800\t\t100\t200\t50",
    "row\tQT-2\t长方体\tm\t1\t1\t0\t\t砖砌体*\t1800\t\t1\t1\t1",
    "",
])

# Worked by hand, in m³, m² and t.
TUBE_V, TUBE_A = 0.378 * PI, 5.04 * PI                 # π·2400·(600²−450²) mm³; 2π(R+r)h
TUBE_VS, TUBE_AS = 12 * TUBE_V * 1.02, 12 * TUBE_A * 1.02
TUBE_M = TUBE_VS * 2.5
CAP_V, CAP_A = 5.6 / 3, 5.660388                       # 800/3·(4+1+2)·10⁶ mm³; 4·1415097 mm²
CAP_VS, CAP_AS, CAP_M = 4 * CAP_V, 4 * CAP_A, 4 * CAP_V * 2.5
TANK_V, TANK_A = 4.5 * PI, 9 * PI                      # 4/3·π·1.5³; 4π·1.5²
TANK_M = TANK_V                                        # water, 1 t/m³
WALL_VS, WALL_M = 2.0, 3.6                             # 2 × 1 m³, 1.8 t/m³
ODD_VS, ODD_M = 1.0, 1.8

ROWS = {  # sheet row: (count, unit volume, loss, volume subtotal, unit area, area subtotal, density, mass)
    7: (12, TUBE_V, 1.02, TUBE_VS, TUBE_A, TUBE_AS, 2500, TUBE_M),
    8: (4, CAP_V, 1, CAP_VS, CAP_A, CAP_AS, 2500, CAP_M),
    9: (1, TANK_V, 1, TANK_V, TANK_A, TANK_A, 1000, TANK_M),
    11: (2, 1, 1, WALL_VS, None, None, 1800, WALL_M),
    12: (1, 1, 1, ODD_VS, None, None, 1800, ODD_M),
}


def shown(value, decimals=3):
    """A value as the list shows it: rounded to its decimals, halves away from zero."""
    scale = 10 ** decimals
    return math.copysign(math.floor(abs(value) * scale + 0.5), value) / scale


# A version 1 list shows three decimals, and its totals are the sums of the rows as shown.
TOTAL_V = sum(shown(v) for v in (TUBE_VS, CAP_VS, TANK_V, WALL_VS, ODD_VS))
TOTAL_A = sum(shown(a) for a in (TUBE_AS, CAP_AS, TANK_A))
TOTAL_M = sum(shown(m) for m in (TUBE_M, CAP_M, TANK_M, WALL_M, ODD_M))
PER_MATERIAL = {  # volume, mass
    "钢筋混凝土": (shown(TUBE_VS) + shown(CAP_VS), shown(TUBE_M) + shown(CAP_M)),
    "水": (shown(TANK_V), shown(TANK_M)),
    "砖砌体": (shown(WALL_VS), shown(WALL_M)),
    "砖砌体*": (shown(ODD_VS), shown(ODD_M)),
}
TITLES = ["序号", "构件", "形体", "尺寸", "单位", "数量", "单件体积 (m³)", "损耗系数",
          "体积小计 (m³)", "单件面积 (m²)", "面积小计 (m²)", "材料", "密度 (kg/m³)", "质量 (t)", "备注"]


# ---- A small evaluator for the formula shapes the workbook uses ----

REF = r"(?:'(?P<sheet>[^']+)'!)?\$?(?P<col>[A-Z]+)\$?(?P<row>\d+)"
TOKEN = re.compile(r"\s*(?:(?P<range>(?:'[^']+'!)?\$?[A-Z]+\$?\d+:\$?[A-Z]+\$?\d+)|"
                   r"(?P<ref>(?:'[^']+'!)?\$?[A-Z]+\$?\d+)|(?P<num>\d+(?:\.\d+)?)|"
                   r'(?P<str>"(?:[^"]|"")*")|(?P<func>[A-Z]+)\(|(?P<op>[*/+,)-]))')


def wildcard_regex(criterion):
    """Excel's text criterion: * and ? are wildcards, ~ escapes the next character."""
    out, i = "", 0
    while i < len(criterion):
        c = criterion[i]
        if c == "~" and i + 1 < len(criterion):
            out += re.escape(criterion[i + 1])
            i += 2
            continue
        out += ".*" if c == "*" else "." if c == "?" else re.escape(c)
        i += 1
    return re.compile(out + r"\Z", re.IGNORECASE)


class Evaluator:
    def __init__(self, book, values):
        self.book, self.values = book, values

    def cell(self, sheet, text):
        m = re.fullmatch(REF, text)
        name = m.group("sheet") or sheet
        return self.values[name][f"{m.group('col')}{m.group('row')}"].value

    def cells(self, sheet, text):
        first, last = text.split(":")
        prefix = ""
        if first.startswith("'"):
            prefix, first = first.split("!")
            prefix += "!"
        a, b = re.fullmatch(REF, prefix + first), re.fullmatch(REF, prefix + last)
        assert a.group("col") == b.group("col"), text  # only single-column ranges are written
        name = a.group("sheet") or sheet
        return [self.values[name][f"{a.group('col')}{r}"].value
                for r in range(int(a.group("row")), int(b.group("row")) + 1)]

    def evaluate(self, sheet, formula):
        tokens = [m for m in TOKEN.finditer(formula[1:])]
        assert "".join(m.group(0) for m in tokens).replace(" ", "") == formula[1:].replace(" ", ""), formula
        self.tokens, self.pos, self.sheet = tokens, 0, sheet
        value = self.expression()
        assert self.pos == len(tokens), formula
        return value

    def peek(self, kind=None):
        if self.pos >= len(self.tokens):
            return None
        m = self.tokens[self.pos]
        return m if kind is None or m.group(kind) is not None else None

    def take(self):
        self.pos += 1
        return self.tokens[self.pos - 1]

    def expression(self):
        value = self.term()
        while self.peek("op") and self.peek().group("op") in "*/":
            op = self.take().group("op")
            right = self.term()
            value = value * right if op == "*" else value / right
        return value

    def term(self):
        m = self.take()
        if m.group("op") == "-":  # a leading minus: a deduction's subtotal
            return -self.term()
        if m.group("num"):
            return float(m.group("num"))
        if m.group("ref"):
            value = self.cell(self.sheet, m.group("ref"))
            assert isinstance(value, (int, float)), (m.group("ref"), value)
            return value
        if m.group("func"):
            args = [self.argument()]
            while self.take().group("op") == ",":
                args.append(self.argument())
            name = m.group("func")
            numbers = lambda xs: [x for x in xs if isinstance(x, (int, float))]
            if name == "SUM":
                return sum(numbers(args[0]))
            if name == "ROUND":
                return shown(args[0], int(args[1]))
            if name == "SUMIF":
                where, criterion, what = args
                assert criterion.startswith("="), criterion
                pattern = wildcard_regex(criterion[1:])
                return sum(v for k, v in zip(where, what)
                           if isinstance(k, str) and pattern.match(k) and isinstance(v, (int, float)))
            raise AssertionError("unexpected function " + name)
        raise AssertionError("unexpected token " + m.group(0))

    def argument(self):
        if self.peek("range"):
            return self.cells(self.sheet, self.take().group("range"))
        if self.peek("str"):
            return self.take().group("str")[1:-1].replace('""', '"')
        return self.expression()


def display_width(text):
    return sum(1 if ord(c) < 0x80 else 2 for c in text)


class WorkbookReadBack(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        source = os.path.join(cls.folder.name, "清单.qlist")
        with open(source, "w", encoding="utf-8") as f:
            f.write(LIST_FILE)
        cls.path = os.path.join(cls.folder.name, "清单.xlsx")
        subprocess.run([HELPER, "xlsx", source, cls.path], check=True)
        cls.formulas = openpyxl.load_workbook(cls.path)
        cls.values = openpyxl.load_workbook(cls.path, data_only=True)
        cls.sheet = cls.formulas["工程量清单"]
        cls.cached = cls.values["工程量清单"]

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def assertClose(self, actual, expected, where):
        self.assertIsInstance(actual, (int, float), where)
        self.assertTrue(math.isclose(actual, expected, rel_tol=1e-12, abs_tol=1e-12),
                        f"{where}: {actual} != {expected}")

    def test_only_the_workbook_is_left_in_the_folder(self):
        self.assertEqual(sorted(os.listdir(self.folder.name)), ["清单.qlist", "清单.xlsx"])

    def test_sheets_and_header_fields(self):
        self.assertEqual(self.formulas.sheetnames, ["工程量清单", "汇总", "工程量计算表", "清单汇总"])
        s = self.sheet
        self.assertEqual(s["A1"].value, "工程量清单")
        self.assertEqual([(s[f"A{r}"].value, s[f"B{r}"].value) for r in (2, 3, 4)],
                         [("工程名称", "综合楼"), ("计算人", "张工"), ("备注", "二层柱与承台")])
        self.assertEqual([c.value for c in s[6]], TITLES)

    def test_text_cells(self):
        s = self.sheet
        self.assertEqual([s[f"B{r}"].value for r in range(7, 13)],
                         ["KZ-3", "CT-1", "T1", "=1+1", "QT-1", "QT-2"])
        self.assertEqual(s["B10"].data_type, "s")  # text, not a formula
        self.assertEqual([s[f"C{r}"].value for r in range(7, 13)],
                         ["园柱和空心园柱", "棱台", "球", "园柱和空心园柱", "长方体", "长方体"])
        self.assertEqual([s[f"E{r}"].value for r in range(7, 13)], ["mm", "mm", "m", "mm", "cm", "m"])
        self.assertEqual(s["D7"].value, "R=600 r=450 t=150 h=2400")
        self.assertIn("=4000000(mm²)", s["D8"].value)
        self.assertEqual([s[f"L{r}"].value for r in range(7, 13)],
                         ["钢筋混凝土", "钢筋混凝土", "水", "钢材", "砖砌体", "砖砌体*"])
        self.assertEqual([s[f"O{r}"].value for r in range(7, 13)],
                         [None, "承台", "水箱", "尺寸待定", None, None])

    def test_numbers_formats_formulas_and_cached_values(self):
        s, c = self.sheet, self.cached
        for r, (count, unit_v, loss, vs, unit_a, as_, density, mass) in ROWS.items():
            self.assertEqual(s[f"A{r}"].value, r - 6)
            self.assertEqual(s[f"F{r}"].value, count)
            for column in "AF":
                self.assertEqual(s[f"{column}{r}"].number_format, "0", f"{column}{r}")
            for column in "GHIJKMN":
                if s[f"{column}{r}"].value is not None:
                    self.assertEqual(s[f"{column}{r}"].number_format, "0.000", f"{column}{r}")
            self.assertClose(s[f"G{r}"].value, unit_v, f"G{r}")
            self.assertClose(s[f"H{r}"].value, loss, f"H{r}")
            self.assertClose(s[f"M{r}"].value, density, f"M{r}")
            # Subtotals and masses rounded as the list shows them; the mass from the full volume.
            self.assertEqual(s[f"I{r}"].value, f"=ROUND(F{r}*G{r}*H{r},3)")
            self.assertClose(c[f"I{r}"].value, shown(vs), f"I{r}")
            self.assertEqual(s[f"N{r}"].value, f"=ROUND(F{r}*G{r}*H{r}*M{r}/1000,3)")
            self.assertClose(c[f"N{r}"].value, shown(mass), f"N{r}")
            if unit_a is None:
                self.assertIsNone(s[f"J{r}"].value)
                self.assertIsNone(s[f"K{r}"].value)
            else:
                self.assertClose(s[f"J{r}"].value, unit_a, f"J{r}")
                self.assertEqual(s[f"K{r}"].value, f"=ROUND(F{r}*J{r}*H{r},3)")
                self.assertClose(c[f"K{r}"].value, shown(as_), f"K{r}")

    def test_failed_row_shows_its_failure_and_no_numbers(self):
        s = self.sheet
        self.assertIsInstance(s["G10"].value, str)
        self.assertNotEqual(s["G10"].value.strip(), "")
        for column in "IJKN":
            self.assertIsNone(s[f"{column}10"].value, column)
        self.assertEqual(s["F10"].value, 2)
        self.assertEqual(s["M10"].value, 7850)

    def test_totals_row(self):
        s, c = self.sheet, self.cached
        self.assertEqual(s["A13"].value, "合计")
        for column, total in (("I", TOTAL_V), ("K", TOTAL_A), ("N", TOTAL_M)):
            self.assertEqual(s[f"{column}13"].value, f"=SUM({column}7:{column}12)")
            self.assertEqual(s[f"{column}13"].number_format, "0.000")
            self.assertTrue(math.isclose(c[f"{column}13"].value, total, rel_tol=1e-12), column)
            # Whoever adds the column as shown gets the total.
            column_sum = sum(c[f"{column}{r}"].value or 0 for r in range(7, 13)
                             if isinstance(c[f"{column}{r}"].value, (int, float)))
            self.assertAlmostEqual(column_sum, total, places=9, msg=column)
        self.assertIsNone(s["A14"].value)

    def test_summary_per_material_and_grand_totals(self):
        s, c = self.formulas["汇总"], self.values["汇总"]
        self.assertEqual([x.value for x in s[1]], ["材料", "计入合计的行数", "体积合计 (m³)", "质量合计 (t)"])
        found = {}
        for r in range(2, 2 + len(PER_MATERIAL)):
            name = s[f"A{r}"].value
            found[name] = (c[f"C{r}"].value, c[f"D{r}"].value)
            self.assertTrue(s[f"C{r}"].value.startswith("=SUMIF("), s[f"C{r}"].value)
            self.assertEqual(s[f"C{r}"].number_format, "0.000")
        self.assertEqual(set(found), set(PER_MATERIAL))
        for name, (volume, mass) in PER_MATERIAL.items():
            self.assertTrue(math.isclose(found[name][0], volume, rel_tol=1e-12), name)
            self.assertTrue(math.isclose(found[name][1], mass, rel_tol=1e-12), name)
        totals = {s[f"A{r}"].value: (s[f"B{r}"].value, c[f"B{r}"].value) for r in range(2, 20)}
        for label, expected in (("体积合计 (m³)", TOTAL_V), ("面积合计 (m²)", TOTAL_A),
                                ("质量合计 (t)", TOTAL_M)):
            formula, cached = totals[label]
            self.assertTrue(formula.startswith("=SUM('工程量清单'!"), formula)
            self.assertTrue(math.isclose(cached, expected, rel_tol=1e-12), label)
        self.assertEqual(totals["行数"][1], 6)
        self.assertEqual(totals["计入合计的行数"][1], 5)
        self.assertEqual(totals["未能计算的行数"][1], 1)

    def test_every_formula_evaluates_to_its_cached_value(self):
        evaluator = Evaluator(self.formulas, self.values)
        count = 0
        # The take-off sheets are checked by TakeOffReadBack.
        for sheet in (self.formulas["工程量清单"], self.formulas["汇总"]):
            for row in sheet.iter_rows():
                for cell in row:
                    if cell.data_type != "f":
                        continue
                    count += 1
                    cached = self.values[sheet.title][cell.coordinate].value
                    value = evaluator.evaluate(sheet.title, cell.value)
                    self.assertTrue(math.isclose(value, cached, rel_tol=1e-9, abs_tol=1e-12),
                                    f"{sheet.title}!{cell.coordinate} {cell.value}: {value} != {cached}")
        # 5 volume subtotals, 3 area subtotals, 5 masses, 3 totals; 4 + 4 per material, 3 totals.
        self.assertEqual(count, 5 + 3 + 5 + 3 + 4 + 4 + 3)

    def test_page_set_up_and_frozen_titles(self):
        s = self.sheet
        self.assertEqual(s.freeze_panes, "A7")
        self.assertEqual(s.page_setup.orientation, "landscape")
        self.assertEqual(str(s.page_setup.paperSize), "9")  # A4
        self.assertIn("$A$1:$O$13", s.print_area)
        self.assertEqual(s.print_title_rows, "$6:$6")

    def test_columns_are_wide_enough_for_their_chinese(self):
        s = self.sheet
        for column, text in (("C", "园柱和空心园柱"), ("D", s["D7"].value), ("G", "单件体积 (m³)"),
                             ("M", "密度 (kg/m³)"), ("L", "钢筋混凝土")):
            self.assertGreaterEqual(s.column_dimensions[column].width, display_width(text), column)


# A small take-off worked by hand (the same as the command line's test), rounded as bills are
# written, all 钢筋混凝土:
#   基础  4 pile caps 棱台 800/3·(4+1+2)·10⁶ mm³ = 1.8667 m³ each → 7.47; a strip footing
#         (12+8)·2·1.2·0.5 = 24.00; an opening 1.5·0.4·0.5 = 0.30 subtracted: 31.17 m³.
#   一层  12 tube columns π(300²−200²)·3000 mm³ = 0.15π m³ each, 1.8π → 5.65; a slab
#         6.6·4.2·0.12 = 3.3264 → 3.33: 8.98 m³.
#   带形基础 23.70 m³, 有梁板 3.33 m³, all 40.15 m³.
TAKE_OFF = "\n".join([
    "qelvaro-list\t2",
    "project\t综合楼",
    "bill-rounding\t1",
    "material\t钢筋混凝土\t2500",
    "section\t基础",
    "section\t一层",
    "bill\t010501002001\t带形基础\tC30\tm³",
    "bill\t010505001001\t有梁板\tC30\\n板厚 120\tm³",
    "row\tCT-1\t棱台\tmm\t4\t1\t0\t\t钢筋混凝土\t2500\t\tm³\t\t基础\t\t4000000\t1000000\t800\t1415097\t4",
    "expr\tJL-1\t(12+8)*2*1.2*0.5\tm³\t\t1\t1\t钢筋混凝土\t2500\t\t基础\t010501002001\t",
    # The opening is marked 扣减 rather than written with a minus sign.
    "expr\t洞口\t1.5*0.4*0.5\tm³\t\t1\t1\t钢筋混凝土\t2500\t1\t基础\t010501002001\t",
    "row\tKZ-1\t园柱和空心园柱\tmm\t12\t1\t3\t\t钢筋混凝土\t2500\t\tm³\t\t一层\t\t300\t200\t100\t3000",
    "expr\tB-1\t6.6×4.2×0.12\tm³\t\t1\t1\t钢筋混凝土\t2500\t\t一层\t010505001001\t",
    "",
])


def spreadsheet_value(formula):
    """The value of an expression row's 单件 formula, read by Python: only the shapes the
    workbook writes (numbers, + - * /, brackets, ^, PI(), SQRT())."""
    assert re.fullmatch(r"=[0-9.E+\-*/()^A-Z]*", formula), formula
    text = formula[1:].replace("PI()", "math.pi").replace("SQRT(", "math.sqrt(").replace("^", "**")
    return eval(text, {"math": math})  # noqa: S307 — the text was checked above


class TakeOffReadBack(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        source = os.path.join(cls.folder.name, "计算表.qlist")
        with open(source, "w", encoding="utf-8") as f:
            f.write(TAKE_OFF)
        cls.path = os.path.join(cls.folder.name, "计算表.xlsx")
        subprocess.run([HELPER, "xlsx", source, cls.path], check=True)
        cls.formulas = openpyxl.load_workbook(cls.path)
        cls.values = openpyxl.load_workbook(cls.path, data_only=True)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_take_off_sheet_by_section_with_subtotals(self):
        s, c = self.formulas["工程量计算表"], self.values["工程量计算表"]
        self.assertEqual(s["A1"].value, "工程量计算表")
        self.assertEqual([x.value for x in s[4]], ["序号", "构件", "计算式", "单件", "数量", "损耗系数",
                                                   "工程量", "计量单位", "项目编码", "扣减", "备注"])
        self.assertEqual(s["A5"].value, "基础")
        self.assertEqual([s[f"B{r}"].value for r in (6, 7, 8)], ["CT-1", "JL-1", "洞口"])
        self.assertEqual(s["A10"].value, "一层")
        self.assertEqual([s[f"B{r}"].value for r in (11, 12)], ["KZ-1", "B-1"])
        # Quantities as the list shows them; the opening negative and marked.
        expected = {6: 7.47, 7: 24.00, 8: -0.30, 11: 5.65, 12: 3.33}
        for r, quantity in expected.items():
            sign = "-" if r == 8 else ""  # the marked deduction negates a positive piece
            self.assertEqual(s[f"G{r}"].value, f"=ROUND({sign}D{r}*E{r}*F{r},2)", r)
            self.assertEqual(s[f"G{r}"].number_format, "0.00", r)
            self.assertAlmostEqual(c[f"G{r}"].value, quantity, places=12, msg=r)
            # The rounding formula over the cached cells gives the cached quantity.
            self.assertAlmostEqual(
                round((-1 if sign else 1) * c[f"D{r}"].value * c[f"E{r}"].value * c[f"F{r}"].value, 2),
                quantity, places=12, msg=r)
        self.assertEqual(s["J8"].value, "扣减")
        self.assertEqual(s["I7"].value, "010501002001")
        # Subtotals per section and the unit's total: sums of the rows as shown.
        self.assertEqual(s["G9"].value, "=SUBTOTAL(9,G6:G8)")
        self.assertAlmostEqual(c["G9"].value, 31.17, places=12)
        self.assertEqual(s["G13"].value, "=SUBTOTAL(9,G11:G12)")
        self.assertAlmostEqual(c["G13"].value, 8.98, places=12)
        self.assertEqual(s["C15"].value, "合计（m³）")
        self.assertTrue(s["G15"].value.startswith("=SUMIF('工程量计算表'!$H$5:$H$13,"), s["G15"].value)
        self.assertAlmostEqual(c["G15"].value, 40.15, places=12)
        self.assertAlmostEqual(sum(c[f"G{r}"].value for r in expected), 40.15, places=12)

    def test_expressions_are_live_formulas(self):
        s, c = self.formulas["工程量计算表"], self.values["工程量计算表"]
        self.assertEqual(s["C7"].value, "(12+8)*2*1.2*0.5")
        self.assertEqual(s["D7"].value, "=(12+8)*2*1.2*0.5")
        self.assertEqual(s["D8"].value, "=1.5*0.4*0.5")
        self.assertEqual(s["D12"].value, "=6.6*4.2*0.12")
        for r in (7, 8, 12):
            self.assertAlmostEqual(spreadsheet_value(s[f"D{r}"].value), c[f"D{r}"].value, places=12)
        # Solid rows: the formula in metres as text, the value per piece as a number.
        self.assertIn("π", s["C11"].value)
        self.assertAlmostEqual(s["D11"].value, 0.15 * PI, places=12)
        self.assertAlmostEqual(s["D6"].value, 5.6 / 3, places=12)

    def test_list_sheet_formulas_subtract_the_deduction(self):
        # The first two sheets' formulas over their own cells, by the small evaluator: the
        # marked opening's volume subtotal and mass are negative, and the totals take them off.
        evaluator = Evaluator(self.formulas, self.values)
        for name in ("工程量清单", "汇总"):
            for row in self.formulas[name].iter_rows():
                for cell in row:
                    if cell.data_type != "f":
                        continue
                    cached = self.values[name][cell.coordinate].value
                    value = evaluator.evaluate(name, cell.value)
                    self.assertTrue(math.isclose(value, cached, rel_tol=1e-9, abs_tol=1e-12),
                                    f"{name}!{cell.coordinate} {cell.value}: {value} != {cached}")
        s, c = self.formulas["工程量清单"], self.values["工程量清单"]
        self.assertEqual(s["I9"].value, "=ROUND(-F9*G9*H9,2)")
        self.assertAlmostEqual(c["I9"].value, -0.3, places=12)
        self.assertAlmostEqual(c["N9"].value, -0.75, places=12)

    def test_bill_summary_as_pricing_software_takes_it(self):
        s, c = self.formulas["清单汇总"], self.values["清单汇总"]
        self.assertEqual([x.value for x in s[1]],
                         ["序号", "项目编码", "项目名称", "项目特征描述", "计量单位", "工程量"])
        self.assertEqual([x.value for x in s[2]][:5], [1, "010501002001", "带形基础", "C30", "m³"])
        self.assertEqual([x.value for x in s[3]][:5], [2, "010505001001", "有梁板", "C30\n板厚 120", "m³"])
        self.assertEqual(s["B2"].data_type, "s")  # the code keeps its leading 0
        self.assertTrue(s["F2"].value.startswith("=SUMPRODUCT(("), s["F2"].value)
        self.assertAlmostEqual(c["F2"].value, 23.70, places=12)
        self.assertAlmostEqual(c["F3"].value, 3.33, places=12)
        self.assertEqual(s["F2"].number_format, "0.00")


if __name__ == "__main__":
    HELPER = sys.argv.pop(1)
    unittest.main(verbosity=2)
