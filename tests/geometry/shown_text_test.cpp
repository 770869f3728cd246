// What every front end shows: the composite forms of the formula symbols, the result lines in
// panel order, and the failure kinds the front ends tell apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/calc_frame.h"
#include "geometry/shown_text.h"

namespace geometry {
namespace {

// The symbols from U+E007 to U+E014 are replaced wherever they stand in the text. U+E006 and
// U+E015, just outside that range, must pass unchanged, as must a text ending in the first byte of
// such a character.
TEST(ShownText, ReplacesEachPrivateSymbolByItsCompositeForm) {
  struct TCase {
    std::string Stored, Shown;
  };
  const std::vector<TCase> cases = {
      {"", ""},
      {"V=abh", "V=abh"},
      {"\uE007", "R²"},
      {"V=π\uE007h", "V=πR²h"},
      {"\uE010+\uE011", "r₁²+r₂²"},
      {"\uE014\uE013\uE012", "b²a²D²"},
      // Private-use characters that are not formula symbols, and a lone EE byte, stay.
      {"x\uE015y\uE006", "x\uE015y\uE006"},
      {"a\xEE", "a\xEE"},
      {"体积\uE00B", "体积d³"},
  };
  for (const TCase& c : cases) EXPECT_EQ(ShownText(c.Stored), c.Shown) << c.Stored;
}

TCalcOutcome OutcomeOf(std::vector<TResultLine> lines) {
  return {false, std::move(lines)};
}

// The lines are written with indices 4, 2, 0, 2 and must come out as 0, 2, 2, 4, so the ordering
// has to be stable.
TEST(ShownResultLines, AreInPanelOrderWithTheirPrefixesShown) {
  // Written out of panel order; two lines of index 2 keep their writing order.
  const TCalcOutcome outcome = OutcomeOf(
      {{4, "  S=π\uE008", 12.5664}, {2, "  b=", 2}, {0, "  V=", 0.0004}, {2, "  c=", -1.25}});
  const std::vector<TShownLine> lines = ShownResultLines(outcome);
  ASSERT_EQ(lines.size(), 4u);
  const std::vector<std::string> expected = {"  V=0.000", "  b=2.000", "  c=-1.250",
                                             "  S=πr²12.566"};
  const std::vector<int> indices = {0, 2, 2, 4};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].Index, indices[i]);
    EXPECT_EQ(LineText(lines[i]), expected[i]);
    EXPECT_EQ(lines[i].Prefix + lines[i].Value, expected[i]);
  }
  // Number keeps the unrounded value beside the text 12.566.
  EXPECT_EQ(lines[3].Number, 12.5664);
  EXPECT_TRUE(ShownResultLines(TCalcOutcome{true, {}}).empty());
}

// The return value says how many entries are current. The vector is not shrunk, so a caller must
// go by that count and not by size(): after the second call entry 0 is new, while entries 1 and 2
// are left from the first.
TEST(ShownResultLines, IntoAVectorReuseItsLinesAndKeepTheRest) {
  std::vector<TShownLine> lines;
  EXPECT_EQ(ShowResultLines(OutcomeOf({{1, "b=", 1}, {0, "a=", 2}, {2, "c=", 3}}), lines), 3u);
  EXPECT_EQ(LineText(lines[0]), "a=2.000");
  EXPECT_EQ(ShowResultLines(OutcomeOf({{3, "\uE009=", 4}}), lines), 1u);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].Index, 3);
  EXPECT_EQ(LineText(lines[0]), "h²=4.000");
}

// Catching the common base class is enough to tell the failures apart by Kind().
TEST(CalcError, EachFailureCarriesItsKind) {
  const auto kindOf = [](const TSolidInfo& solid, TSlotTexts texts) {
    try {
      ComputeSolid(solid, texts);
    } catch (const CalcError& error) {
      return error.Kind();
    }
    ADD_FAILURE() << "no failure";
    // Only satisfies the return type; the test has already failed by then.
    return TCalcErrorKind::Overflow;
  };
  const TSolidInfo& cuboid = SolidCatalog::InfoOf(skCuboid);
  EXPECT_EQ(kindOf(cuboid, {"x", "1", "1"}), TCalcErrorKind::Conversion);
  // The product is 1e309, above the largest double of about 1.8e308.
  EXPECT_EQ(kindOf(cuboid, {"1e103", "1e103", "1e103"}), TCalcErrorKind::Overflow);
  EXPECT_EQ(kindOf(SolidCatalog::InfoOf(skPyramidFrustum), {"-4", "9", "3", "5", "4"}),
            TCalcErrorKind::InvalidOperation);
  EXPECT_EQ(kindOf(SolidCatalog::InfoOf(skTruncatedCylinder), {"1", "1", "1", "1e19"}),
            TCalcErrorKind::DivisionByZero);
}

// The last character decides: "/" comes directly after "." in ASCII and gets a period, whereas "."
// itself and the lower apostrophe do not. Empty text stays empty.
TEST(ErrorBoxMessage, EndsWithAPeriodOnlyAfterACharacterAboveTheFullStop) {
  EXPECT_EQ(ErrorBoxMessage("Floating point overflow"), "Floating point overflow.");
  EXPECT_EQ(ErrorBoxMessage("a/"), "a/.");
  EXPECT_EQ(ErrorBoxMessage("Done."), "Done.");
  EXPECT_EQ(ErrorBoxMessage("'   '"), "'   '");
  EXPECT_EQ(ErrorBoxMessage("数据"), "数据.");
  EXPECT_EQ(ErrorBoxMessage(""), "");
}

}  // namespace
}  // namespace geometry
