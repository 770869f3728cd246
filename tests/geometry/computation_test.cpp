// The computation a sheet shows and the checks of redundant dimensions, against texts and values
// worked by hand.
#include "geometry/computation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace geometry {
namespace {

// Builds the slots from texts as a user would type them, in slot order. Slots after the last text
// stay as a default TSlotTexts has them, and the list must fit into TSlotTexts.
TSlotTexts Slots(std::initializer_list<const char*> typed) {
  TSlotTexts texts;
  std::size_t i = 0;
  for (const char* text : typed) texts[i++] = text;
  return texts;
}

// One line's steps, intermediates first, each as "symbol = formula = substituted = result".
std::vector<std::string> Steps(const TLineComputation& line) {
  // Flattening the steps into one list lets a single comparison cover their number, their order
  // and their wording.
  std::vector<std::string> steps;
  for (const TComputationStep& step : line.Intermediates) steps.push_back(StepText(step));
  steps.push_back(StepText(line.Formula));
  return steps;
}

// One line of one solid's computation, with the texts it must show. The inputs stay raw, blanks
// and unfinished numbers included, because turning " 4.0" into 4 and "3." into 3 is part of what
// is tested.
struct TComputationCase {
  // Becomes part of the test's name once every character other than a letter or digit is replaced
  // by an underscore, so two names must still differ after that.
  const char* Name;
  TSolidKind Kind;
  std::vector<const char*> Typed;
  // The index the line carries, not its position among the solid's lines. The crossed cylinders
  // have a single line, and its index is 3.
  int LineIndex;
  // Without the leading spaces the result line's label has: "   圆柱的体积V=" there is "圆柱的体积V=" here.
  std::string Caption;
  // One text per step. A line that needs no intermediate value has a single entry; the cone's
  // surface has two, since l = 5.000 has to be known before S can be written with it.
  std::vector<std::string> Expected;
};

// Values: tube 10, 2, 3, 5: V = 500π, mean radius 6, Vt = 180π, St = 120π + 192π; right cone 3,
// 4: l = 5, V = 12π, S1 = 15π, S = 24π; zone 5, 4.0, 3, 1: V = π/6 · 76; cut cylinder 1, 3, 1,
// 0: S = 4π + 2π; sphere −1: V = −4π/3, 1e1: V = 4000π/3; crossed cylinders 1, 10, 10:
// V = 20π − 16/3; trapezoidal body 2, 3, 1, 1, 6: V = 6 + 12 + 1.
const TComputationCase kCases[] = {
    {"tube solid volume",
     skCylinderAndTube,
     {"10", "2", "3", "5"},
     0,
     "圆柱的体积V=",
     {"V = π × R² × h = π × 10² × 5 = 1570.796"}},
    {"tube hollow volume, mean radius first",
     skCylinderAndTube,
     {"10", "2", "3", "5"},
     3,
     "空心直圆柱的体积V=",
     {"p = (R + r)/2 = (10 + 2)/2 = 6.000",
      "V = 2 × π × p × t × h = 2 × π × 6.000 × 3 × 5 = 565.487"}},
    {"tube hollow surface",
     skCylinderAndTube,
     {"10", "2", "3", "5"},
     4,
     "空心直圆柱表面积S=",
     {"S = 2 × π × (R + r) × h + 2 × π × (R² − r²) = 2 × π × (10 + 2) × 5 + 2 × π × (10² − 2²)"
      " = 980.177"}},
    {"right cone, slant height first",
     skRightCone,
     {"3", "4"},
     1,
     "直圆锥的表面积S=",
     {"l = √(h² + r²) = √(4² + 3²) = 5.000",
      "S = π × r² + π × r × l = π × 3² + π × 3 × 5.000 = 75.398"}},
    {"right cone volume",
     skRightCone,
     {"3", "4"},
     0,
     "直圆锥的体积V=",
     {"V = 1/3 × π × r² × h = 1/3 × π × 3² × 4 = 37.699"}},
    {"zone takes the typed value in its plain form",
     skSphericalZone,
     {"5", " 4.0", "3.", "1"},
     0,
     "球带体的体积V=",
     {"V = π × h/6 × (3 × r₁² + 3 × r₂² + h²) = π × 1/6 × (3 × 4² + 3 × 3² + 1²) = 39.794"}},
    {"cut cylinder's cosine",
     skTruncatedCylinder,
     {"1", "3", "1", "0"},
     1,
     "斜截直园柱的表面积S=",
     {"S = π × r × (h₁ + h₂) + π × r² × (1 + 1/cos(α)) = π × 1 × (1 + 3) + π × 1² × (1 + 1/cos(0))"
      " = 18.850"}},
    {"negative value in parentheses",
     skSphere,
     {"-1"},
     0,
     "球的体积V=",
     {"V = 4/3 × π × r³ = 4/3 × π × (-1)³ = -4.189"}},
    {"exponent form put in as a plain number",
     skSphere,
     {"1e1"},
     0,
     "球的体积V=",
     {"V = 4/3 × π × r³ = 4/3 × π × 10³ = 4188.790"}},
    {"leading zeros and a bare exponent mark dropped",
     skSphere,
     {"0001e"},
     1,
     "球的表面积S=",
     {"S = 4 × π × r² = 4 × π × 1² = 12.566"}},
    // √(500² + 300²) = 100√34 = 583.09518948...; π·300·583.0951895 = 549554.2691 to the printed
    // thousandth, where three decimals (583.095) would give 549554.091.
    {"right cone's slant height to the digits its surface needs",
     skRightCone,
     {"300", "500"},
     2,
     "直圆锥的侧表面积S1=",
     {"l = √(h² + r²) = √(500² + 300²) = 583.0951895", "S1 = π × r × l = π × 300 × 583.0951895 = 549554.269"}},
    // (271 + 176.805)/2 = 223.9025 exactly.
    {"tube's mean radius with its fourth decimal",
     skCylinderAndTube,
     {"271", "176.805", "94.195", "1567.8"},
     3,
     "空心直圆柱的体积V=",
     {"p = (R + r)/2 = (271 + 176.805)/2 = 223.9025",
      "V = 2 × π × p × t × h = 2 × π × 223.9025 × 94.195 × 1567.8 = 207757792.292"}},
    {"crossed cylinders' shared core",
     skCrossedCylinders,
     {"1", "10", "10"},
     3,
     "交叉圆柱体的体积V=",
     {"V = π × r² × (l + l₁) − 16 × r³/3 = π × 1² × (10 + 10) − 16 × 1³/3 = 57.499"}},
    // A flat ellipsoid is the disc's two faces, 2π·3·2 = 12π.
    {"ellipsoid flattened to a disc",
     skEllipsoid,
     {"3", "2", "0"},
     1,
     "椭球体的表面积S=",
     {"S = 2 × π × |a| × |b| = 2 × π × |3| × |2| = 37.699"}},
    // r = 1, l = 1, l₁ = 3: the short cylinder does not pass through; z = √(1 − 1/4) = √3/2,
    // shared 16/3 − (√3/2)·15/3 + 2·arccos(1/2) = 16/3 − 5√3/2 + 2π/3 = 3.0976, V = 4π − that
    // = 9.469; with z written 0.866 the bracket is 3.0977 and V still 9.469.
    {"crossed cylinders, the short one not through",
     skCrossedCylinders,
     {"1", "1", "3"},
     3,
     "交叉圆柱体的体积V=",
     {"z = √(r² − (l/2)²) = √(1² − (1/2)²) = 0.866",
      "V = π × r² × (l + l₁) − (16 × r³/3 − z × (16 × r² − l²)/3 + 2 × l × r² × arccos(l/(2 × r)))"
      " = π × 1² × (1 + 3) − (16 × 1³/3 − 0.866 × (16 × 1² − 1²)/3 + 2 × 1 × 1² × arccos(1/(2 × 1)))"
      " = 9.469"}},
    {"trapezoidal body",
     skTrapezoidalBody,
     {"2", "3", "1", "1", "6"},
     3,
     "梯形体的体积V=",
     {"V = h/6 × (a × b + (a + a₁) × (b + b₁) + a₁ × b₁) = 6/6 × (2 × 3 + (2 + 1) × (3 + 1) + 1 × "
      "1)"
      " = 19.000"}},
};

// Carries nothing of its own; it gives the parameterised test below a suite name to be
// instantiated with.
class ComputationTextTest : public ::testing::TestWithParam<TComputationCase> {};

// Computes the solid, has DescribeComputation explain the outcome and picks out one line to
// compare. The same texts go to both calls, because the description puts the typed values into the
// formula while the outcome supplies the results.
TEST_P(ComputationTextTest, LineReadsAsWorkedByHand) {
  const TComputationCase& c = GetParam();
  const TSolidInfo& solid = SolidCatalog::InfoOf(c.Kind);
  TSlotTexts texts;
  for (std::size_t i = 0; i < c.Typed.size(); ++i) texts[i] = c.Typed[i];
  const std::vector<TLineComputation> lines =
      DescribeComputation(solid, texts, ComputeSolid(solid, texts));
  // Searched by index, since the position in the vector depends on how many lines the solid has.
  const auto line = std::find_if(lines.begin(), lines.end(), [&](const TLineComputation& l) {
    return l.LineIndex == c.LineIndex;
  });
  // Has to end the test when the line is absent, because the end iterator must not be dereferenced
  // below.
  ASSERT_NE(line, lines.end());
  EXPECT_EQ(line->Caption, c.Caption);
  EXPECT_EQ(Steps(*line), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(WorkedByHand, ComputationTextTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TComputationCase>& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names. "right cone, slant height first" becomes
                           // "right_cone__slant_height_first", with the comma and the blank each
                           // giving an underscore. The cast to unsigned char keeps isalnum defined
                           // for negative char values.
                           std::string name = info.param.Name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// The case a formula with several takes is named beside it.
TEST(ComputationText, CaseOfTheFormulaIsNamed) {
  const TSolidInfo& crossing = SolidCatalog::InfoOf(skCrossedCylinders);
  // With r = 1 the limit 2r is 2. Lengths 2 and 2 lie exactly on it and count as passing through.
  // When just one cylinder is shorter, the text names which; when both are, the order of l and l₁
  // selects the wording, 1 and 1.5 giving l ≤ l₁, 1.5 and 1 giving l₁ < l.
  const struct {
    TSlotTexts Texts;
    std::string Case;
  } cases[] = {{Slots({"1", "2", "2"}), "l ≥ 2r，l₁ ≥ 2r：两圆柱互相穿过"},
               {Slots({"1", "5", "1"}), "l ≥ 2r > l₁：短圆柱未穿过"},
               {Slots({"1", "1", "5"}), "l₁ ≥ 2r > l：短圆柱未穿过"},
               {Slots({"1", "1", "1.5"}), "l ≤ l₁ < 2r：两圆柱均未穿过"},
               {Slots({"1", "1.5", "1"}), "l₁ < l < 2r：两圆柱均未穿过"}};
  for (const auto& c : cases) {
    const std::vector<TLineComputation> lines =
        DescribeComputation(crossing, c.Texts, ComputeSolid(crossing, c.Texts));
    // The loop reads the first line, so anything but one line has to stop the test here.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Case, c.Case);
  }
  const TSolidInfo& ellipsoid = SolidCatalog::InfoOf(skEllipsoid);
  // The first semi-axis is 0, which turns the surface formula into the two faces of a flat
  // ellipse. Index 1 is the surface line; the volume comes before it.
  const TSlotTexts flat = Slots({"0", "2", "3"});
  EXPECT_EQ(DescribeComputation(ellipsoid, flat, ComputeSolid(ellipsoid, flat)).at(1).Case,
            "a = 0：压成椭圆薄片，S 为其两面面积");
}

// With a decimal comma, function arguments are parted by "；" so that "0,25" stays one number.
TEST(ComputationText, DecimalCommaPartsFunctionArguments) {
  // The separator is a setting shared by the whole program, so it has to be put back for the tests
  // that run after this one.
  SetDecimalSeparator(",");
  const TSolidInfo& ellipsoid = SolidCatalog::InfoOf(skEllipsoid);
  // With semi-axes 4, 2 and 1 the arguments are (1/4)² and (1/2)². The first needs a fourth
  // decimal and appears as 0,0625, the second as 0,250.
  const TSlotTexts texts = Slots({"4", "2", "1"});
  const std::vector<TLineComputation> lines =
      DescribeComputation(ellipsoid, texts, ComputeSolid(ellipsoid, texts));
  // Restored before the first check: a failing ASSERT leaves the test at once and would otherwise
  // carry the comma into later ones.
  SetDecimalSeparator(".");
  ASSERT_EQ(lines.size(), 2u);
  // x = 1/16, y = 1/4.
  EXPECT_NE(lines[1].Formula.Substituted.find("R_F(0,0625；0,250；1)"), std::string::npos)
      << lines[1].Formula.Substituted;
  // The formula in symbols must not part its arguments with a comma either, although it contains
  // no decimal number that could be misread.
  EXPECT_EQ(lines[1].Formula.Symbolic.find(", "), std::string::npos);
}

TEST(ComputationText, LinesComeInPanelOrderAndTheKeplerLineIsMarked) {
  const TSolidInfo& barrel = SolidCatalog::InfoOf(skBarrel);
  const TSlotTexts texts = Slots({"2", "1", "3"});
  TCalcOutcome outcome = ComputeSolid(barrel, texts);
  // Reversing the lines makes the order of the outcome wrong on purpose. The description must come
  // back sorted by line index, 0 before 1, and not in the order it was handed.
  std::reverse(outcome.ResultLines.begin(), outcome.ResultLines.end());
  const std::vector<TLineComputation> lines = DescribeComputation(barrel, texts, outcome);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].LineIndex, 0);
  EXPECT_FALSE(lines[0].Approximate);
  EXPECT_EQ(lines[1].LineIndex, 1);
  EXPECT_TRUE(lines[1].Approximate);
  // πl/12 · (2D² + d²) = π · 3/12 · 9 = 9π/4.
  EXPECT_EQ(StepText(lines[1].Formula),
            "V = π × l/12 × (2 × D² + d²) = π × 3/12 × (2 × 2² + 1²) = 7.069");
}

// A line the solid does not describe (a fabricated outcome) is left out, not invented.
TEST(ComputationText, LinesWithoutDescriptionAreLeftOut) {
  const TSolidInfo& sphere = SolidCatalog::InfoOf(skSphere);
  TCalcOutcome outcome;
  // Index 5 belongs to no line of the sphere and stands first, so a description that stopped at an
  // unknown line, or matched lines by position, would fail. The second value is 4π, the surface
  // for radius 1.
  outcome.ResultLines = {{5, "   其他=", 1.0}, {1, "   球的表面积S=", 12.566370614359172}};
  const std::vector<TLineComputation> lines = DescribeComputation(sphere, Slots({"1"}), outcome);
  // Only the surface line may be left, which makes index 0 below refer to it.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(StepText(lines[0].Formula), "S = 4 × π × r² = 4 × π × 1² = 12.566");
}

// One redundant dimension compared with the value the other dimensions imply. The expected
// verdicts fit a tolerance of half a unit of the last typed digit: 4.123 against 4.12310563 is off
// by 0.0001 and agrees within 0.0005, while 4.13 is off by 0.007 and exceeds 0.005. Typing more
// digits therefore makes the check stricter: 5.000004 against 5 already disagrees.
struct TCheckCase {
  const char* Name;
  TSolidKind Kind;
  std::vector<const char*> Typed;
  // Names the slot being checked as its caption does, so the cut cylinder's angle is "a=" here
  // although the formula writes α.
  std::string Caption;
  std::string ImpliedFormula;
  // Written with up to nine significant digits, as in 4.47213595. A limit instead of a value shows
  // its sign, as in "≥ 0.5", and a dash means that no value can be worked out.
  std::string Implied;
  // A dash goes with two verdicts. Dimensions that cannot exist together, such as edges 1, 1, 3 or
  // a cap higher than its sphere, are Inconsistent. A zero divisor, such as a zone of height 0,
  // leaves the question open and gives Undetermined.
  TCheckVerdict Verdict;
};

// Implied values by hand: 5 − 3 = 2; √(3² + 4²) = 5; 2√(1·5) = 4.47213595; arctan(2/2) = π/4 =
// 0.785398163; Heron of 3, 4, 5 is 6; the zone 4, 3, 1 has its lower base 3 from the centre,
// R = √(16 + 9) = 5, and 4, 3, 7 has it 3 on the other side, R = 5 again.
const TCheckCase kChecks[] = {
    {"tube wall agrees",
     skCylinderAndTube,
     {"5", "3", "2", "1"},
     "t=",
     "t = R − r",
     "2",
     TCheckVerdict::Consistent},
    {"tube wall halves the hollow volume",
     skCylinderAndTube,
     {"5", "3", "1", "1"},
     "t=",
     "t = R − r",
     "2",
     TCheckVerdict::Inconsistent},
    {"frustum slant agrees",
     skConeFrustum,
     {"4", "1", "4", "5"},
     "l=",
     "l = √((R − r)² + h²)",
     "5",
     TCheckVerdict::Consistent},
    {"frustum slant six decimals off by four units",
     skConeFrustum,
     {"4", "1", "4", "5.000004"},
     "l=",
     "l = √((R − r)² + h²)",
     "5",
     TCheckVerdict::Inconsistent},
    {"frustum slant to its three typed decimals",
     skConeFrustum,
     {"3", "2", "4", "4.123"},
     "l=",
     "l = √((R − r)² + h²)",
     "4.12310563",
     TCheckVerdict::Consistent},
    {"frustum slant off in the second decimal",
     skConeFrustum,
     {"3", "2", "4", "4.13"},
     "l=",
     "l = √((R − r)² + h²)",
     "4.12310563",
     TCheckVerdict::Inconsistent},
    {"cut angle to its four typed decimals",
     skTruncatedCylinder,
     {"1", "3", "2", "0.4636"},
     "a=",
     "α = arctan((h₂ − h₁)/(2 × r))",
     "0.463647609",
     TCheckVerdict::Consistent},
    {"frustum slant two millionths off",
     skConeFrustum,
     {"4", "1", "4", "5.00001"},
     "l=",
     "l = √((R − r)² + h²)",
     "5",
     TCheckVerdict::Inconsistent},
    {"sector base diameter off",
     skSphericalSector,
     {"3", "4.0", "1"},
     "D=",
     "D = 2 × √(h × (2 × r − h))",
     "4.47213595",
     TCheckVerdict::Inconsistent},
    {"sector base diameter agrees",
     skSphericalSector,
     {"3", "4.472135955", "1"},
     "D=",
     "D = 2 × √(h × (2 × r − h))",
     "4.47213595",
     TCheckVerdict::Consistent},
    {"sector cap higher than the sphere",
     skSphericalSector,
     {"1", "2", "3"},
     "D=",
     "D = 2 × √(h × (2 × r − h))",
     "—",
     TCheckVerdict::Inconsistent},
    {"cut angle agrees",
     skTruncatedCylinder,
     {"1", "3", "1", "0.785398163"},
     "a=",
     "α = arctan((h₂ − h₁)/(2 × r))",
     "0.785398163",
     TCheckVerdict::Consistent},
    {"cut angle in degrees",
     skTruncatedCylinder,
     {"1", "3", "1", "45"},
     "a=",
     "α = arctan((h₂ − h₁)/(2 × r))",
     "0.785398163",
     TCheckVerdict::Inconsistent},
    {"cut cylinder of no radius",
     skTruncatedCylinder,
     {"1", "3", "0", "1"},
     "a=",
     "α = arctan((h₂ − h₁)/(2 × r))",
     "—",
     TCheckVerdict::Undetermined},
    {"prism base agrees with Heron",
     skTriangularPrism,
     {"3", "4", "5", "10", "6"},
     "F=",
     "F = √((a + b + c) × (b + c − a) × (a + c − b) × (a + b − c))/4",
     "6",
     TCheckVerdict::Consistent},
    {"prism base off",
     skTriangularPrism,
     {"3", "4", "5", "10", "7"},
     "F=",
     "F = √((a + b + c) × (b + c − a) × (a + c − b) × (a + b − c))/4",
     "6",
     TCheckVerdict::Inconsistent},
    {"prism edges make no triangle",
     skTriangularPrism,
     {"1", "1", "3", "10", "1"},
     "F=",
     "F = √((a + b + c) × (b + c − a) × (a + c − b) × (a + b − c))/4",
     "—",
     TCheckVerdict::Inconsistent},
    {"zone radius agrees",
     skSphericalZone,
     {"5", "4", "3", "1"},
     "R=",
     "R = √(r₁² + ((r₁² − r₂² − h²)/(2 × h))²)",
     "5",
     TCheckVerdict::Consistent},
    {"zone across the centre",
     skSphericalZone,
     {"5", "4", "3", "7"},
     "R=",
     "R = √(r₁² + ((r₁² − r₂² − h²)/(2 × h))²)",
     "5",
     TCheckVerdict::Consistent},
    {"zone radius off",
     skSphericalZone,
     {"6", "4", "3", "1"},
     "R=",
     "R = √(r₁² + ((r₁² − r₂² − h²)/(2 × h))²)",
     "5",
     TCheckVerdict::Inconsistent},
    {"zone of no height",
     skSphericalZone,
     {"5", "4", "3", "0"},
     "R=",
     "R = √(r₁² + ((r₁² − r₂² − h²)/(2 × h))²)",
     "—",
     TCheckVerdict::Undetermined},
    {"cap on a sphere large enough",
     skSphericalCap,
     {"1", "3"},
     "r=",
     "r ≥ h/2",
     "≥ 0.5",
     TCheckVerdict::Consistent},
    {"cap radius typed as the base radius",
     skSphericalCap,
     {"4", "1"},
     "r=",
     "r ≥ h/2",
     "≥ 2",
     TCheckVerdict::Inconsistent},
};

class DimensionCheckTest : public ::testing::TestWithParam<TCheckCase> {};

// Runs CheckDimensions alone; no volume or surface is computed. Each solid in the table has
// exactly one redundant dimension, so the first check is the one meant. The torus, with three
// checks, has a test of its own.
TEST_P(DimensionCheckTest, VerdictAsWorkedByHand) {
  const TCheckCase& c = GetParam();
  TSlotTexts texts;
  for (std::size_t i = 0; i < c.Typed.size(); ++i) texts[i] = c.Typed[i];
  const std::vector<TDimensionCheck> checks = CheckDimensions(SolidCatalog::InfoOf(c.Kind), texts);
  // Guards the indexing below and also fails if a solid gains a second check that the table does
  // not know.
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0].Caption, c.Caption);
  EXPECT_EQ(checks[0].ImpliedFormula, c.ImpliedFormula);
  EXPECT_EQ(checks[0].Implied, c.Implied);
  EXPECT_EQ(checks[0].Verdict, c.Verdict);
  // The note must say something, but its wording is left free.
  EXPECT_FALSE(checks[0].Note.empty());
}

// The prefix WorkedByHand appears twice in this program's tests without a clash, because the
// fixture's name is part of the full test name.
INSTANTIATE_TEST_SUITE_P(WorkedByHand, DimensionCheckTest, ::testing::ValuesIn(kChecks),
                         [](const ::testing::TestParamInfo<TCheckCase>& info) {
                           std::string name = info.param.Name;
                           // The same replacement as for the computation cases, so the names in
                           // kChecks must also differ in their letters, digits or length.
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST(DimensionChecks, SolidsWithoutRedundantDimensionsHaveNone) {
  // Four texts go to every solid, even to the sphere with its single slot. The surplus ones must
  // not give rise to a check.
  for (TSolidKind kind : {skCuboid, skSphere, skBarrel, skEllipsoid, skRightCone})
    EXPECT_TRUE(CheckDimensions(SolidCatalog::InfoOf(kind), Slots({"1", "2", "3", "4"})).empty());
}

// The checks follow the program's decimal separator, as the typed values do.
TEST(DimensionChecks, ImpliedValueUsesTheDecimalSeparator) {
  // The typed texts 1 and 3 contain no separator, so only the way the implied 1/2 is written can
  // change.
  SetDecimalSeparator(",");
  const std::vector<TDimensionCheck> checks =
      CheckDimensions(SolidCatalog::InfoOf(skSphericalCap), Slots({"1", "3"}));
  // Put back before the checks so that a failing ASSERT cannot leave the comma set for other
  // tests.
  SetDecimalSeparator(".");
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0].Implied, "≥ 0,5");
}

// The torus's diameters against its radii, and its section no wider than its mean radius.
TEST(DimensionChecks, TorusDiametersAndRadii) {
  const TSolidInfo& torus = SolidCatalog::InfoOf(skTorus);
  // The slots are R, D, r and d. Both diameters are wrong here: D should be 2 · 10 = 20 and d
  // should be 2 · 2 = 4, while the radii themselves fit, since 2 ≤ 10.
  const std::vector<TDimensionCheck> off = CheckDimensions(torus, Slots({"10", "99", "2", "77"}));
  ASSERT_EQ(off.size(), 3u);
  EXPECT_EQ(off[0].Caption, "D=");
  EXPECT_EQ(off[0].Implied, "20");
  EXPECT_EQ(off[0].Verdict, TCheckVerdict::Inconsistent);
  // (99 − 20)/20 = 3.95, shown as 395 per cent of the implied value, not of the typed one.
  EXPECT_EQ(off[0].Difference, "差 395 %");
  EXPECT_EQ(off[1].Caption, "d=");
  EXPECT_EQ(off[1].Implied, "4");
  EXPECT_EQ(off[1].Verdict, TCheckVerdict::Inconsistent);
  EXPECT_EQ(off[2].Caption, "r=");
  // The third check is a limit instead of an equation: the section's radius may not exceed the
  // mean radius.
  EXPECT_EQ(off[2].ImpliedFormula, "r ≤ R");
  EXPECT_EQ(off[2].Verdict, TCheckVerdict::Consistent);

  const std::vector<TDimensionCheck> fine = CheckDimensions(torus, Slots({"10", "20", "2", "4"}));
  for (const TDimensionCheck& check : fine) EXPECT_EQ(check.Verdict, TCheckVerdict::Consistent);

  // D = 4 and d = 6 match the radii 2 and 3, so the first two checks have no cause to object. The
  // section is wider than the mean radius, and the third check alone has to catch it.
  const std::vector<TDimensionCheck> crossing =
      CheckDimensions(torus, Slots({"2", "4", "3", "6"}));
  EXPECT_EQ(crossing.at(2).Verdict, TCheckVerdict::Inconsistent);
}

// The difference shown beside a check, relative to the implied value: 4.123 against
// √17 = 4.1231056 is 0.0026 % below it; a wall of 2.2 against R − r = 2 is 10 % above, and
// 2.05 is 2.5 % above.
TEST(DimensionChecks, DifferenceIsShownInPerCent) {
  // The sign is kept, and a typed value below the implied one gives a negative difference. This
  // dimension still counts as consistent, so the difference is shown for agreeing values too.
  EXPECT_EQ(CheckDimensions(SolidCatalog::InfoOf(skConeFrustum), Slots({"3", "2", "4", "4.123"}))
                .at(0)
                .Difference,
            "差 -0.0026 %");
  // The trailing zero is dropped: 0.2/2 reads "10 %" and not "10.0 %".
  EXPECT_EQ(CheckDimensions(SolidCatalog::InfoOf(skCylinderAndTube), Slots({"5", "3", "2.2", "1"}))
                .at(0)
                .Difference,
            "差 10 %");
  EXPECT_EQ(CheckDimensions(SolidCatalog::InfoOf(skCylinderAndTube), Slots({"5", "3", "2.05", "1"}))
                .at(0)
                .Difference,
            "差 2.5 %");
  // A wall of 1E300 against R − r = 2 is 5 × 10³⁰¹ % above it; against 2E-300 the per cent
  // lie beyond any double. Both in the exponent form, two significant digits.
  EXPECT_EQ(CheckDimensions(SolidCatalog::InfoOf(skCylinderAndTube), Slots({"5", "3", "1e300", "1"}))
                .at(0)
                .Difference,
            "差 5.0E301 %");
  // The implied wall is 5E-300 − 3E-300 = 2E-300. The quotient 1E300/2E-300 is 5E599 and the per
  // cent 5E601, far past the largest double of about 1.8E308, so plain double arithmetic would end
  // in infinity.
  EXPECT_EQ(CheckDimensions(SolidCatalog::InfoOf(skCylinderAndTube),
                            Slots({"5e-300", "3e-300", "1e300", "1"}))
                .at(0)
                .Difference,
            "差 5.0E601 %");
}

// Half a unit of the last typed digit, the precision a typed dimension claims.
TEST(DimensionChecks, TypedPrecision) {
  // The exponent shifts the last digit's place: 1.5e3 has its last digit in the hundreds, so half
  // a unit is 50, and 2E-2 gives 0.005. A trailing point, surrounding blanks, a sign or an
  // exponent mark without digits leaves the precision as it is.
  const struct {
    const char* Typed;
    long double Half;
  } cases[] = {{"4.123", 0.0005L}, {"12", 0.5L},   {"5.", 0.5L},      {" 7 ", 0.5L},
               {"1.5e3", 50},      {"2E-2", 0.005L}, {"-0.25", 0.005L}, {"1e", 0.5L}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    // The allowed error scales with the expected value, 5E-11 for 50 but 5E-16 for 0.0005. A fixed
    // bound would be too loose for the small ones. EXPECT_NEAR works on doubles, hence the casts.
    EXPECT_NEAR(static_cast<double>(HalfUnitOfLastDigit(c.Typed)), static_cast<double>(c.Half),
                1e-12 * static_cast<double>(c.Half));
  }
}

// Pins the exact wording shown for each of the three verdicts used in these tests; Undetermined
// has a text of its own instead of sharing the one for a disagreement.
TEST(DimensionChecks, VerdictTexts) {
  EXPECT_EQ(VerdictText(TCheckVerdict::Consistent), "一致");
  EXPECT_EQ(VerdictText(TCheckVerdict::Inconsistent), "不一致");
  EXPECT_EQ(VerdictText(TCheckVerdict::Undetermined), "无法校核");
}

}  // namespace
}  // namespace geometry
