#include <gtest/gtest.h>

#include <charconv>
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

// Values whose shortest form ends in a 5 at the fourth decimal, or lies a unit of the last digit
// beside one: the three decimals follow the double's exact value (worked out with decimal
// arithmetic), given its shortest text or not.
TEST(FormatResult, ValuesBesideAHalfThousandthFollowTheDoublesExactValue) {
  const TFormatted cases[] = {
      {2.0005, "2.001"},                       // 2.00050000000000016698
      {std::nextafter(2.0005, 0.0), "2.000"},  // 2.00049999999999972289
      {std::nextafter(1.0005, 2.0), "1.001"},  // 1.00050000000000016698
      {8.0005, "8.001"},                       // 8.00050000000000061107
      {1234.5675, "1234.568"},                 // 1234.56750000000010914
      {-1234.5675, "-1234.568"},
      {12345000000.0005, "12345000000.000"},   // 12345000000.0004997253
      {99999999.9995, "100000000.000"},        // 99999999.9995000064373
      {0.12345, "0.123"},
      {483.52959288, "483.530"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatResult(c.Value), c.Text) << c.Value;
    char shortest[32];
    const auto end = std::to_chars(shortest, shortest + sizeof shortest, c.Value).ptr;
    EXPECT_EQ(FormatResult(c.Value, std::string_view(shortest, end - shortest)), c.Text) << c.Value;
  }
}

TEST(FormatResult, LineTextIsThePrefixFollowedByTheValue) {
  EXPECT_EQ(LineText({0, "   长方体的体积V=", 24}), "   长方体的体积V=24.000");
  EXPECT_EQ(LineText({0, "   长方体的体积V=", 1e18}), "   长方体的体积V= 1E18");
}

}  // namespace
}  // namespace geometry
