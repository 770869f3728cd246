/*
 * Pins down which texts ParseNumber accepts and how it fails. Text outside the syntax, or beyond
 * even the extended range, gives a ConversionError quoting the whole input, while a number that
 * fits extended but not double gives an OverflowError. Values are compared exactly, so a rounding
 * error of one unit fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/calc_frame.h"

namespace geometry {
namespace {

struct TAccepted {
  const char* Text;
  double Value;
};

TEST(ParseNumber, AcceptsTheWholeSyntax) {
  const TAccepted cases[] = {
      {"2", 2.0},          {"  2.5  ", 2.5}, {"+7", 7.0},      {"-3", -3.0},    {".", 0.0},
      {"5.", 5.0},         {".25", 0.25},    {"-.5", -0.5},    {"1e", 1.0},     {"1E3", 1000.0},
      {"1e+2", 100.0},     {"25e-1", 2.5},   {"1.5e-", 1.5},   {"007", 7.0},    {"0.0625", 0.0625},
      {"1e-400", 0.0},     {"123456789012", 123456789012.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseNumber(c.Text), c.Value) << '"' << c.Text << '"';
  }
}

// -0.0 equals 0.0 in a comparison, so only signbit can tell them apart.
TEST(ParseNumber, KeepsTheSignOfNegativeZero) {
  EXPECT_TRUE(std::signbit(ParseNumber("-.")));
  EXPECT_TRUE(std::signbit(ParseNumber("-0")));
  EXPECT_FALSE(std::signbit(ParseNumber(".")));
}

TEST(ParseNumber, RefusesWhatIsNotANumberNamingTheWholeText) {
  // 1e4933 exceeds the extended range and is refused as text, unlike 1e500 in the next test.
  for (const char* text : {"", " ", "   ", "-", "+", "e5", "1 2", "1..2", "1.2.3", "\t1", "1\t",
                           "　1", "1,5", "--1", "+-1", "0x10", "1e5000", "1e4933", "1f", "abc",
                           "1e+-2", "∞"}) {
    try {
      ParseNumber(text);
      ADD_FAILURE() << "accepted \"" << text << '"';
    } catch (const ConversionError& error) {
      EXPECT_EQ(std::string(error.what()),
                "'" + std::string(text) + "' is not a valid floating point value");
    }
  }
}

TEST(ParseNumber, ValuesBeyondTheDoubleRangeOverflowOnStoring) {
  const std::string tenToThe309 = "1" + std::string(309, '0');  // 310 digit keys
  for (const std::string& text : {std::string("1e500"), std::string("-1e309"), tenToThe309,
                                  std::string("1.8e308")}) {
    EXPECT_THROW(ParseNumber(text), OverflowError) << text;
  }
  EXPECT_EQ(ParseNumber("1.7976931348623157e308"), 1.7976931348623157e308);
}

TEST(ParseNumber, AccumulatesAllDigitsAsOneExtendedWholeNumber) {
  // 0.1 is accumulated as 1 and then divided by ten in extended precision before rounding.
  EXPECT_EQ(ParseNumber("0.1"), 0.1);
  // More digits than a double holds must still round to the nearest one.
  EXPECT_EQ(ParseNumber("3.14159265358979323846"), 3.141592653589793);
  // A fraction far longer than the extended range of its digits still comes out right.
  EXPECT_EQ(ParseNumber("0." + std::string(4990, '0') + "1e4995"), 1e4);
  // Zero stays zero whatever its exponent.
  EXPECT_EQ(ParseNumber("0e4999"), 0.0);
}

}  // namespace
}  // namespace geometry
