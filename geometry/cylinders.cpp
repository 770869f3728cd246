// Cylinders and cones: the cylinder with its tube, the obliquely cut cylinder, the right cone,
// the cone frustum and two crossed cylinders.
#include <algorithm>
#include <cmath>
#include <span>

#include "geometry/calculator_support.h"
#include "geometry/elliptic_integrals.h"

namespace geometry::detail {
namespace {

constexpr long double kPiOverThree = 1.04719755119659774624L;

// One record covers a solid cylinder of radius R and a tube of outer radius R, inner radius r
// and wall thickness t, both of height h.
TCalculatorLines CalculateCylinderAndTube(const TSlotTexts& texts) {
  const Extended R = Slot(texts, 1), r = Slot(texts, 2), t = Slot(texts, 3), h = Slot(texts, 4);
  const double V = (kPi * R * R * h).Stored();
  const double S = (kTwoPi * R * h + kTwoPi * R * R).Stored();
  const double S1 = (kTwoPi * R * h).Stored();
  const Extended p = AsStored((R + r) / 2);  // mean radius of the wall
  const double Vt = (kTwoPi * p * t * h).Stored();
  const double St = ((R + r) * kTwoPi * h + (R * R - r * r) * kTwoPi).Stored();
  const double S1t = ((R + r) * kTwoPi * h).Stored();
  return {{0, "   圆柱的体积V=", V},
          {1, "   圆柱的表面积S=", S},
          {2, "   圆柱的侧表面积S1=", S1},
          {3, "   空心直圆柱的体积V=", Vt},
          {4, "   空心直圆柱表面积S=", St},
          {5, "   空心直圆柱侧表面积S1=", S1t}};
}

// The angle α between the cut and the base is taken in radians, as typed.
TCalculatorLines CalculateTruncatedCylinder(const TSlotTexts& texts) {
  const Extended h1 = Slot(texts, 1), h2 = Slot(texts, 2), r = Slot(texts, 3);
  const Extended alpha = Slot(texts, 4);
  const double V = ((r * r * kPi) * (h1 + h2) / 2).Stored();
  const Extended baseArea = r * r * kPi;
  const Extended cosAlpha = Cos(alpha);
  const double S = ((1 / cosAlpha + 1) * baseArea + (kPi * r) * (h1 + h2)).Stored();
  const double S1 = ((kPi * r) * (h1 + h2)).Stored();
  return {{0, "   斜截直园柱的体积V=", V},
          {1, "   斜截直园柱的表面积S=", S},
          {2, "   斜截直园柱的侧表面积S1=", S1}};
}

TCalculatorLines CalculateRightCone(const TSlotTexts& texts) {
  const Extended r = Slot(texts, 1), h = Slot(texts, 2);
  const double V = (r * r * kPiOverThree * h).Stored();
  const Extended slantHeight = Sqrt(h * h + r * r);
  const double S1 = (slantHeight * (kPi * r)).Stored();
  const double S = (r * r * kPi + S1).Stored();
  return {{0, "   直圆锥的体积V=", V},
          {1, "   直圆锥的表面积S=", S},
          {2, "   直圆锥的侧表面积S1=", S1}};
}

// The volume uses the height and the surfaces the typed slant height; they are not checked
// against each other.
TCalculatorLines CalculateConeFrustum(const TSlotTexts& texts) {
  const Extended R = Slot(texts, 1), r = Slot(texts, 2), h = Slot(texts, 3), l = Slot(texts, 4);
  const double V = (((r * r + R * R) + R * r) * ((kPi * h) / 3)).Stored();
  const double S1 = ((kPi * l) * (R + r)).Stored();
  const double S = ((r * r + R * R) * kPi + S1).Stored();
  return {{0, "   园台的体积V=", V}, {1, "   园台的表面积S=", S}, {2, "   园台的侧表面积S1=", S1}};
}

// arccos(x) for 0 ≤ x ≤ 1, given √(1 − x²): √(1 − x²)·R_F(x², 1, 1). Carlson's integral keeps the
// digits the same on every platform, which the C library's arc cosine does not promise.
Extended ArcCos(Extended x, Extended rootOfOneMinusSquare) {
  return rootOfOneMinusSquare * CarlsonRFAndRD(x * x, 1, 1).RF;
}

// The solid two cylinders of radius r share when their axes cross at right angles through their
// midpoints. At height z each cylinder is cut in a rectangle: the first |x| ≤ l/2, |y| ≤ s and the
// second |x| ≤ s, |y| ≤ l1/2, with s = √(r² − z²); they share the rectangle 2·min(s, l/2) by
// 2·min(s, l1/2). With a ≤ b the two half-lengths, each at most r, and zₐ = √(r² − a²),
// z_b = √(r² − b²), its area integrates over −r ≤ z ≤ r to
//   16r³/3 − 4/3·zₐ·(4r² − a²) + 4ab·z_b + 4ar²·(arccos(a/r) − arccos(b/r)),
// which is 16r³/3 once both cylinders are at least 2r long (a = b = r). Radius and lengths count
// by their magnitudes here.
Extended SharedCore(Extended r, Extended l, Extended l1) {
  const Extended R = std::fabs(r.Raw());
  const long double halfL = std::fabs(l.Raw()) / 2, halfL1 = std::fabs(l1.Raw()) / 2;
  const Extended a = std::min(halfL, halfL1), b = std::max(halfL, halfL1);
  const Extended fullCore = R * R * R * 16 / 3;
  if (a.Raw() >= R.Raw()) return fullCore;  // both pass right through each other
  const Extended za = Sqrt(R * R - a * a);
  Extended core = fullCore - za * (R * R * 4 - a * a) * 4 / 3 + a * R * R * 4 * ArcCos(a / R, za / R);
  if (b.Raw() < R.Raw()) {
    const Extended zb = Sqrt(R * R - b * b);
    core = core + a * b * 4 * zb - a * R * R * 4 * ArcCos(b / R, zb / R);
  }
  return core;
}

// Two cylinders of radius r and lengths l and l1 whose axes cross at right angles through their
// midpoints: both cylinders, less the solid they share, counted once.
TCalculatorLines CalculateCrossedCylinders(const TSlotTexts& texts) {
  const Extended r = Slot(texts, 1), l = Slot(texts, 2), l1 = Slot(texts, 3);
  const double V = ((r * r * kPi) * (l + l1) - SharedCore(r, l, l1)).Stored();
  return {{3, "    交叉圆柱体的体积V=", V}};
}

// The crossing's cases, by the lengths against the diameter; the shared solid's formula above
// with a, b and the roots written in the typed symbols.
bool AtLeast(long double x, long double y) { return x >= y; }
bool NoneNegative(std::span<const long double> s) { return s[0] >= 0 && s[1] >= 0 && s[2] >= 0; }
bool BothThrough(std::span<const long double> s) {
  return NoneNegative(s) && AtLeast(s[1], 2 * s[0]) && AtLeast(s[2], 2 * s[0]);
}
bool OnlyLongThrough(std::span<const long double> s) {
  return NoneNegative(s) && AtLeast(s[1], 2 * s[0]) && s[2] < 2 * s[0];
}
bool OnlyLong1Through(std::span<const long double> s) {
  return NoneNegative(s) && AtLeast(s[2], 2 * s[0]) && s[1] < 2 * s[0];
}
bool NeitherThroughLShorter(std::span<const long double> s) {
  return NoneNegative(s) && s[1] <= s[2] && s[2] < 2 * s[0];
}
bool NeitherThroughL1Shorter(std::span<const long double> s) {
  return NoneNegative(s) && s[2] < s[1] && s[1] < 2 * s[0];
}

std::vector<TFormulaCase> CrossingCases() {
  const TExpr r = Sym(1), l = Sym(2), l1 = Sym(3), z = Ref(0), z1 = Ref(1);
  const TExpr cylinders = Pi() * Squared(r) * (l + l1);
  const TExpr fullCore = 16 * Cubed(r) / 3;
  const auto arccos = [&](TExpr length) { return Call("arccos", {length / (2 * r)}); };
  // One cylinder through, the other (length s, root zs) not: a = s/2, b = r.
  const auto oneThrough = [&](TExpr s, TExpr zs) {
    return cylinders -
           (fullCore - zs * (16 * Squared(r) - Squared(s)) / 3 + 2 * s * Squared(r) * arccos(s));
  };
  // Neither through, s the shorter, t the longer: a = s/2, b = t/2.
  const auto neither = [&](TExpr s, TExpr zs, TExpr t, TExpr zt) {
    return cylinders - (fullCore - zs * (16 * Squared(r) - Squared(s)) / 3 + s * t * zt +
                        2 * s * Squared(r) * (arccos(s) - arccos(t)));
  };
  return {{"l ≥ 2r，l₁ ≥ 2r：两圆柱互相穿过", BothThrough, cylinders - fullCore},
          {"l ≥ 2r > l₁：短圆柱未穿过", OnlyLongThrough, oneThrough(l1, z1)},
          {"l₁ ≥ 2r > l：短圆柱未穿过", OnlyLong1Through, oneThrough(l, z)},
          {"l ≤ l₁ < 2r：两圆柱均未穿过", NeitherThroughLShorter, neither(l, z, l1, z1)},
          {"l₁ < l < 2r：两圆柱均未穿过", NeitherThroughL1Shorter, neither(l1, z1, l, z)}};
}

}  // namespace

std::vector<TSolidInfo> CylinderRecords() {
  std::vector<TSolidInfo> records;
  records.push_back({
      .Kind = skCylinderAndTube,
      .DisplayName = "园柱和空心园柱",
      .Alias = "tube",
      .SlotCaptions = {"R=", "r=", "t=", "h="},
      .DiagramFile = "p5.bmp",
      .DiagramFormat = {130, 115, 4},
      .BlankedResultLines = LinesUpTo(2),
      .LegendLines = Texts<5>({"R---外半径", "r---内半径", "t---柱壁厚度", "p---平均半径",
                               "Si---内外侧面积"}),
      .FormulaLines = Texts<6>({"园柱V=π‹R²›.h", "S=2πRh+2π‹R²›", "S1=2πRh",
                                "空心直园柱V=πh(‹R²›-‹r²›)=2πtph", "S=2π(R+r)h+2π( ‹R²›-‹r²›)",
                                "S1=2π(R+r)h;"}),
      .RequiredSlots = SlotsUpTo(4),
      .Calculate = CalculateCylinderAndTube,
      .Formulas = {.SlotSymbols = {"R", "r", "t", "h"},
                   .Intermediates = {{"p", (Sym(1) + Sym(2)) / 2}},
                   .Lines = {{0, "V", Pi() * Squared(Sym(1)) * Sym(4)},
                             {1, "S", 2 * Pi() * Sym(1) * Sym(4) + 2 * Pi() * Squared(Sym(1))},
                             {2, "S1", 2 * Pi() * Sym(1) * Sym(4)},
                             {3, "V", 2 * Pi() * Ref(0) * Sym(3) * Sym(4)},
                             {4, "S",
                              2 * Pi() * (Sym(1) + Sym(2)) * Sym(4) +
                                  2 * Pi() * (Squared(Sym(1)) - Squared(Sym(2)))},
                             {5, "S1", 2 * Pi() * (Sym(1) + Sym(2)) * Sym(4)}},
                   .Checks = {{3, Sym(1) - Sym(2), TCheckKind::Equal,
                               "壁厚 t 应等于外半径与内半径之差"}}},
  });
  records.push_back({
      .Kind = skTruncatedCylinder,
      .DisplayName = "斜截直园柱",
      .Alias = "truncated-cylinder",
      .SlotCaptions = {"h1", "h2=", "r=", "a="},
      .SlotKinds = {slLength, slLength, slLength, slAngleRadians},
      .DiagramFile = "p6.bmp",
      .DiagramFormat = {130, 115, 4},
      .BlankedResultLines = LinesUpTo(6),
      .LegendLines = Texts<5>({"h1---最小高度", "h2---最大高度", "r---底面半径", "", ""}),
      .FormulaLines = Texts<6>({"V=π‹r²›.(h1+h2)/2", "S=πr(h1+h2)+π‹r²›.(1+1/cosα)",
                                "S1=πr(h1+h2)", "", "", ""}),
      .RequiredSlots = SlotsUpTo(4),
      .Calculate = CalculateTruncatedCylinder,
      .Formulas = {.SlotSymbols = {"h₁", "h₂", "r", "α"},
                   .Lines = {{0, "V", Pi() * Squared(Sym(3)) * (Sym(1) + Sym(2)) / 2},
                             {1, "S",
                              Pi() * Sym(3) * (Sym(1) + Sym(2)) +
                                  Pi() * Squared(Sym(3)) * (1 + 1 / Call("cos", {Sym(4)})),
                              false, "α 以弧度计"},
                             {2, "S1", Pi() * Sym(3) * (Sym(1) + Sym(2))}},
                   .Checks = {{4, Call("arctan", {(Sym(2) - Sym(1)) / (2 * Sym(3))}),
                               TCheckKind::Equal, "截面与底面的夹角 α（弧度）"}}},
  });
  records.push_back({
      .Kind = skRightCone,
      .DisplayName = "直园锥",
      .Alias = "cone",
      .SlotCaptions = {"r=", "h="},
      .DiagramFile = "p7.bmp",
      .DiagramFormat = {130, 115, 4},
      .BlankedResultLines = LinesUpTo(5),
      .LegendLines = Texts<5>({"r---底面半径", "h---高", "l---母线长", "", ""}),
      .FormulaLines = Texts<6>({"V=1/3π‹r²›h", "S1=πr√‹r²›+‹h²›=πrl", "l=√‹r²›+‹h²›",
                                "S=S1+π‹r²›", "", ""}),
      .RequiredSlots = SlotsUpTo(2),
      .Calculate = CalculateRightCone,
      .Formulas = {.SlotSymbols = {"r", "h"},
                   .Intermediates = {{"l", Root(Squared(Sym(2)) + Squared(Sym(1)))}},
                   .Lines = {{0, "V", 1 / TExpr(3) * Pi() * Squared(Sym(1)) * Sym(2)},
                             {1, "S", Pi() * Squared(Sym(1)) + Pi() * Sym(1) * Ref(0)},
                             {2, "S1", Pi() * Sym(1) * Ref(0)}}},
  });
  records.push_back({
      .Kind = skConeFrustum,
      .DisplayName = "园台",
      .Alias = "cone-frustum",
      .SlotCaptions = {"R=", "R1=", "h=", "l="},
      .DiagramFile = "p8.bmp",
      .DiagramFormat = {130, 115, 4},
      .BlankedResultLines = LinesUpTo(5),
      .LegendLines = Texts<5>({"", "R、r---底面半径", "h---高", "l---母线", ""}),
      .FormulaLines = Texts<6>({"园台的体积V=πh/3.(‹R²›+‹r²›+Rr)", "园台的表面积S=S1+π((‹R²›+‹r²›)",
                                "园台的侧表面积S1=πl(R+r)", "园台的母线l=√((R-r)*(R-r)+‹h²›)", "",
                                ""}),
      .RequiredSlots = SlotsUpTo(4),
      .Calculate = CalculateConeFrustum,
      .Formulas = {.SlotSymbols = {"R", "r", "h", "l"},
                   .Lines = {{0, "V",
                              Pi() * Sym(3) / 3 *
                                  (Squared(Sym(1)) + Squared(Sym(2)) + Sym(1) * Sym(2))},
                             {1, "S",
                              Pi() * (Squared(Sym(1)) + Squared(Sym(2))) +
                                  Pi() * Sym(4) * (Sym(1) + Sym(2))},
                             {2, "S1", Pi() * Sym(4) * (Sym(1) + Sym(2))}},
                   .Checks = {{4, Root(Squared(Sym(1) - Sym(2)) + Squared(Sym(3))),
                               TCheckKind::Equal, "母线 l 应由两半径之差与高确定"}}},
  });
  records.push_back({
      .Kind = skCrossedCylinders,
      .DisplayName = "交叉圆柱体",
      .Alias = "crossed-cylinders",
      .SlotCaptions = {"r=", "l=", "l1="},
      .DiagramFile = "p16.bmp",
      .DiagramFormat = {115, 115, 4},
      .BlankedResultLines = LinesUpTo(5),
      .LegendLines = Texts<5>({"r---圆柱半径", "l1、l---圆柱长", "", "", ""}),
      .FormulaLines =
          Texts<6>({"V=π‹r²›(l+l1)-16‹r³›/3", "16‹r³›/3---两圆柱的公共部分", "", "", "", ""}),
      .FormulaNotes = {ExpandSymbolMarkup(
          "本式与常见表列公式V=π‹r²›(l+l1-2r/3)不同：后者未正确扣除两圆柱的公共部分")},
      .RequiredSlots = SlotsUpTo(3),
      .Calculate = CalculateCrossedCylinders,
      .Formulas =
          {.SlotSymbols = {"r", "l", "l₁"},
           .Intermediates = {{"z", Root(Squared(Sym(1)) - Squared(Sym(2) / 2))},
                             {"z₁", Root(Squared(Sym(1)) - Squared(Sym(3) / 2))}},
           .Lines = {{3, "V", Pi() * Squared(Sym(1)) * (Sym(2) + Sym(3)) - 16 * Cubed(Sym(1)) / 3,
                      false, "常见表列公式 πr²(l+l1−2r/3) 未正确扣除两圆柱的公共部分，结果偏大",
                      CrossingCases()}}},
  });
  return records;
}

}  // namespace geometry::detail
