// Rows worked by hand: the core's value in the row's unit, converted to m³ and m², times count
// and loss factor, and the weight from the density.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "geometry/calc_frame.h"
#include "takeoff/dimension_text.h"
#include "takeoff/quantity_list.h"
#include "takeoff/result_lines.h"
#include "takeoff/row.h"

namespace takeoff {
namespace {

using geometry::FormatResult;
constexpr double kPi = std::numbers::pi;

TRowInput Input(geometry::TSolidKind solid, geometry::TSlotTexts texts, TLengthUnit unit,
                std::int64_t count, std::optional<double> density) {
  TRowInput input = NewRowInput(solid);
  input.Texts = std::move(texts);
  input.Unit = unit;
  input.Count = count;
  input.Density = density;
  return input;
}

std::string Shown(long double value) {
  return FormatResult(static_cast<double>(value));
}

struct THandWorkedRow {
  const char* Name;
  TRowInput Row;
  double UnitVolume;     // m³, worked by hand
  double VolumeTotal;    // m³
  double UnitArea;       // m², or NAN without an area line
  double Mass;           // t, or NAN without a density
  const char* Shown[3];  // unit volume, subtotal, mass as the list shows them
};

TRowInput WithLines(TRowInput input, int volume, std::optional<int> area) {
  input.VolumeLine = volume;
  input.AreaLine = area;
  return input;
}

TRowInput WithLoss(TRowInput input, double loss) {
  input.LossFactor = loss;
  return input;
}

const THandWorkedRow kRows[] = {
    // π·300²·3000 mm³ = 0.27π m³, the solid cylinder's line chosen.
    {"cylinder_mm",
     WithLines(Input(geometry::skCylinderAndTube, {"300", "0", "0", "3000"},
                     TLengthUnit::Millimetre, 12, 2500),
               0, std::nullopt),
     0.27 * kPi,
     12 * 0.27 * kPi,
     NAN,
     12 * 0.27 * kPi * 2.5,
     {"0.848", "10.179", "25.447"}},
    // Tube R=600 r=450 h=2400 mm: π·2400·(600²−450²) mm³ = 0.378π m³; its lateral surface
    // 2π(R+r)h = 2π·1050·2400 mm² = 5.04π m².
    {"tube_mm",
     WithLines(Input(geometry::skCylinderAndTube, {"600", "450", "150", "2400"},
                     TLengthUnit::Millimetre, 12, 2500),
               3, 5),
     0.378 * kPi,
     12 * 0.378 * kPi,
     5.04 * kPi,
     12 * 0.378 * kPi * 2.5,
     {"1.188", "14.250", "35.626"}},
    // Pile cap 棱台: bases 2000×2000 and 1000×1000 mm (typed as areas in mm²), h=800 mm, four
    // side faces of 1415097 mm². V = h/3(F1+F2+√(F1·F2)) = 800/3·7·10⁶ mm³ = 5.6/3 m³;
    // S1 = a·n = 5660388 mm².
    {"pile_cap_mm2",
     WithLines(Input(geometry::skPyramidFrustum, {"4000000", "1000000", "800", "1415097", "4"},
                     TLengthUnit::Millimetre, 4, 2500),
               0, 2),
     5.6 / 3,
     4 * 5.6 / 3,
     5.660388,
     4 * 5.6 / 3 * 2.5,
     {"1.867", "7.467", "18.667"}},
    // Sphere tank r=1.5 m: 4/3π·1.5³ = 4.5π m³; surface 4π·1.5² = 9π m²; water 1000 kg/m³.
    {"sphere_m",
     WithLines(Input(geometry::skSphere, {"1.5"}, TLengthUnit::Metre, 2, 1000), 0, 1),
     4.5 * kPi,
     9 * kPi,
     9 * kPi,
     9 * kPi,
     {"14.137", "28.274", "28.274"}},
    // Cuboid 100×200×50 cm = 10⁶ cm³ = 1 m³; S = 2(ab+ah+bh) = 70000 cm² = 7 m²; no material.
    {"cuboid_cm",
     WithLines(
         Input(geometry::skCuboid, {"100", "200", "50"}, TLengthUnit::Centimetre, 1, std::nullopt),
         0, 1),
     1,
     1,
     7,
     NAN,
     {"1.000", "1.000", ""}},
    // Loss factor 1.02 on three 1 m cubes typed in mm: 3.06 m³, 7.344 t of plain concrete.
    {"loss_factor",
     WithLoss(Input(geometry::skCuboid, {"1000", "1000", "1000"}, TLengthUnit::Millimetre, 3, 2400),
              1.02),
     1,
     3.06,
     NAN,
     3.06 * 2.4,
     {"1.000", "3.060", "7.344"}},
};

class HandWorkedRows : public testing::TestWithParam<THandWorkedRow> {};

TEST_P(HandWorkedRows, GiveTheHandWorkedFigures) {
  const THandWorkedRow& c = GetParam();
  ASSERT_FALSE(RowInputProblem(c.Row));
  const TRowResult result = ComputeRow(c.Row);
  ASSERT_TRUE(result.Computed()) << result.FailureText;
  EXPECT_NEAR(static_cast<double>(result.UnitVolume), c.UnitVolume, 1e-12 * c.UnitVolume);
  EXPECT_NEAR(static_cast<double>(result.VolumeSubtotal), c.VolumeTotal, 1e-12 * c.VolumeTotal);
  if (std::isnan(c.UnitArea)) {
    EXPECT_FALSE(result.UnitArea);
    EXPECT_EQ(result.AreaSubtotal, 0);
  } else {
    ASSERT_TRUE(result.UnitArea);
    EXPECT_NEAR(static_cast<double>(*result.UnitArea), c.UnitArea, 1e-12 * c.UnitArea);
  }
  if (std::isnan(c.Mass)) {
    EXPECT_FALSE(result.Mass);
  } else {
    ASSERT_TRUE(result.Mass);
    EXPECT_NEAR(static_cast<double>(*result.Mass), c.Mass, 1e-12 * c.Mass);
    EXPECT_EQ(Shown(*result.Mass), c.Shown[2]);
  }
  EXPECT_EQ(Shown(result.UnitVolume), c.Shown[0]);
  EXPECT_EQ(Shown(result.VolumeSubtotal), c.Shown[1]);
  EXPECT_FALSE(result.Suspicious);
}

INSTANTIATE_TEST_SUITE_P(Rows, HandWorkedRows, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Units, ConvertTheCoreValueByTheCubeAndSquareOfTheUnit) {
  EXPECT_EQ(CubicMetres(1e9L, TLengthUnit::Millimetre), 1.0L);
  EXPECT_EQ(CubicMetres(1e6L, TLengthUnit::Centimetre), 1.0L);
  EXPECT_EQ(CubicMetres(2.5L, TLengthUnit::Metre), 2.5L);
  EXPECT_EQ(SquareMetres(1e6L, TLengthUnit::Millimetre), 1.0L);
  EXPECT_EQ(SquareMetres(1e4L, TLengthUnit::Centimetre), 1.0L);
  EXPECT_EQ(SquareMetres(7.0L, TLengthUnit::Metre), 7.0L);
  // One division, not a product with a rounded 1e-9: 3 mm³ is exactly 3/10⁹ m³ rounded once.
  EXPECT_EQ(CubicMetres(3.0L, TLengthUnit::Millimetre), 3.0L / 1e9L);
  for (const char* name : {"mm", "cm", "m"}) EXPECT_EQ(UnitName(*UnitFromName(name)), name);
  EXPECT_FALSE(UnitFromName("M"));
  EXPECT_FALSE(UnitFromName("km"));
  EXPECT_FALSE(UnitFromName(""));
}

TEST(Units, ApplyToResultsNotToTheTexts) {
  // The same typed numbers in m give 10⁹ times the m³ of mm: the texts are never converted.
  TRowInput row = Input(geometry::skCuboid, {"2", "3", "4"}, TLengthUnit::Metre, 1, 2500);
  EXPECT_EQ(Shown(ComputeRow(row).UnitVolume), "24.000");
  row.Unit = TLengthUnit::Millimetre;
  EXPECT_NEAR(static_cast<double>(ComputeRow(row).UnitVolume), 24e-9, 1e-24);
}

TEST(SlotKinds, FollowTheLegends) {
  // The list reads the kinds from the catalogue; these are the legends' areas, counts and angle.
  using geometry::skPyramid, geometry::skPyramidFrustum, geometry::skTriangularPrism;
  using geometry::slArea, geometry::slCount, geometry::slLength, geometry::slAngleRadians;
  const struct {
    geometry::TSolidKind Solid;
    std::vector<geometry::TSlotKind> Kinds;
  } cases[] = {
      {skPyramidFrustum, {slArea, slArea, slLength, slArea, slCount}},
      {skPyramid, {slCount, slArea, slLength, slArea}},
      {skTriangularPrism, {slLength, slLength, slLength, slLength, slArea}},
      {geometry::skTruncatedCylinder, {slLength, slLength, slLength, slAngleRadians}},
      {geometry::skCylinderAndTube, {slLength, slLength, slLength, slLength}},
  };
  for (const auto& c : cases) {
    const geometry::TSolidInfo& solid = geometry::SolidCatalog::InfoOf(c.Solid);
    for (std::size_t slot = 0; slot < c.Kinds.size(); ++slot)
      EXPECT_EQ(geometry::SlotKindOf(solid, slot), c.Kinds[slot])
          << solid.DisplayName << " slot " << slot + 1;
  }
}

TEST(DimensionText, ShowsCaptionsTextsAsTypedAndUnitHints) {
  const auto text = [](geometry::TSolidKind solid, geometry::TSlotTexts texts, TLengthUnit unit) {
    return DimensionText(geometry::SolidCatalog::InfoOf(solid), texts, unit);
  };
  EXPECT_EQ(
      text(geometry::skCylinderAndTube, {"1200", "300", "150", "2400"}, TLengthUnit::Millimetre),
      "R=1200 r=300 t=150 h=2400");
  EXPECT_EQ(text(geometry::skPyramidFrustum, {"4000000", "1000000", "800", "1415097", "4"},
                 TLengthUnit::Millimetre),
            "F1=4000000(mm²) F2=1000000(mm²) h=800 a=1415097(mm²) n=4");
  // The truncated cylinder's first caption has no '='; its angle is in radians in any unit.
  EXPECT_EQ(text(geometry::skTruncatedCylinder, {"2", "3", "0.5", "0.30"}, TLengthUnit::Metre),
            "h1=2 h2=3 r=0.5 a=0.30(弧度)");
  EXPECT_EQ(text(geometry::skPyramid, {"4", "2.5", "3", ""}, TLengthUnit::Centimetre),
            "n=4 F=2.5(cm²) h=3 f=(cm²)");
  EXPECT_EQ(text(geometry::skSphere, {"-1.50", "9"}, TLengthUnit::Metre), "r=-1.50");
}

TEST(ResultLines, OfferTheVolumeAndAreaLinesOfEachSolid) {
  // 园柱和空心园柱: the cylinder's volume first, the hollow one's on line 3, which is the row's
  // unless another is chosen: the body its four slots describe, as qelvaro-calc's volume column.
  EXPECT_EQ(DefaultVolumeLine(geometry::skCylinderAndTube), 3);
  EXPECT_TRUE(IsVolumeLine(geometry::skCylinderAndTube, 3));
  for (const int area : {1, 2, 4, 5}) EXPECT_TRUE(IsAreaLine(geometry::skCylinderAndTube, area));
  EXPECT_FALSE(IsAreaLine(geometry::skCylinderAndTube, 3));
  EXPECT_FALSE(IsVolumeLine(geometry::skCylinderAndTube, 6));
  // Solids that write their only volume on line 3, and the barrel's two volumes.
  EXPECT_EQ(DefaultVolumeLine(geometry::skCrossedCylinders), 3);
  EXPECT_EQ(DefaultVolumeLine(geometry::skTrapezoidalBody), 3);
  EXPECT_TRUE(IsVolumeLine(geometry::skBarrel, 0));
  EXPECT_TRUE(IsVolumeLine(geometry::skBarrel, 1));
  EXPECT_EQ(ResultLineChoices(geometry::skSphere).at(0).Prefix, "球的体积V=");
  EXPECT_EQ(ResultLineChoices(geometry::skCylinderAndTube).at(3).Prefix, "空心直圆柱的体积V=");
  for (const geometry::TSolidInfo& solid : geometry::SolidCatalog::All())
    EXPECT_TRUE(IsVolumeLine(solid.Kind, DefaultVolumeLine(solid.Kind))) << solid.DisplayName;
}

// The list has cells, not the main window's input boxes, and speaks Chinese throughout.
TEST(FailedRows, SayInChineseWhatIsWrongWithTheRow) {
  struct TCase {
    geometry::TSolidKind Solid;
    geometry::TSlotTexts Texts;
    TRowStatus Status;
    const char* Text;
  };
  const TCase cases[] = {
      {geometry::skCuboid, {"2", "", "4"}, TRowStatus::MissingInput, "缺少尺寸 b"},
      {geometry::skCuboid, {"2400*2400*1200"}, TRowStatus::MissingInput, "缺少尺寸 b、h"},
      {geometry::skCuboid, {"2", "x", "4"}, TRowStatus::Failed, "“x”不是有效的数字"},
      {geometry::skCuboid, {"1e200", "1e200", "1"}, TRowStatus::Failed, "数值超出范围"},
      // an angle whose cosine the extended format gives as zero
      {geometry::skTruncatedCylinder, {"1", "1", "1", "1e19"}, TRowStatus::Failed, "除数为零"},
      // the square root of F1·F2 with a negative base area
      {geometry::skPyramidFrustum, {"-4", "9", "3", "5", "4"}, TRowStatus::Failed,
       "运算无效（如负数开平方）"},
      {geometry::skSphere, {"1"}, TRowStatus::Computed, ""},
  };
  for (const TCase& c : cases) {
    const TRowResult result = ComputeRow(Input(c.Solid, c.Texts, TLengthUnit::Metre, 1, 2500));
    EXPECT_EQ(result.Status, c.Status) << c.Text;
    EXPECT_EQ(result.FailureText, c.Text);
    if (c.Status != TRowStatus::Computed) {
      EXPECT_FALSE(result.Mass);
      EXPECT_EQ(result.VolumeSubtotal, 0);
    }
  }
}

TEST(FailedRows, KeepTheWholeTextOfASlotWithANulByte) {
  const std::string typed("1\0x", 3);
  TRowInput row = Input(geometry::skCuboid, {"2", typed, "4"}, TLengthUnit::Metre, 1, 2500);
  EXPECT_EQ(ComputeRow(row).FailureText, "“" + typed + "”不是有效的数字");
}

struct TRangeCase {
  const char* Name;
  std::array<const char*, 3> Sides;  // of a cuboid, in m
  std::int64_t Count;
  double Density;
  bool Computes;
};

// kMaxQuantity is DBL_MAX / 10⁶ ≈ 1.8e302: the sum of a million rows stays finite.
const TRangeCase kRanges[] = {
    {"large_but_summable", {"1e100", "1e100", "1e100"}, 1, 2500, true},  // 1e300 m³, 2.5e300 t
    {"subtotal_beyond_double", {"1e100", "1e100", "1e100"}, 1'000'000'000, 0, false},  // 1e309
    {"subtotal_beyond_a_millionth", {"1e100", "1e100", "1e100"}, 1000, 0, false},      // 1e303
    {"mass_beyond", {"2e100", "1e100", "1e100"}, 1, 100'000, false},  // 2e300 m³ → 2e302 t
    {"negative_beyond", {"-1e100", "1e100", "1e100"}, 1000, 0, false},
};

class QuantityRange : public testing::TestWithParam<TRangeCase> {};

TEST_P(QuantityRange, FailsARowWhoseQuantityTheTotalsCouldNotHold) {
  const TRangeCase& c = GetParam();
  TRowInput row = Input(geometry::skCuboid, {c.Sides[0], c.Sides[1], c.Sides[2]},
                        TLengthUnit::Metre, c.Count, c.Density);
  const TRowResult result = ComputeRow(row);
  EXPECT_EQ(result.Computed(), c.Computes);
  if (c.Computes) return;
  EXPECT_EQ(result.Status, TRowStatus::Failed);
  EXPECT_EQ(result.FailureText, "数值超出范围");
  TQuantityList list;
  list.Append(row);
  const TTotals totals = list.Totals();
  EXPECT_EQ(totals.FailedRows, 1u);
  EXPECT_EQ(totals.Volume, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, QuantityRange, testing::ValuesIn(kRanges),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(SuspiciousRows, AreThoseWithAVolumeOfZeroOrLess) {
  TRowInput row = Input(geometry::skCuboid, {"-2", "3", "4"}, TLengthUnit::Metre, 1, 2500);
  EXPECT_TRUE(ComputeRow(row).Suspicious);
  row.Texts[0] = "0";
  EXPECT_TRUE(ComputeRow(row).Suspicious);
  row.Texts[0] = "0.001";
  EXPECT_FALSE(ComputeRow(row).Suspicious);
}

TEST(RowInputs, AreCheckedBeforeTheyCompute) {
  const TRowInput good = NewRowInput(geometry::skCylinderAndTube);
  EXPECT_FALSE(RowInputProblem(good));
  EXPECT_EQ(good.Material, "无");
  EXPECT_EQ(good.LossFactor, 1.0);
  EXPECT_EQ(good.Count, 1);

  const auto problem = [&](auto change) {
    TRowInput input = good;
    change(input);
    return RowInputProblem(input).has_value();
  };
  EXPECT_TRUE(problem([](TRowInput& r) { r.Count = 0; }));
  EXPECT_TRUE(problem([](TRowInput& r) { r.Count = kMaxCount + 1; }));
  EXPECT_TRUE(problem([](TRowInput& r) { r.LossFactor = 0; }));
  EXPECT_TRUE(problem([](TRowInput& r) { r.LossFactor = INFINITY; }));
  EXPECT_TRUE(problem([](TRowInput& r) { r.Density = -1; }));
  EXPECT_TRUE(problem([](TRowInput& r) { r.Density = NAN; }));
  EXPECT_TRUE(problem([](TRowInput& r) { r.VolumeLine = 1; }));  // an area line
  EXPECT_TRUE(problem([](TRowInput& r) { r.AreaLine = 3; }));    // a volume line
  EXPECT_TRUE(problem([](TRowInput& r) { r.LossFactor = 1.797e308; }));
  EXPECT_TRUE(problem([](TRowInput& r) { r.LossFactor = 100.5; }));
  EXPECT_TRUE(problem([](TRowInput& r) { r.Density = 1.797e308; }));
  EXPECT_TRUE(problem([](TRowInput& r) { r.Density = 100'001; }));
  EXPECT_FALSE(problem([](TRowInput& r) { r.LossFactor = 100; }));
  EXPECT_FALSE(problem([](TRowInput& r) { r.Density = 100'000; }));
  EXPECT_FALSE(problem([](TRowInput& r) { r.Density = 0; }));
  EXPECT_FALSE(problem([](TRowInput& r) { r.VolumeLine = 3; }));
}

}  // namespace
}  // namespace takeoff
