// The sphere and the solids cut from it: sector, cap and zone.
#include "geometry/calculator_support.h"

namespace geometry::detail {
namespace {

// The multiples of π are stored as single long double constants, so that forming them adds no
// rounding steps to the calculations.
constexpr long double kFourPi = 12.5663706143591729541L;
constexpr long double kFourPiOverThree = 4.18879020478639098497L;
constexpr long double kTwoPiOverThree = 2.09439510239319549249L;

// For r = 3 both results are 36π, about 113.097: V = 4π/3·27 and S = 9·4π.
TCalculatorLines CalculateSphere(const TSlotTexts& texts) {
  const Extended r = Slot(texts, 1);
  const double V = (kFourPiOverThree * r * r * r).Stored();
  const double S = (r * r * kFourPi).Stored();
  return {{0, "   球的体积V=", V}, {1, "   球的表面积S=", S}};
}

// D is the diameter of the cap's base circle, h the cap's height.
TCalculatorLines CalculateSphericalSector(const TSlotTexts& texts) {
  // D affects the surface alone; the volume follows from r and h. The three are not independent,
  // and the record's check on slot 2 compares D with the value that r and h imply.
  const Extended r = Slot(texts, 1), D = Slot(texts, 2), h = Slot(texts, 3);
  const double V = (r * r * kTwoPiOverThree * h).Stored();
  // Two surfaces in one product: the 4h part is the cap, 2πrh, and the D part is the cone's side,
  // πrD/2. For r = 5, D = 8, h = 2 each is 20π, together 40π or about 125.66.
  const double S = ((kPi * r / 2) * (4 * h + D)).Stored();
  return {{0, "   球扇形的体积V=", V}, {1, "   球扇形的表面积S=", S}};
}

// The slots come as h, then r, the reverse of the sector's order. r is the radius of the sphere,
// not of the circle where it is cut.
TCalculatorLines CalculateSphericalCap(const TSlotTexts& texts) {
  const Extended h = Slot(texts, 1), r = Slot(texts, 2);
  // h = 2 and r = 5 give 4π·(5 − 2/3), about 54.45. At h = 2r the cap is the whole sphere and the
  // formula becomes 4πr³/3.
  const double V = ((h * h * kPi) * (r - h / 3)).Stored();
  const double curved = (kTwoPi * r * h).Stored();
  // The curved part and the flat base circle together. For h = 2, r = 5 that is 2π·18 = 36π: 20π
  // curved plus 16π for a base circle of radius 4.
  const double S = ((kPi * h) * (4 * r - h)).Stored();
  return {{0, "   球缺的体积V=", V}, {1, "   球缺的曲面积Sq=", curved}, {2, "   球缺的表面积S=", S}};
}

// V = πh/6 · (3r₁² + 3r₂² + h²); R enters only the surfaces.
TCalculatorLines CalculateSphericalZone(const TSlotTexts& texts) {
  // r1 and r2 are the radii of the two parallel base circles, R that of the sphere; swapping r1
  // and r2 changes none of the results.
  const Extended R = Slot(texts, 1), r1 = Slot(texts, 2), r2 = Slot(texts, 3), h = Slot(texts, 4);
  const Extended threeR1Squared = r1 * r1 * 3;
  const Extended threeBaseSquares = r2 * r2 * 3 + threeR1Squared;  // 3r₂² + 3r₁²
  const Extended bracket = h * h + threeBaseSquares;               // h² + 3r₂² + 3r₁²
  // For r1 = 4, r2 = 3, h = 1 the bracket is 1 + 27 + 48 = 76 and V is 76π/6, about 39.79.
  const double V = (bracket * (kPi * h / 6)).Stored();
  const double band = (kTwoPi * R * h).Stored();
  // The band is worked out again in Extended instead of adding the variable above, which has
  // already been rounded to double. With R = 5, r1 = 4, r2 = 3, h = 1 the sum is 25π + 10π = 35π.
  const double whole = ((r2 * r2 + r1 * r1) * kPi + kTwoPi * R * h).Stored();
  // Here Sq labels the whole surface and S the band alone, whereas the cap uses Sq for its curved
  // part. The record's Formulas use the same symbols on the same lines.
  return {{0, "   球带体的体积V=", V},
          {1, "   球带体的表面积Sq=", whole},
          {2, "   球带体的侧表面积S=", band}};
}

}  // namespace

// None of these records gives SlotKinds, so all their slots count as lengths.
std::vector<TSolidInfo> SphereRecords() {
  std::vector<TSolidInfo> records;
  // The diameter d appears in the texts alone; the one slot is r. Marks such as ‹r³› must enclose
  // a composite from the symbol table, or ExpandSymbolMarkup throws.
  records.push_back({
      .Kind = skSphere,
      .DisplayName = "球",
      .Alias = "sphere",
      .SlotCaptions = {"r="},
      .DiagramFile = "p9.bmp",
      .DiagramFormat = {130, 115, 4},
      .BlankedResultLines = LinesUpTo(5),
      .LegendLines = Texts<5>({"r---半径", "d---直径", "", "", ""}),
      .FormulaLines = Texts<6>({"V=4/3π‹r³›=π‹d³›/6=0.5236‹d³›", "S=4π‹r²›=π‹d²›", "", "", "", ""}),
      .RequiredSlots = SlotsUpTo(1),
      .Calculate = CalculateSphere,
      .Formulas = {.SlotSymbols = {"r"},
                   .Lines = {{0, "V", 4 / TExpr(3) * Pi() * Cubed(Sym(1))},
                             {1, "S", 4 * Pi() * Squared(Sym(1))}}},
  });
  // The check follows from the right triangle at the base circle: (D/2)² = h(2r − h). For r = 5
  // and h = 2 it expects D = 2·√(2·8) = 8.
  records.push_back({
      .Kind = skSphericalSector,
      .DisplayName = "球扇形",
      .Alias = "spherical-sector",
      .SlotCaptions = {"r=", "D=", "h="},
      .DiagramFile = "p10.bmp",
      .DiagramFormat = {130, 115, 4},
      .BlankedResultLines = LinesUpTo(5),
      .LegendLines = Texts<5>({"r---球半径", "d---弓形底圆直径", "h=弓形高", "", ""}),
      .FormulaLines = Texts<6>(
          {"V=2/3π‹r²›h=2.0944‹r²›h", "S=πr/2(4h+d)=1.57r(4h+d)", "", "", "", ""}),
      .RequiredSlots = SlotsUpTo(3),
      .Calculate = CalculateSphericalSector,
      .Formulas = {.SlotSymbols = {"r", "D", "h"},
                   .Lines = {{0, "V", 2 / TExpr(3) * Pi() * Squared(Sym(1)) * Sym(3)},
                             {1, "S", Pi() * Sym(1) / 2 * (4 * Sym(3) + Sym(2))}},
                   .Checks = {{2, 2 * Root(Sym(3) * (2 * Sym(1) - Sym(3))), TCheckKind::Equal,
                               "底圆直径 D 应由球半径 r 与弓形高 h 确定"}}},
  });
  // The bound r ≥ h/2 says that a cap is at most as high as the sphere's diameter. It also exposes
  // some cases of a cut circle's radius typed as r: a cap with h = 8 on a sphere of radius 5 has a
  // cut circle of radius 4, which just meets the bound, while h = 9 gives radius 3, below 4.5.
  records.push_back({
      .Kind = skSphericalCap,
      .DisplayName = "球缺",
      .Alias = "spherical-cap",
      .SlotCaptions = {"h=", "r="},
      .DiagramFile = "p11.bmp",
      .DiagramFormat = {130, 115, 4},
      .BlankedResultLines = LinesUpTo(5),
      .LegendLines = Texts<5>({"h---球缺的高", "r---球缺半径", "d---平切圆直径", "S曲---曲面面积",
                               "S----球缺表面积"}),
      .FormulaLines = Texts<6>({"V=π‹h²›(r-h/3)", "S曲=2πrh=π(‹d²›/4+‹h²›)", "S=πh(4r-h)",
                                "‹d²›=4h(2r-h)", "", ""}),
      .RequiredSlots = SlotsUpTo(2),
      .Calculate = CalculateSphericalCap,
      .Formulas = {.SlotSymbols = {"h", "r"},
                   .Lines = {{0, "V", Pi() * Squared(Sym(1)) * (Sym(2) - Sym(1) / 3)},
                             {1, "Sq", 2 * Pi() * Sym(2) * Sym(1)},
                             {2, "S", Pi() * Sym(1) * (4 * Sym(2) - Sym(1))}},
                   .Checks = {{2, Sym(1) / 2, TCheckKind::AtLeast,
                               "r 按球半径计算（不是平切圆半径），不小于 h/2"}}},
  });
  // The check finds R from the base r₁ and its distance to the centre. For r₁ = 4, r₂ = 3, h = 1
  // the distance is (16 − 9 − 1)/2 = 3 and R = √(16 + 9) = 5. With h = 7 it is −3, the centre
  // lying between the bases, and squaring gives the same R.
  records.push_back({
      .Kind = skSphericalZone,
      .DisplayName = "球带体",
      .Alias = "spherical-zone",
      .SlotCaptions = {"R=", "r1=", "r2=", "h="},
      .DiagramFile = "p13.bmp",
      .DiagramFormat = {115, 115, 4},
      .BlankedResultLines = LinesUpTo(5),
      .LegendLines = Texts<5>({"R---球半径", "‹r₁›、‹r₂›---底面半径", "h---腰高",
                               "h1---球心O至带底圆心O的距离", ""}),
      .FormulaLines = Texts<6>(
          {"V=πh/6(3‹r₁²›+3‹r₂²›+‹h²›)", "S=2πRh+π(‹r₁²›+‹r₂²›)", "S1=2πRh", "", "", ""}),
      .RequiredSlots = SlotsUpTo(4),
      .Calculate = CalculateSphericalZone,
      .Formulas = {.SlotSymbols = {"R", "r₁", "r₂", "h"},
                   .Lines = {{0, "V",
                              Pi() * Sym(4) / 6 *
                                  (3 * Squared(Sym(2)) + 3 * Squared(Sym(3)) + Squared(Sym(4)))},
                             {1, "Sq",
                              2 * Pi() * Sym(1) * Sym(4) +
                                  Pi() * (Squared(Sym(2)) + Squared(Sym(3)))},
                             {2, "S", 2 * Pi() * Sym(1) * Sym(4)}},
                   // The base r₁ lies (r₁² − r₂² − h²)/2h from the centre, signed.
                   .Checks = {{1,
                               Root(Squared(Sym(2)) +
                                    Squared((Squared(Sym(2)) - Squared(Sym(3)) - Squared(Sym(4))) /
                                            (2 * Sym(4)))),
                               TCheckKind::Equal, "球半径 R 应由两底面半径与腰高确定"}}},
  });
  return records;
}

}  // namespace geometry::detail
