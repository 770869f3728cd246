// Solids with flat faces: cuboid, triangular prism, pyramid, frustum of a pyramid and the
// trapezoidal body. The pyramid and the frustum work on areas, so they serve any polygonal base.
#include "geometry/calculator_support.h"

namespace geometry::detail {
namespace {

// Written out to long double precision: a quotient rounded to double would carry its error into
// the volumes of the pyramid and the frustum, which multiply by it.
constexpr long double kOneThird = 0.333333333333333333342L;

// The arithmetic stays in Extended and each result is narrowed to double once, at its end, so no
// result builds on the rounding of another. The other calculators here keep the same rule.
TCalculatorLines CalculateCuboid(const TSlotTexts& texts) {
  const Extended a = Slot(texts, 1), b = Slot(texts, 2), h = Slot(texts, 3);
  const double V = ((a * b) * h).Stored();
  // Three different faces, each present twice. Edges 2, 3 and 4 give V = 24 and S = 2·(6 + 8 + 12)
  // = 52.
  const double S = (((a * b + a * h) + b * h) * 2).Stored();
  // The four upright faces: S without the top and bottom, so 8·5 = 40 = 52 − 2·6 for the same
  // edges.
  const double S1 = ((2 * h) * (a + b)).Stored();
  // The number opening each entry is the panel line. It has to agree with the line number in the
  // record's Formulas, which describe the same results.
  return {{0, "   长方体的体积V=", V},
          {1, "   长方体的表面积S=", S},
          {2, "   长方体的侧表面积S1=", S1}};
}

// The base area F is taken as typed; it is not derived from the three edges.
TCalculatorLines CalculateTriangularPrism(const TSlotTexts& texts) {
  const Extended a = Slot(texts, 1), b = Slot(texts, 2), c = Slot(texts, 3);
  const Extended h = Slot(texts, 4), F = Slot(texts, 5);
  const double V = (F * h).Stored();
  // The perimeter times the height, plus both bases. Edges 3, 4, 5 with h = 10 and F = 6 give
  // 12·10 + 12 = 132, and V = 60.
  const double S = (((a + b) + c) * h + 2 * F).Stored();
  const double S1 = (((a + b) + c) * h).Stored();
  return {{0, "   三棱柱的体积V=", V},
          {1, "   三棱柱的表面积S=", S},
          {2, "   三棱柱的侧表面积S1=", S1}};
}

// f is the area of one lateral triangle, typed by the user: the lateral surface cannot be
// derived from the base area alone.
TCalculatorLines CalculatePyramid(const TSlotTexts& texts) {
  // F and f differ in case alone: F is the base area (slot 2), f the area of one side triangle
  // (slot 4).
  const Extended n = Slot(texts, 1), F = Slot(texts, 2), h = Slot(texts, 3), f = Slot(texts, 4);
  const double V = ((kOneThird * F) * h).Stored();
  // n·f takes the side triangles as equal in area. For n = 4, F = 36, h = 4, f = 15 the sides give
  // 60, S is 96 and V is 48.
  const double S = (n * f + F).Stored();
  const double S1 = (n * f).Stored();
  return {{0, "   棱锥的体积V=", V}, {1, "   棱锥的表面积S=", S}, {2, "   棱锥的侧表面积S1=", S1}};
}

// Here a is an area, that of one side trapezium, and not an edge as in the cuboid; n counts the
// trapeziums, taken as equal.
TCalculatorLines CalculatePyramidFrustum(const TSlotTexts& texts) {
  const Extended F1 = Slot(texts, 1), F2 = Slot(texts, 2), h = Slot(texts, 3);
  const Extended a = Slot(texts, 4), n = Slot(texts, 5);
  // The root is the geometric mean of the two base areas. F1 = 16, F2 = 4, h = 3 give (8 + 20)·1 =
  // 28; with F2 = 0 the formula falls back to the pyramid's F1·h/3.
  const double V = ((Sqrt(F1 * F2) + (F1 + F2)) * (kOneThird * h)).Stored();
  const double S = ((a * n + F1) + F2).Stored();
  const double S1 = (a * n).Stored();
  return {{0, "   棱台的体积V=", V}, {1, "   棱台的表面积S=", S}, {2, "   棱台的侧表面积S1=", S1}};
}

// a and b are the edges of the lower base, a1 and b1 those of the upper one, so a must pair with
// a1 and b with b1.
TCalculatorLines CalculateTrapezoidalBody(const TSlotTexts& texts) {
  const Extended a = Slot(texts, 1), b = Slot(texts, 2), a1 = Slot(texts, 3);
  const Extended b1 = Slot(texts, 4), h = Slot(texts, 5);
  // The middle product is four times the area of the section at half height. For 6×4 below, 3×2
  // above and h = 6 this gives (24 + 54 + 6)·1 = 84; equal bases reduce it to a·b·h.
  const double V = (((a * b + (a + a1) * (b + b1)) + a1 * b1) * (h / 6)).Stored();
  return {{3, "    梯形体的体积V=", V}};
}

}  // namespace

// The order of the records is free, since the catalogue files each one by its Kind. Within a
// record the slot order is binding: captions, kinds, SlotSymbols, Sym(n) and the calculator's
// Slot(texts, n) must all mean the same slot.
std::vector<TSolidInfo> PrismRecords() {
  std::vector<TSolidInfo> records;
  // No SlotKinds are given, so SlotKindOf reports all three slots as lengths.
  records.push_back({
      .Kind = skCuboid,
      .DisplayName = "长方体",
      .Alias = "cuboid",
      .SlotCaptions = {"a=", "b=", "h="},
      .DiagramFile = "p1.bmp",
      .DiagramFormat = {121, 130, 4},
      .BlankedResultLines = LinesUpTo(2),
      .LegendLines = Texts<5>({"a、b、h---边长", "O---底面对角线交点",
                               "V(体积)、F(底面积)、S(面积)、S1侧表面积", "", ""}),
      .FormulaLines =
          Texts<6>({"V=a.b.h", "S=2(a.b+a.h+b.h)", "S1=2h(a+b)", "d=√a.a+b.b+h.h", "", ""}),
      .RequiredSlots = SlotsUpTo(3),
      .Calculate = CalculateCuboid,
      .Formulas = {.SlotSymbols = {"a", "b", "h"},
                   .Lines = {{0, "V", Sym(1) * Sym(2) * Sym(3)},
                             {1, "S", 2 * (Sym(1) * Sym(2) + Sym(1) * Sym(3) + Sym(2) * Sym(3))},
                             {2, "S1", 2 * Sym(3) * (Sym(1) + Sym(2))}}},
  });
  // The check concerns slot 5, the typed base area. Edges 3, 4, 5 give √(12·6·4·2)/4 = 24/4 = 6,
  // the F expected there; the calculator itself uses F whatever the edges say.
  records.push_back({
      .Kind = skTriangularPrism,
      .DisplayName = "三棱柱",
      .Alias = "triangular-prism",
      .SlotCaptions = {"a=", "b=", "c=", "h=", "F="},
      .SlotKinds = {slLength, slLength, slLength, slLength, slArea},
      .DiagramFile = "p2.bmp",
      .DiagramFormat = {121, 120, 4},
      .BlankedResultLines = LinesUpTo(2),
      .LegendLines = Texts<5>({"a、b、c---边长", "h=高", "F=底面积", "O=底面中线交点", ""}),
      .FormulaLines = Texts<6>({"V=F.h", "S=(a+b+c).h+2F", "S1=(a+b+c).h", "", "", ""}),
      .RequiredSlots = SlotsUpTo(5),
      .Calculate = CalculateTriangularPrism,
      .Formulas = {.SlotSymbols = {"a", "b", "c", "h", "F"},
                   .Lines = {{0, "V", Sym(5) * Sym(4)},
                             {1, "S", (Sym(1) + Sym(2) + Sym(3)) * Sym(4) + 2 * Sym(5)},
                             {2, "S1", (Sym(1) + Sym(2) + Sym(3)) * Sym(4)}},
                   // Heron's area of the three edges: ¼√((a+b+c)(−a+b+c)(a−b+c)(a+b−c)).
                   .Checks = {{5,
                               Root((Sym(1) + Sym(2) + Sym(3)) * (Sym(2) + Sym(3) - Sym(1)) *
                                    (Sym(1) + Sym(3) - Sym(2)) * (Sym(1) + Sym(2) - Sym(3))) /
                                   4,
                               TCheckKind::Equal, "F 应等于三边 a、b、c 按海伦公式所得的底面积"}}},
  });
  // One operand of 1 / TExpr(3) has to be a TExpr: plain 1 / 3 is integer division and would turn
  // the volume formula into zero.
  records.push_back({
      .Kind = skPyramid,
      .DisplayName = "棱锥",
      .Alias = "pyramid",
      .SlotCaptions = {"n=", "F=", "h=", "f="},
      .SlotKinds = {slCount, slArea, slLength, slArea},
      .DiagramFile = "p3.bmp",
      .DiagramFormat = {129, 113, 4},
      .BlankedResultLines = LinesUpTo(5),
      .LegendLines = Texts<5>({"f---一个组合三角形的面积", "n---组合三角形的个数",
                               "O---锥底各对角线交点", "F---棱锥的底面积", "h---棱锥的高"}),
      .FormulaLines = Texts<6>({"V=1/3F.h", "S=nf+F", "S1=n.f", "", "", ""}),
      .RequiredSlots = SlotsUpTo(4),
      .Calculate = CalculatePyramid,
      .Formulas = {.SlotSymbols = {"n", "F", "h", "f"},
                   .Lines = {{0, "V", 1 / TExpr(3) * Sym(2) * Sym(3)},
                             {1, "S", Sym(1) * Sym(4) + Sym(2)},
                             {2, "S1", Sym(1) * Sym(4)}}},
  });
  // Slot 4 is marked as an area and slot 5 as a count, matching their use in a·n; left out, both
  // would be reported as lengths.
  records.push_back({
      .Kind = skPyramidFrustum,
      .DisplayName = "棱台",
      .Alias = "pyramid-frustum",
      .SlotCaptions = {"F1=", "F2=", "h=", "a=", "n="},
      .SlotKinds = {slArea, slArea, slLength, slArea, slCount},
      .DiagramFile = "p4.bmp",
      .DiagramFormat = {130, 113, 1},
      .BlankedResultLines = LinesUpTo(3),
      .LegendLines = Texts<5>({"F1、F2---两平行底面的面积", "h---底面间的距离",
                               "a---一个组合梯形的面积", "n---组合梯形的个数", ""}),
      .FormulaLines = Texts<6>({"V=1/3h(F1+F2+√F1.F2)", "S=an+F1+F2", "S1=an", "", "", ""}),
      .RequiredSlots = SlotsUpTo(5),
      .Calculate = CalculatePyramidFrustum,
      .Formulas = {.SlotSymbols = {"F₁", "F₂", "h", "a", "n"},
                   .Lines = {{0, "V", Sym(3) / 3 * (Sym(1) + Sym(2) + Root(Sym(1) * Sym(2)))},
                             {1, "S", Sym(4) * Sym(5) + Sym(1) + Sym(2)},
                             {2, "S1", Sym(4) * Sym(5)}}},
  });
  // The two formula lines are one volume in two groupings: for a = 6, b = 4, a1 = 3, b1 = 2 the
  // first bracket is 15·4 + 12·2 = 84, the second 24 + 54 + 6 = 84. Calculate and Formulas follow
  // the second.
  records.push_back({
      .Kind = skTrapezoidalBody,
      .DisplayName = "梯形体",
      .Alias = "trapezoidal-body",
      .SlotCaptions = {"a=", "b=", "a1=", "b1=", "h="},
      .DiagramFile = "P17.bmp",
      .DiagramFormat = {130, 115, 1},
      .BlankedResultLines = LinesUpTo(5),
      .LegendLines = Texts<5>({"a、b---下底边长", "a1、b1---上底边长", "h---上下底边距离（高）", "", ""}),
      .FormulaLines =
          Texts<6>({"V=h/6[(2a+a1)b+(2a1+a)b1]", " =h/6[ab+(a+a1)(b+b1)+a1b1]", "", "", "", ""}),
      .RequiredSlots = SlotsUpTo(5),
      .Calculate = CalculateTrapezoidalBody,
      .Formulas = {.SlotSymbols = {"a", "b", "a₁", "b₁", "h"},
                   .Lines = {{3, "V",
                              Sym(5) / 6 *
                                  (Sym(1) * Sym(2) + (Sym(1) + Sym(3)) * (Sym(2) + Sym(4)) +
                                   Sym(3) * Sym(4))}}},
  });
  return records;
}

}  // namespace geometry::detail
