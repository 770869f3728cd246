// The worked examples of every solid: slot texts in, result lines out.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "geometry/calc_frame.h"

namespace geometry {
namespace {

// One worked example: the typed texts by slot position and the complete lines they must give. The
// number in each pair is the index the line carries, not its place in the list: the trapezoidal
// body writes a single line, and its index is 3.
struct TExample {
  TSolidKind Kind;
  std::vector<std::string> Slots;
  std::vector<std::pair<int, std::string>> Lines;  // line index, full text, in writing order
};

// Fills the slots from the front, so a text's position in the list decides which dimension it
// stands for. Slots past the end of the list keep what a default TSlotTexts holds; the list must
// not be longer than TSlotTexts has room for.
TSlotTexts SlotTexts(const std::vector<std::string>& slots) {
  TSlotTexts texts;
  for (std::size_t i = 0; i < slots.size(); ++i) texts[i] = slots[i];
  return texts;
}

// Runs one example through ComputeSolid and compares the lines in order, index as well as text, so
// two correct lines written in swapped order fail. A failing ASSERT returns from this helper only,
// and the caller's loop goes on with its next example.
void ExpectLines(const TExample& example) {
  const TSolidInfo& solid = SolidCatalog::InfoOf(example.Kind);
  std::string slots;
  // The quotes make an empty slot or a stray blank visible in the failure message.
  for (const auto& s : example.Slots) slots += "\"" + s + "\" ";
  SCOPED_TRACE(solid.DisplayName + " " + slots);
  const TCalcOutcome outcome = ComputeSolid(solid, SlotTexts(example.Slots));
  ASSERT_FALSE(outcome.MissingInput);
  // Has to stop on a difference in length, because the loop below indexes both lists with one
  // counter.
  ASSERT_EQ(outcome.ResultLines.size(), example.Lines.size());
  for (std::size_t i = 0; i < example.Lines.size(); ++i) {
    EXPECT_EQ(outcome.ResultLines[i].LineIndex, example.Lines[i].first);
    EXPECT_EQ(LineText(outcome.ResultLines[i]), example.Lines[i].second);
  }
}

// Where each solid writes its result lines and the label each begins with, in writing order.
const std::map<TSolidKind, std::vector<std::pair<int, std::string>>> kResultLabels = {
    {skCuboid, {{0, "   长方体的体积V="}, {1, "   长方体的表面积S="}, {2, "   长方体的侧表面积S1="}}},
    {skPyramid, {{0, "   棱锥的体积V="}, {1, "   棱锥的表面积S="}, {2, "   棱锥的侧表面积S1="}}},
    {skPyramidFrustum, {{0, "   棱台的体积V="}, {1, "   棱台的表面积S="}, {2, "   棱台的侧表面积S1="}}},
    {skTrapezoidalBody, {{3, "    梯形体的体积V="}}},
    {skCylinderAndTube,
     {{0, "   圆柱的体积V="},
      {1, "   圆柱的表面积S="},
      {2, "   圆柱的侧表面积S1="},
      {3, "   空心直圆柱的体积V="},
      {4, "   空心直圆柱表面积S="},
      {5, "   空心直圆柱侧表面积S1="}}},
    {skTruncatedCylinder,
     {{0, "   斜截直园柱的体积V="}, {1, "   斜截直园柱的表面积S="}, {2, "   斜截直园柱的侧表面积S1="}}},
    {skRightCone, {{0, "   直圆锥的体积V="}, {1, "   直圆锥的表面积S="}, {2, "   直圆锥的侧表面积S1="}}},
    {skConeFrustum, {{0, "   园台的体积V="}, {1, "   园台的表面积S="}, {2, "   园台的侧表面积S1="}}},
    {skCrossedCylinders, {{3, "    交叉圆柱体的体积V="}}},
    {skSphere, {{0, "   球的体积V="}, {1, "   球的表面积S="}}},
    {skSphericalSector, {{0, "   球扇形的体积V="}, {1, "   球扇形的表面积S="}}},
    {skSphericalCap, {{0, "   球缺的体积V="}, {1, "   球缺的曲面积Sq="}, {2, "   球缺的表面积S="}}},
    {skSphericalZone,
     {{0, "   球带体的体积V="}, {1, "   球带体的表面积Sq="}, {2, "   球带体的侧表面积S="}}},
    {skTorus, {{0, "   圆环体的体积V="}, {1, "   圆环体的表面积S="}}},
    {skBarrel, {{0, "   对于抛物线桶板的体积V="}, {1, "   对于圆形桶板的体积V="}}},
    {skEllipsoid, {{0, "   椭球体的体积V="}, {1, "   椭球体的表面积S="}}},
};

// Short form for examples that check values only: each value goes after its line's label.
TExample Values(TSolidKind kind, std::vector<std::string> slots,
                std::initializer_list<const char*> values) {
  // A kind without a row in kResultLabels makes at() throw, which fails the test. The triangular
  // prism has no row, so its example spells out its lines in full.
  const std::vector<std::pair<int, std::string>>& labels = kResultLabels.at(kind);
  TExample example{kind, std::move(slots), {}};
  std::size_t i = 0;
  for (const char* value : values) {
    // More values than labels throw here. Fewer values only make Lines shorter, and the size
    // comparison in ExpectLines then reports it.
    const auto& [index, label] = labels.at(i++);
    // The value follows the label unchanged, so a value given as " 1E18" keeps its blank after the
    // equals sign.
    example.Lines.emplace_back(index, label + value);
  }
  return example;
}

// Cuboid 2, 3, 4 has S = 2 · (6 + 8 + 12) = 52, and S1 leaves out the two 2 × 3 faces: 52 − 12 =
// 40. The volume 0.5 · 0.5 · 0.25 is exactly 0.0625 and must read 0.063, where rounding ties to
// even would give 0.062. Negative edges are computed like others: −1, 2, 3 gives S = 2 · (−2 − 3 +
// 6) = 2.
TEST(Calculators, PrismsAndPyramids) {
  // The frustum's first two slots are its base areas: 4 and 9 with height 3 give V = 3/3 · (4 + 9
  // + √36) = 19. Its lateral surface is 4 faces of area 5, so S = 20 + 13 = 33. A pyramid with a
  // face count of 0 keeps its volume and has its base as the whole surface.
  const TExample examples[] = {
      {skCuboid,
       {"2", "3", "4"},
       {{0, "   长方体的体积V=24.000"}, {1, "   长方体的表面积S=52.000"}, {2, "   长方体的侧表面积S1=40.000"}}},
      Values(skCuboid, {"0.5", "0.5", "0.25"}, {"0.063", "1.000", "0.500"}),
      Values(skCuboid, {"-1", "2", "3"}, {"-6.000", "2.000", "6.000"}),
      Values(skCuboid, {"1000000", "1000000", "1000000"},
             {" 1E18", "6000000000000.000", "4000000000000.000"}),
      {skTriangularPrism,
       {"3", "4", "5", "10", "6"},
       {{0, "   三棱柱的体积V=60.000"}, {1, "   三棱柱的表面积S=132.000"}, {2, "   三棱柱的侧表面积S1=120.000"}}},
      // Four lateral triangles of area 5 over a base of 10.
      {skPyramid,
       {"4", "10", "3", "5"},
       {{0, "   棱锥的体积V=10.000"}, {1, "   棱锥的表面积S=30.000"}, {2, "   棱锥的侧表面积S1=20.000"}}},
      Values(skPyramid, {"3", "10", "3", "2.5"}, {"10.000", "17.500", "7.500"}),
      Values(skPyramid, {"0", "10", "3", "5"}, {"10.000", "10.000", "0.000"}),
      {skPyramidFrustum,
       {"4", "9", "3", "5", "4"},
       {{0, "   棱台的体积V=19.000"}, {1, "   棱台的表面积S=33.000"}, {2, "   棱台的侧表面积S1=20.000"}}},
      Values(skPyramidFrustum, {"2", "3", "1", "1", "1"}, {"2.483", "6.000", "1.000"}),
      Values(skPyramidFrustum, {"0", "9", "3", "1", "1"}, {"9.000", "10.000", "1.000"}),
      {skTrapezoidalBody, {"2", "3", "1", "2", "6"}, {{3, "    梯形体的体积V=23.000"}}},
      Values(skTrapezoidalBody, {"4", "6", "2", "3", "3"}, {"42.000"}),
  };
  for (const auto& example : examples) ExpectLines(example);
}

// A tube with inner radius 0 and wall 1 equals the solid cylinder on all three lines. With inner
// radius 3 inside outer radius 2 the surface is 2π · 5 · 1 + 2π · (4 − 9) = 0. The cut cylinder's
// 30 is radians: 1/cos(30) is about 6.483, so S = 2π + π · 7.483 = 29.791.
TEST(Calculators, CylindersAndCones) {
  // Cone radius −3 still gives slant height 5, since it enters squared there, while the lateral
  // surface π · (−3) · 5 is negative and S = 9π − 15π = −18.850. The cone frustum uses the slant
  // height as typed: 4.472 gives π · 8 · 4.472 = 112.394, where the exact √20 would give 112.397.
  const TExample examples[] = {
      // The tube's volume is 2π·p·t·h with the mean radius p = 2.5: 25π.
      {skCylinderAndTube,
       {"3", "2", "1", "5"},
       {{0, "   圆柱的体积V=141.372"},
        {1, "   圆柱的表面积S=150.796"},
        {2, "   圆柱的侧表面积S1=94.248"},
        {3, "   空心直圆柱的体积V=78.540"},
        {4, "   空心直圆柱表面积S=188.496"},
        {5, "   空心直圆柱侧表面积S1=157.080"}}},
      Values(skCylinderAndTube, {"1", "0", "1", "1"},
             {"3.142", "12.566", "6.283", "3.142", "12.566", "6.283"}),
      Values(skCylinderAndTube, {"2", "3", "1", "1"},
             {"12.566", "37.699", "12.566", "15.708", "0.000", "31.416"}),
      {skTruncatedCylinder,
       {"3", "5", "2", "0.5"},
       {{0, "   斜截直园柱的体积V=50.265"},
        {1, "   斜截直园柱的表面积S=77.151"},
        {2, "   斜截直园柱的侧表面积S1=50.265"}}},
      Values(skTruncatedCylinder, {"3", "3", "2", "0"}, {"37.699", "62.832", "37.699"}),
      Values(skTruncatedCylinder, {"2", "4", "1", "1"}, {"9.425", "27.806", "18.850"}),
      Values(skTruncatedCylinder, {"1", "1", "1", "0"}, {"3.142", "12.566", "6.283"}),
      Values(skTruncatedCylinder, {"1", "1", "1", "30"}, {"3.142", "29.791", "6.283"}),
      {skRightCone,
       {"3", "4"},
       {{0, "   直圆锥的体积V=37.699"}, {1, "   直圆锥的表面积S=75.398"}, {2, "   直圆锥的侧表面积S1=47.124"}}},
      Values(skRightCone, {"1", "0"}, {"0.000", "6.283", "3.142"}),
      Values(skRightCone, {"-3", "4"}, {"37.699", "-18.850", "-47.124"}),
      {skConeFrustum,
       {"4", "1", "4", "5"},
       {{0, "   园台的体积V=87.965"}, {1, "   园台的表面积S=131.947"}, {2, "   园台的侧表面积S1=78.540"}}},
      Values(skConeFrustum, {"2", "2", "3", "3"}, {"37.699", "62.832", "37.699"}),
      Values(skConeFrustum, {"5", "3", "4", "4.472"}, {"205.251", "219.208", "112.394"}),
      // V = πr²(l + l1) − 16r³/3: 4π · 18 − 128/3.
      {skCrossedCylinders, {"2", "10", "8"}, {{3, "    交叉圆柱体的体积V=183.528"}}},
      // Cylinders shorter than their diameter share less than 16r³/3. For r = l = l1 = 1 the
      // shared section is the unit square for |z| ≤ √3/2 and 4(1 − z²) beyond: √3 + 16/3 − 3√3
      // together, so V = 2π − 16/3 + 2√3.
      Values(skCrossedCylinders, {"1", "1", "1"}, {"4.414"}),
      Values(skCrossedCylinders, {"1", "0", "0"}, {"0.000"}),
      Values(skCrossedCylinders, {"0", "10", "8"}, {"0.000"}),
      Values(skCrossedCylinders, {"0", "0", "0"}, {"0.000"}),
  };
  for (const auto& example : examples) ExpectLines(example);
}

TEST(Calculators, SphereFamily) {
  // Radius −1 flips the sign of the sphere's volume, a cube, but not of its surface, a square. The
  // cap takes its height first and the sphere's radius second, so 2, 1 is a whole sphere. The
  // sector's surface uses the typed base diameter: 3π · (2 · 1 + 4/2) = 37.699.
  const TExample examples[] = {
      {skSphere, {"2"}, {{0, "   球的体积V=33.510"}, {1, "   球的表面积S=50.265"}}},
      Values(skSphere, {"1"}, {"4.189", "12.566"}),
      Values(skSphere, {"0"}, {"0.000", "0.000"}),
      Values(skSphere, {"-1"}, {"-4.189", "12.566"}),
      {skSphericalSector,
       {"3", "4", "1"},
       {{0, "   球扇形的体积V=18.850"}, {1, "   球扇形的表面积S=37.699"}}},
      Values(skSphericalSector, {"1", "2", "1"}, {"2.094", "9.425"}),
      {skSphericalCap,
       {"1", "3"},
       {{0, "   球缺的体积V=8.378"}, {1, "   球缺的曲面积Sq=18.850"}, {2, "   球缺的表面积S=34.558"}}},
      Values(skSphericalCap, {"2", "1"}, {"4.189", "12.566", "12.566"}),
      Values(skSphericalCap, {"0", "7"}, {"0.000", "0.000", "0.000"}),
      // V = πh/6 · (3r₁² + 3r₂² + h²) = 76π/6.
      {skSphericalZone,
       {"5", "4", "3", "1"},
       {{0, "   球带体的体积V=39.794"},
        {1, "   球带体的表面积Sq=109.956"},
        {2, "   球带体的侧表面积S=31.416"}}},
      // A zone covering the whole sphere has the sphere's volume and surface.
      Values(skSphericalZone, {"1", "0", "0", "2"}, {"4.189", "12.566", "12.566"}),
      Values(skSphericalZone, {"0", "0", "0", "0"}, {"0.000", "0.000", "0.000"}),
  };
  for (const auto& example : examples) ExpectLines(example);
}

TEST(Calculators, TorusBarrelAndEllipsoid) {
  // The barrel with D = 4, d = 2, l = 6 gives 6π/15 · (32 + 8 + 3) = 54.035 for parabolic staves
  // and 6π/12 · (32 + 4) = 56.549 for circular ones. When D equals d both reduce to a cylinder, so
  // the two lines agree.
  const TExample examples[] = {
      {skTorus,
       {"10", "20", "3", "6"},
       {{0, "   圆环体的体积V=1776.529"}, {1, "   圆环体的表面积S=1184.353"}}},
      // D and d only have to be filled in.
      Values(skTorus, {"10", "-", "3", "."}, {"1776.529", "1184.353"}),
      Values(skTorus, {"1", "x", "2", "y"}, {"78.957", "78.957"}),
      {skBarrel,
       {"4", "2", "6"},
       {{0, "   对于抛物线桶板的体积V=54.035"}, {1, "   对于圆形桶板的体积V=56.549"}}},
      Values(skBarrel, {"2", "2", "1"}, {"3.142", "3.142"}),
      Values(skBarrel, {"4", "2", "0"}, {"0.000", "0.000"}),
      // The surface of the ellipsoid with semi-axes 3, 4 and 5 is 199.45505936 (a numerical
      // integral over its surface); a unit sphere has 4π. The volume keeps the sign of abc, the
      // surface is that of the axes' magnitudes.
      {skEllipsoid,
       {"3", "4", "5"},
       {{0, "   椭球体的体积V=251.327"}, {1, "   椭球体的表面积S=199.455"}}},
      Values(skEllipsoid, {"1", "1", "1"}, {"4.189", "12.566"}),
      Values(skEllipsoid, {"-3", "4", "5"}, {"-251.327", "199.455"}),
  };
  for (const auto& example : examples) ExpectLines(example);
}

// Zero in every slot makes some formulas divide by zero or take the root of nothing. The
// comparison with "0.000" also rules out a printed NaN or a minus sign before the zero.
TEST(Calculators, AllZeroSlotsGiveZeroOnEveryLine) {
  for (const TSolidInfo& solid : SolidCatalog::All()) {
    TSlotTexts zeros;
    // Fills the whole array, including slots a solid with fewer dimensions does not have.
    zeros.fill("0");
    const TCalcOutcome outcome = ComputeSolid(solid, zeros);
    for (const TResultLine& line : outcome.ResultLines) {
      EXPECT_EQ(FormatResult(line.Value), "0.000") << LineText(line);
    }
  }
}

}  // namespace
}  // namespace geometry
