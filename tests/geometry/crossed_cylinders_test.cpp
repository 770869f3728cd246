// Two cylinders of radius r and lengths l and l1 crossing at right angles: the union's volume is
// both cylinders less the solid they share, which the test finds by integrating its square
// cross-sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>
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

// A zero radius or zero lengths give nothing; the shared solid takes the radius by its magnitude,
// so a negative radius gives the same body as a positive one (20π − 16/3 for 1, 10, 10).
TEST(CrossedCylinders, ZeroAndNegativeRadius) {
  EXPECT_EQ(FormatResult(Volume("0", "10", "8")), "0.000");
  EXPECT_EQ(FormatResult(Volume("0", "0", "0")), "0.000");
  EXPECT_EQ(FormatResult(Volume("-1", "0", "0")), "0.000");
  EXPECT_EQ(FormatResult(Volume("1", "0", "0")), "0.000");
  EXPECT_EQ(FormatResult(Volume("-1", "10", "10")), "57.499");
}

// The cylinders' shared solid for any lengths: at height z the first cylinder (along x) is cut in
// |x| ≤ l/2, |y| ≤ s and the second in |x| ≤ s, |y| ≤ l1/2, s = √(r² − z²), so they share a
// rectangle 2·min(s, l/2) by 2·min(s, l1/2). Composite Simpson over z, in pieces between the
// heights where s passes l/2 or l1/2 so that each piece is smooth inside.
Real SharedSolid(Real r, Real l, Real l1) {
  const auto section = [&](Real z) {
    const Real s = std::sqrt(std::max<Real>(r * r - z * z, 0));
    return 4 * std::min(s, l / 2) * std::min(s, l1 / 2);
  };
  std::vector<Real> cuts = {0, r};
  for (Real half : {l / 2, l1 / 2})
    if (half < r) cuts.push_back(std::sqrt(r * r - half * half));
  std::sort(cuts.begin(), cuts.end());
  Real total = 0;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    constexpr int kPanels = 4000;
    const Real from = cuts[i], h = (cuts[i + 1] - from) / kPanels;
    Real sum = section(from) + section(cuts[i + 1]);
    for (int k = 1; k < kPanels; ++k) sum += (k % 2 == 1 ? 4 : 2) * section(from + k * h);
    total += sum * h / 3;
  }
  return 2 * total;  // the section is the same at z and −z
}

// Lengths from none to twice the diameter, in steps of half the radius, against the integral.
TEST(CrossedCylinders, AnyLengthsGiveTheUnionOfBothCylinders) {
  for (const char* radius : {"1", "2.5", "40"}) {
    const Real r = std::stold(radius);
    for (int i = 0; i <= 8; ++i) {
      for (int j = 0; j <= 8; ++j) {
        const Real l = r * i / 2, l1 = r * j / 2;
        const std::string lText = std::to_string(static_cast<double>(l));
        const std::string l1Text = std::to_string(static_cast<double>(l1));
        SCOPED_TRACE("r=" + std::string(radius) + " l=" + lText + " l1=" + l1Text);
        const Real expected = kPi * r * r * (l + l1) - SharedSolid(r, l, l1);
        EXPECT_NEAR(Volume(radius, lText.c_str(), l1Text.c_str()),
                    static_cast<double>(expected),
                    static_cast<double>(1e-10L * r * r * r));
      }
    }
  }
}

// The worked cases: a long cylinder and a short one of 150 (less than the diameter 200) add
// 31658369.483 together, more than the long one alone (π·100²·1000 = 31415926.536).
TEST(CrossedCylinders, ShortCylinderAddsToTheLongOne) {
  EXPECT_EQ(FormatResult(Volume("100", "1000", "150")), "31658369.483");
  EXPECT_GT(Volume("100", "1000", "150"), Volume("100", "1000", "0"));
  EXPECT_EQ(FormatResult(Volume("100", "1000", "0")), "31415926.536");
}

TEST(CrossedCylinders, OverflowIsRaised) {
  EXPECT_THROW(
      ComputeSolid(SolidCatalog::InfoOf(skCrossedCylinders), TSlotTexts{"1e200", "1", "1"}),
      OverflowError);
}

}  // namespace
}  // namespace geometry
