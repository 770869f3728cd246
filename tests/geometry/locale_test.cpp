// The decimal separator is the program's own setting: the C library's locale never leaks in.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "geometry/calc_frame.h"

namespace geometry {
namespace {

// Both settings are process-wide. TearDown also runs after a failed or skipped test, so later
// tests find the point and the "C" locale again.
class DecimalSeparatorTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetDecimalSeparator(".");
    std::setlocale(LC_NUMERIC, "C");
  }
};

// The comma replaces the point instead of joining it, so "2.5" is refused. The cuboid gives 0.5 *
// 0.5 * 0.25 = 0.0625, shown as 0,063.
TEST_F(DecimalSeparatorTest, CommaSeparatorServesInputAndOutput) {
  SetDecimalSeparator(",");
  EXPECT_EQ(ParseNumber("2,5"), 2.5);
  EXPECT_EQ(ParseNumber(","), 0.0);
  EXPECT_THROW(ParseNumber("2.5"), ConversionError);
  EXPECT_EQ(FormatResult(-2.5), "-2,500");
  EXPECT_EQ(FormatResult(1.5e20), "1,5E20");
  const TSlotTexts slots{"0,5", "0,5", "0,25"};
  const TCalcOutcome outcome = ComputeSolid(SolidCatalog::InfoOf(skCuboid), slots);
  EXPECT_EQ(LineText(outcome.ResultLines.at(0)), "   长方体的体积V=0,063");
}

TEST_F(DecimalSeparatorTest, MultiByteSeparatorAndEmptySetting) {
  // This separator takes two bytes in UTF-8, so it cannot be handled as a single char.
  SetDecimalSeparator("٫");
  EXPECT_EQ(ParseNumber("1٫25"), 1.25);
  EXPECT_EQ(FormatResult(1.25), "1٫250");
  SetDecimalSeparator("");
  EXPECT_EQ(DecimalSeparator(), ".");
}

TEST_F(DecimalSeparatorTest, CLocaleWithCommaChangesNothing) {
  const char* installed = nullptr;
  // glibc's names, then the Windows C runtime's.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "de-DE",
                           "German_Germany.1252"}) {
    // setlocale returns null and changes nothing for a name it does not know, so the first
    // installed one stays in force.
    if ((installed = std::setlocale(LC_NUMERIC, name)) != nullptr) break;
  }
  if (installed == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
  // Without a comma in the C library the checks below would prove nothing.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  EXPECT_EQ(ParseNumber("2.5"), 2.5);
  EXPECT_EQ(FormatResult(0.0625), "0.063");
  EXPECT_EQ(FormatResult(1.5e20), "1.5E20");
  const TSlotTexts slots{"3", "2", "1", "5"};
  const TCalcOutcome outcome = ComputeSolid(SolidCatalog::InfoOf(skCylinderAndTube), slots);
  EXPECT_EQ(LineText(outcome.ResultLines.at(0)), "   圆柱的体积V=141.372");
}

}  // namespace
}  // namespace geometry
