#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/calc_frame.h"

namespace geometry {
namespace {

struct TFormatted {
  double Value;
  const char* Text;
};

TEST(FormatResult, RoundsTheEighteenDigitFormHalfUpAtTheThirdDecimal) {
  const TFormatted cases[] = {
      {24, "24.000"},
      {-2.5, "-2.500"},
      {0.0625, "0.063"},
      {-0.0625, "-0.063"},
      {0.1245, "0.125"},  // the double is 0.124499999999999999556
      {1.0005, "1.000"},  // the double is 1.000499999999999945
      {0.0006, "0.001"},
      {-0.0004, "0.000"},
      {0.0005, "0.001"},
      {0.00009, "0.000"},
      {0.9995, "1.000"},
      {999.9995, "1000.000"},
      {0, "0.000"},
      {-0.0, "0.000"},
      {1e-300, "0.000"},
      {std::numeric_limits<double>::denorm_min(), "0.000"},
      {0.5, "0.500"},
      {1e17, "100000000000000000.000"},
      {123456789012345678.0, "123456789012345680.000"},
      {1e18, " 1E18"},
      {-1e18, "-1E18"},
      {1.5e20, "1.5E20"},
      {std::numeric_limits<double>::max(), "1.79769313486231571E308"},
      {-2.5e21, "-2.5E21"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatResult(c.Value), c.Text) << c.Value;
}

TEST(FormatResult, LineTextIsThePrefixFollowedByTheValue) {
  EXPECT_EQ(LineText({0, "   长方体的体积V=", 24}), "   长方体的体积V=24.000");
  EXPECT_EQ(LineText({0, "   长方体的体积V=", 1e18}), "   长方体的体积V= 1E18");
}

}  // namespace
}  // namespace geometry
