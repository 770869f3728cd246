// Three curved solids: the torus, the barrel and the ellipsoid.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <span>

#include "geometry/calculator_support.h"
#include "geometry/elliptic_integrals.h"

namespace geometry::detail {
namespace {

constexpr long double kTwoPiSquared = 19.7392088021787172388L;
constexpr long double kPiOverTwelve = 0.261799387799149436561L;
constexpr long double kFourThirds = 1.33333333333333333337L;

// The diameters D and d (slots 2 and 4) must be filled in but are not used: R and r decide; the
// dimension checks compare them with 2R and 2r.
TCalculatorLines CalculateTorus(const TSlotTexts& texts) {
  const Extended R = Slot(texts, 1), r = Slot(texts, 3);
  const double V = (r * r * (kTwoPiSquared * R)).Stored();
  const double S = (kPi * kPi * 4 * R * r).Stored();
  return {{0, "   圆环体的体积V=", V}, {1, "   圆环体的表面积S=", S}};
}

// Two volumes: staves bent as parabolas (line 0) and as circular arcs (line 1).
TCalculatorLines CalculateBarrel(const TSlotTexts& texts) {
  const Extended D = Slot(texts, 1), d = Slot(texts, 2), l = Slot(texts, 3);
  const Extended twoDSquaredPlusDd = D * D * 2 + D * d;
  const Extended parabolicBracket = d * d * 0.75L + twoDSquaredPlusDd;  // ¾d² + 2D² + Dd
  const double parabolic = ((kPi * l / 15) * parabolicBracket).Stored();
  const Extended twoDSquared = D * D * 2;
  const Extended circularBracket = d * d + twoDSquared;  // d² + 2D²
  const double circular = ((kPiOverTwelve * l) * circularBracket).Stored();
  return {{0, "   对于抛物线桶板的体积V=", parabolic}, {1, "   对于圆形桶板的体积V=", circular}};
}

// The surface of the ellipsoid with semi-axes a ≥ b ≥ c > 0 is Legendre's
//   S = 2πc² + 2πab·(E(φ,k)·sin²φ + F(φ,k)·cos²φ)/sinφ,  cosφ = c/a,  k² = a²(b²−c²)/(b²(a²−c²)),
// which with Carlson's integrals and x = c²/a², y = c²/b² becomes
//   S = 2πc² + 2πab·(R_F(x,y,1) − (1−x)(1−y)·R_D(x,y,1)/3).
// The surface depends neither on which axis is called a, b or c nor on their signs, so the axes
// are taken by magnitude and sorted. A zero axis flattens the body into an elliptical disc whose
// two faces, 2πab together, are its surface; with two zero axes nothing is left (0).
Extended EllipsoidSurface(Extended a, Extended b, Extended c) {
  std::array<long double, 3> axes = {std::fabs(a.Raw()), std::fabs(b.Raw()), std::fabs(c.Raw())};
  std::sort(axes.begin(), axes.end(), std::greater<>());
  const Extended A = axes[0], B = axes[1], C = axes[2];
  if (axes[2] == 0) return kTwoPi * A * B;
  const Extended cc = C * C;
  const Extended x = cc / (A * A), y = cc / (B * B);
  const Extended k = (1 - x) * (1 - y);
  const TCarlsonIntegrals R = CarlsonRFAndRD(x, y, 1);
  const Extended bracket = R.RF - k * R.RD / 3;
  return kTwoPi * cc + kTwoPi * A * B * bracket;
}

TCalculatorLines CalculateEllipsoid(const TSlotTexts& texts) {
  const Extended a = Slot(texts, 1), b = Slot(texts, 2), c = Slot(texts, 3);
  const double V = (kFourThirds * a * b * c * kPi).Stored();
  const double S = EllipsoidSurface(a, b, c).Stored();
  return {{0, "   椭球体的体积V=", V}, {1, "   椭球体的表面积S=", S}};
}

TExpr EllipsoidSurfaceFormula() {
  return 2 * Pi() * Squared(Sym(3)) +
         2 * Pi() * Call("abs", {Sym(1)}) * Call("abs", {Sym(2)}) *
             (Call("R_F", {Ref(0), Ref(1), 1}) -
              (1 - Ref(0)) * (1 - Ref(1)) * Call("R_D", {Ref(0), Ref(1), 1}) / 3);
}

// A zero axis leaves the disc of the other two, whose two faces are the surface.
bool NoAxisZero(std::span<const long double> s) { return s[0] != 0 && s[1] != 0 && s[2] != 0; }
bool CZero(std::span<const long double> s) { return s[2] == 0; }
bool BZero(std::span<const long double> s) { return s[1] == 0; }
bool AZero(std::span<const long double> s) { return s[0] == 0; }

std::vector<TFormulaCase> EllipsoidSurfaceCases() {
  const auto disc = [](int p, int q) {
    return 2 * Pi() * Call("abs", {Sym(p)}) * Call("abs", {Sym(q)});
  };
  return {{"a、b、c 均不为 0", NoAxisZero, EllipsoidSurfaceFormula()},
          {"c = 0：压成椭圆薄片，S 为其两面面积", CZero, disc(1, 2)},
          {"b = 0：压成椭圆薄片，S 为其两面面积", BZero, disc(1, 3)},
          {"a = 0：压成椭圆薄片，S 为其两面面积", AZero, disc(2, 3)}};
}

}  // namespace

std::vector<TSolidInfo> TorusBarrelEllipsoidRecords() {
  std::vector<TSolidInfo> records;
  records.push_back({
      .Kind = skTorus,
      .DisplayName = "圆环体",
      .Alias = "torus",
      .SlotCaptions = {"R=", "D=", "r=", "d="},
      .DiagramFile = "p12.bmp",
      .DiagramFormat = {115, 115, 4},
      .BlankedResultLines = LinesUpTo(5),
      .LegendLines = Texts<5>({"R---圆环体平均半径", "D---圆环体平均直径", "d---圆环体截面直径",
                               "r---圆环体截面半径", ""}),
      .FormulaLines = Texts<6>(
          {"V=2‹π²›R.‹r²›=1/4‹π²›D‹d²›", "S=4‹π²›Rr=‹π²›Dd=39.478Rr", "", "", "", ""}),
      .RequiredSlots = SlotsUpTo(4),
      .Calculate = CalculateTorus,
      .Formulas = {.SlotSymbols = {"R", "D", "r", "d"},
                   .Lines = {{0, "V", 2 * Squared(Pi()) * Sym(1) * Squared(Sym(3))},
                             {1, "S", 4 * Squared(Pi()) * Sym(1) * Sym(3)}},
                   .Checks = {{2, 2 * Sym(1), TCheckKind::Equal, "平均直径 D 应等于 2R"},
                              {4, 2 * Sym(3), TCheckKind::Equal, "截面直径 d 应等于 2r"},
                              {3, Sym(1), TCheckKind::AtMost,
                               "截面半径 r 大于平均半径 R 时圆环自交，公式把重叠部分算了两次"}}},
  });
  records.push_back({
      .Kind = skBarrel,
      .DisplayName = "桶形",
      .Alias = "barrel",
      .SlotCaptions = {"D=", "d=", "l="},
      .DiagramFile = "p14.bmp",
      .DiagramFormat = {130, 115, 4},
      .BlankedResultLines = LinesUpTo(5),
      .LegendLines = Texts<5>({"D---中间断面直径", "d---底直径", "l---桶高", "", ""}),
      .FormulaLines = Texts<6>({"对于圆形桶板：", "V=1/12πl(2‹D²›+‹d²›)", "对于抛物线形桶板：",
                                "V=πl/15(2‹D²›+Db+3/4‹d²›)", "", ""}),
      .FormulaNotes = {"对于圆形桶板的体积V为近似值（开普勒桶形公式），略大于圆弧形桶板的实际体积"},
      .RequiredSlots = SlotsUpTo(3),
      .Calculate = CalculateBarrel,
      .Formulas = {.SlotSymbols = {"D", "d", "l"},
                   .Lines = {{0, "V",
                              Pi() * Sym(3) / 15 *
                                  (2 * Squared(Sym(1)) + Sym(1) * Sym(2) +
                                   3 / TExpr(4) * Squared(Sym(2)))},
                             {1, "V", Pi() * Sym(3) / 12 * (2 * Squared(Sym(1)) + Squared(Sym(2))),
                              true, "开普勒桶形公式，略大于圆弧形桶板的实际体积"}}},
  });
  records.push_back({
      .Kind = skEllipsoid,
      .DisplayName = "椭球体",
      .Alias = "ellipsoid",
      .SlotCaptions = {"a=", "b=", "c="},
      .DiagramFile = "p15.bmp",
      .DiagramFormat = {115, 115, 4},
      .BlankedResultLines = LinesUpTo(5),
      .LegendLines = Texts<5>({"a、b、c---半轴", "", "", "", ""}),
      .FormulaLines =
          Texts<6>({"V=4/3abcπ", "S=2πc.c+2πab(RF-k.RD/3)", "x=c.c/‹a²›，y=c.c/‹b²›",
                    "k=(1-x)(1-y)", "RF、RD---对称椭圆积分(x,y,1)", "半轴取绝对值，a≥b≥c"}),
      .FormulaNotes = {"半轴有一个为0时，椭球体压成椭圆薄片，S为其两面面积2πab"},
      .RequiredSlots = SlotsUpTo(3),
      .Calculate = CalculateEllipsoid,
      // Legendre's surface in Carlson's form holds for the axes in any order: it is
      // 4π·R_G(b²c², c²a², a²b²) with R_G written by R_F and R_D about its third argument.
      .Formulas = {.SlotSymbols = {"a", "b", "c"},
                   .Intermediates = {{"x", Squared(Sym(3)) / Squared(Sym(1))},
                                     {"y", Squared(Sym(3)) / Squared(Sym(2))}},
                   .Lines = {{0, "V", 4 / TExpr(3) * Pi() * Sym(1) * Sym(2) * Sym(3)},
                             {1, "S", EllipsoidSurfaceFormula(), false,
                              "R_F、R_D 为卡尔松对称椭圆积分；半轴按绝对值计",
                              EllipsoidSurfaceCases()}}},
  });
  return records;
}

}  // namespace geometry::detail
