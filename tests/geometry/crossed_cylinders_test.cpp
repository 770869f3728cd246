// Two cylinders of radius r and lengths l and l1 crossing at right angles: the union's volume is
// both cylinders less the solid they share, which the test finds by integrating its square
// cross-sections.
#include <gtest/gtest.h>

#include <numbers>
#include <ostream>
#include <string>

#include "geometry/calc_frame.h"

namespace geometry {
namespace {

using Real = long double;
constexpr Real kPi = std::numbers::pi_v<Real>;

// At height z (along the axis perpendicular to both cylinders) each cylinder is cut in a strip
// of width 2√(r² − z²); the shared solid's cross-section is the square of the two strips,
// 4(r² − z²). Composite Simpson over −r..r.
Real SharedCore(Real r) {
  constexpr int kPanels = 1000;
  const Real h = 2 * r / kPanels;
  const auto section = [r](Real z) { return 4 * (r * r - z * z); };
  Real sum = section(-r) + section(r);
  for (int i = 1; i < kPanels; ++i) sum += (i % 2 == 1 ? 4 : 2) * section(-r + i * h);
  return sum * h / 3;
}

struct TCrossing {
  const char* Name;
  const char* R;
  const char* L;
  const char* L1;
};

void PrintTo(const TCrossing& c, std::ostream* out) {
  *out << "r=" << c.R << " l=" << c.L << " l1=" << c.L1;
}

double Volume(const char* r, const char* l, const char* l1) {
  const TCalcOutcome outcome =
      ComputeSolid(SolidCatalog::InfoOf(skCrossedCylinders), TSlotTexts{r, l, l1});
  EXPECT_EQ(outcome.ResultLines.size(), 1u);
  EXPECT_EQ(outcome.ResultLines.at(0).LineIndex, 3);
  return outcome.ResultLines.at(0).Value;
}

class CrossedCylindersVolume : public testing::TestWithParam<TCrossing> {};

TEST_P(CrossedCylindersVolume, IsBothCylindersLessTheSharedCore) {
  const TCrossing& c = GetParam();
  const Real r = std::stold(c.R), l = std::stold(c.L), l1 = std::stold(c.L1);
  const Real expected = kPi * r * r * l + kPi * r * r * l1 - SharedCore(r);
  const double volume = Volume(c.R, c.L, c.L1);
  EXPECT_NEAR(volume, static_cast<double>(expected), static_cast<double>(1e-14L * expected));
}

INSTANTIATE_TEST_SUITE_P(Crossings, CrossedCylindersVolume,
                         testing::Values(TCrossing{"ThinLongAndShort", "0.5", "20", "3"},
                                         TCrossing{"EqualArms", "1", "10", "10"},
                                         TCrossing{"UnequalArms", "2", "8", "12"},
                                         TCrossing{"ShortThickArms", "3", "6", "6"},
                                         TCrossing{"WorkedExample", "2", "10", "8"},
                                         TCrossing{"Pipes", "0.15", "12.5", "7.25"},
                                         TCrossing{"LargeCore", "40", "80", "80"}),
                         [](const testing::TestParamInfo<TCrossing>& info) {
                           return std::string(info.param.Name);
                         });

// The shared core alone, 16r³/3, for cylinders no longer than their diameter taken twice over:
// l = l1 = 2r gives two cylinders of volume 2πr³ each, less the core.
TEST(CrossedCylinders, SharedCoreOfSeveralRadii) {
  for (const char* r : {"0.1", "0.5", "1", "2.5", "7", "1000"}) {
    SCOPED_TRACE(r);
    const Real radius = std::stold(r);
    const std::string diameter = std::to_string(static_cast<double>(2 * radius));
    const Real core = SharedCore(radius);
    EXPECT_NEAR(static_cast<double>(core), static_cast<double>(16 * radius * radius * radius / 3),
                1e-15 * static_cast<double>(core));
    const Real expected = 4 * kPi * radius * radius * radius - core;
    EXPECT_NEAR(Volume(r, diameter.c_str(), diameter.c_str()), static_cast<double>(expected),
                static_cast<double>(1e-14L * expected));
  }
}

// The formula is taken as written for any numbers: a zero radius gives nothing, a negative one
// enters as r³.
TEST(CrossedCylinders, ZeroAndNegativeRadius) {
  EXPECT_EQ(FormatResult(Volume("0", "10", "8")), "0.000");
  EXPECT_EQ(FormatResult(Volume("0", "0", "0")), "0.000");
  EXPECT_EQ(FormatResult(Volume("-1", "0", "0")), "5.333");  // 16/3
  EXPECT_EQ(FormatResult(Volume("1", "0", "0")), "-5.333");
}

TEST(CrossedCylinders, OverflowIsRaised) {
  EXPECT_THROW(
      ComputeSolid(SolidCatalog::InfoOf(skCrossedCylinders), TSlotTexts{"1e200", "1", "1"}),
      OverflowError);
}

}  // namespace
}  // namespace geometry
