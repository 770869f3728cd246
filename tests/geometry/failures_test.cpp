// Missing input, conversion failures and arithmetic faults: each raised where it arises, with
// nothing returned beside it.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "geometry/calc_frame.h"
#include "geometry/extended.h"

namespace geometry {
namespace {

TSlotTexts Slots(std::vector<std::string> slots) {
  TSlotTexts texts;
  for (std::size_t i = 0; i < slots.size(); ++i) texts[i] = slots[i];
  return texts;
}

TEST(ComputeSolid, EmptyRequiredSlotGivesMissingInputBeforeAnyConversion) {
  const auto& cuboid = SolidCatalog::InfoOf(skCuboid);
  const TCalcOutcome outcome = ComputeSolid(cuboid, Slots({"abc", "2", ""}));
  EXPECT_TRUE(outcome.MissingInput);
  EXPECT_TRUE(outcome.ResultLines.empty());

  // Every required slot counts, the torus' unused diameters and the frustum's fifth slot too.
  EXPECT_TRUE(ComputeSolid(SolidCatalog::InfoOf(skTorus), Slots({"1", "", "1", "1"})).MissingInput);
  EXPECT_TRUE(ComputeSolid(SolidCatalog::InfoOf(skTorus), Slots({"1", "1", "1", ""})).MissingInput);
  EXPECT_TRUE(ComputeSolid(SolidCatalog::InfoOf(skPyramidFrustum), Slots({"1", "1", "1", "1", ""}))
                  .MissingInput);
  EXPECT_TRUE(
      ComputeSolid(SolidCatalog::InfoOf(skSphericalSector), Slots({"1", "1", ""})).MissingInput);
  // Hidden slots are not looked at.
  EXPECT_FALSE(ComputeSolid(SolidCatalog::InfoOf(skSphere), Slots({"1", "", "x"})).MissingInput);
}

// Runs a computation that must fail and returns the failure's message and its kind.
template <typename Failure>
std::string FailureOf(TSolidKind kind, std::vector<std::string> slots) {
  try {
    const TCalcOutcome outcome = ComputeSolid(SolidCatalog::InfoOf(kind), Slots(std::move(slots)));
    ADD_FAILURE() << "no failure, " << outcome.ResultLines.size() << " lines";
  } catch (const Failure& failure) {
    return failure.what();
  } catch (const std::exception& other) {
    ADD_FAILURE() << "wrong failure " << typeid(other).name() << ": " << other.what();
  }
  return {};
}

TEST(ComputeSolid, TheFirstUnconvertibleSlotIsNamed) {
  EXPECT_EQ(FailureOf<ConversionError>(skCuboid, {"   ", "x", "3"}),
            "'   ' is not a valid floating point value");
  EXPECT_EQ(FailureOf<ConversionError>(skCuboid, {"2", "1 2", "x"}),
            "'1 2' is not a valid floating point value");
  // The torus never converts its diameters, so only its radii can fail.
  EXPECT_EQ(FailureOf<ConversionError>(skTorus, {"1", "-", "r", "."}),
            "'r' is not a valid floating point value");
}

TEST(ComputeSolid, ArithmeticFaultsCarryTheirMessages) {
  const std::string kDivision = "Floating point division by zero";
  const std::string kInvalid = "Invalid floating point operation";
  const std::string kOverflow = "Floating point overflow";
  const std::string hundredAndThreeZeros = "1" + std::string(103, '0');

  EXPECT_EQ(FailureOf<InvalidOperationError>(skPyramidFrustum, {"-4", "9", "3", "5", "4"}),
            kInvalid);
  EXPECT_EQ(FailureOf<DivisionByZeroError>(skTruncatedCylinder, {"1", "1", "1", "1e19"}),
            kDivision);
  EXPECT_EQ(FailureOf<DivisionByZeroError>(skTruncatedCylinder, {"1", "1", "1", "-1e19"}),
            kDivision);
  EXPECT_EQ(FailureOf<OverflowError>(skCuboid, {"1e103", "1e103", "1e103"}), kOverflow);
  // The volume alone overflows; the surface would fit, and is not returned either.
  EXPECT_EQ(FailureOf<OverflowError>(skSphere, {hundredAndThreeZeros}), kOverflow);
  EXPECT_EQ(FailureOf<OverflowError>(skPyramid, {"1e300", "1e300", "1", "1e300"}), kOverflow);
  EXPECT_EQ(FailureOf<OverflowError>(skEllipsoid, {"1e200", "1e200", "1e200"}), kOverflow);
  // A slot beyond the double range fails at its conversion with the overflow message.
  EXPECT_EQ(FailureOf<OverflowError>(skSphere, {"1e500"}), kOverflow);
}

TEST(Extended, RaisesEachFaultAtTheOperationThatCausesIt) {
  const Extended zero(0.0L), negativeZero(-0.0L), one(1.0L);
  EXPECT_THROW(one / zero, DivisionByZeroError);
  EXPECT_THROW(-one / negativeZero, DivisionByZeroError);
  EXPECT_THROW(zero / zero, InvalidOperationError);
  EXPECT_THROW(negativeZero / zero, InvalidOperationError);
  EXPECT_THROW(Sqrt(Extended(-1e-30L)), InvalidOperationError);
  EXPECT_EQ(Sqrt(negativeZero).Raw(), 0.0L);
  const Extended huge(1e4000L);
  EXPECT_THROW(huge * huge, OverflowError);
  EXPECT_THROW((huge * 1e900L) * 1e100L, OverflowError);
  EXPECT_THROW(Extended(1e309L).Stored(), OverflowError);
  EXPECT_EQ((huge / 1e3800L).Raw(), 1e200L);  // far beyond double, fine in extended
  EXPECT_EQ(Extended(1e-400L).Stored(), 0.0);  // underflow is no fault
  EXPECT_EQ(Cos(Extended(9223372036854775808.0L)).Raw(), 0.0L);
  EXPECT_EQ(Cos(Extended(0.0L)).Raw(), 1.0L);
}

}  // namespace
}  // namespace geometry
