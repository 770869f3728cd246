// The list's totals: per material, grand totals, marked and failed rows, and the sums kept up to
// date by edits agreeing with sums made afresh.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "takeoff/quantity_list.h"

namespace takeoff {
namespace {

TRowInput Cuboid(std::string a, std::string b, std::string c, std::string material,
                 std::optional<double> density, std::int64_t count = 1) {
  TRowInput input = NewRowInput(geometry::skCuboid);
  input.Texts = {std::move(a), std::move(b), std::move(c)};
  input.Unit = TLengthUnit::Metre;
  input.Material = std::move(material);
  input.Density = density;
  input.Count = count;
  input.AreaLine = 1;  // S
  return input;
}

const TMaterialTotal* TotalOf(const TTotals& totals, std::string_view material) {
  for (const TMaterialTotal& total : totals.PerMaterial) {
    if (total.Material == material) return &total;
  }
  return nullptr;
}

// The main window keeps what was typed into slots the chosen solid hides; a row keeps only its
// solid's own slots, whichever way it enters the list.
TEST(ListRows, KeepOnlyTheSolidsOwnSlots) {
  TQuantityList list;
  TRowInput cuboid = Cuboid("1", "2", "3", "无", std::nullopt);
  cuboid.Texts[3] = "4200";
  list.Append(cuboid);
  TRowInput cone = NewRowInput(geometry::skRightCone);  // r and h only
  cone.Texts = {"1.2", "2.0", "2.0 1000 4200", "7", "", "", "", "9"};
  list.InsertRows(1, {cone});
  list.Update(0, cuboid);
  const geometry::TSlotTexts cuboidOwn = {"1", "2", "3"};
  const geometry::TSlotTexts coneOwn = {"1.2", "2.0"};
  EXPECT_EQ(list.Row(0).Input.Texts, cuboidOwn);
  EXPECT_EQ(list.Row(1).Input.Texts, coneOwn);
}

// A cone of r=1.2, h=2.0 meant in m but left in mm is π/3·1.44·2 mm³ ≈ 3·10⁻⁹ m³; a 1200 mm
// footing marked m is 1.728·10⁹ m³. Both count, are marked, and say why; a 1 cm cube and a
// 20 m cube (8000 m³) are plausible and stay unmarked.
TEST(ListRows, MarkImplausibleVolumesAsSuspiciousWithTheReason) {
  struct TCase {
    geometry::TSolidKind Solid;
    geometry::TSlotTexts Texts;
    TLengthUnit Unit;
    const char* Reason;
  };
  const TCase cases[] = {
      {geometry::skRightCone, {"1.2", "2.0"}, TLengthUnit::Millimetre,
       "单件体积不到 1 cm³，尺寸单位“mm”是否选错？"},
      {geometry::skCuboid, {"1200", "1200", "1200"}, TLengthUnit::Metre,
       "单件体积超过 10000 m³，尺寸单位“m”是否选错？"},
      {geometry::skCuboid, {"0", "1", "1"}, TLengthUnit::Metre, "体积为零或负数"},
      {geometry::skCuboid, {"1", "1", "1"}, TLengthUnit::Centimetre, ""},
      {geometry::skCuboid, {"20", "20", "20"}, TLengthUnit::Metre, ""},
  };
  TQuantityList list;
  for (const TCase& c : cases) {
    TRowInput input = NewRowInput(c.Solid);
    input.Texts = c.Texts;
    input.Unit = c.Unit;
    list.Append(input);
  }
  std::size_t marked = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const TRowResult& result = list.Row(i).Result;
    ASSERT_TRUE(result.Computed()) << i;
    EXPECT_EQ(result.SuspicionReason, cases[i].Reason) << i;
    EXPECT_EQ(result.Suspicious, *cases[i].Reason != '\0') << i;
    marked += result.Suspicious;
  }
  EXPECT_EQ(list.Totals().SuspiciousRows, marked);
  EXPECT_EQ(list.Totals().ComputedRows, 5u);
}

TRowInput Torus(std::string R, std::string D, std::string r, std::string d) {
  TRowInput input = NewRowInput(geometry::skTorus);
  input.Texts = {std::move(R), std::move(D), std::move(r), std::move(d)};
  input.Unit = TLengthUnit::Metre;  // a ring of some 790 m³, neither tiny nor huge
  return input;
}

// A torus whose diameters are not twice its radii computes and counts, and is marked with both
// reasons; mending it, or removing it, takes it out of the count.
TEST(Totals, RowsWhoseDimensionsDisagreeAreCountedWithTheirReasons) {
  TQuantityList list;
  list.Append(Torus("10", "99", "2", "77"));
  list.Append(Torus("10", "20", "2", "4"));
  list.Append(Cuboid("1", "2", "3", "无", std::nullopt));
  const TRowResult& off = list.Row(0).Result;
  EXPECT_TRUE(off.Computed());
  EXPECT_FALSE(off.Suspicious);
  EXPECT_TRUE(off.HasDimensionProblems);
  const std::vector<std::string> problems = DimensionProblems(list.Row(0).Input, off);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0], "D=99 不一致（D = 2 × R：20，差 395 %）");
  EXPECT_EQ(problems[1].rfind("d=77 不一致", 0), 0u);
  EXPECT_FALSE(list.Row(1).Result.HasDimensionProblems);
  EXPECT_TRUE(DimensionProblems(list.Row(1).Input, list.Row(1).Result).empty());
  EXPECT_EQ(list.Totals().DimensionProblemRows, 1u);
  EXPECT_EQ(list.Totals().ComputedRows, 3u);

  list.Update(0, Torus("10", "20", "2", "4.0"));
  EXPECT_EQ(list.Totals().DimensionProblemRows, 0u);
  list.Update(1, Torus("3", "6", "4", "8"));  // r > R: the ring cuts itself
  EXPECT_EQ(list.Totals().DimensionProblemRows, 1u);
  list.Remove(1);
  EXPECT_EQ(list.Totals().DimensionProblemRows, 0u);
}

TEST(Totals, AddUpPerMaterialAndOverAll) {
  TQuantityList list;
  list.Append(Cuboid("1", "2", "3", "钢筋混凝土", 2500, 2));  // 12 m³, 30 t; S 22 m² ×2
  list.Append(Cuboid("1", "1", "1", "钢材", 7850));           // 1 m³, 7.85 t; S 6 m²
  list.Append(Cuboid("2", "2", "1", "钢筋混凝土", 2400));     // 4 m³, 9.6 t; S 16 m²
  list.Append(Cuboid("5", "1", "1", "无", std::nullopt));     // 5 m³, no weight; S 22 m²
  list.Append(Cuboid("-1", "1", "1", "钢材", 7850));  // −1 m³ marked, −7.85 t; S −2 m²
  list.Append(Cuboid("1", "", "1", "钢材", 7850));    // missing input: counts nothing
  list.Append(Cuboid("1", "a", "1", "钢材", 7850));   // not a number: counts nothing

  const TTotals totals = list.Totals();
  EXPECT_EQ(totals.Rows, 7u);
  EXPECT_EQ(totals.ComputedRows, 5u);
  EXPECT_EQ(totals.FailedRows, 2u);
  EXPECT_EQ(totals.SuspiciousRows, 1u);
  EXPECT_DOUBLE_EQ(static_cast<double>(totals.Volume), 12 + 1 + 4 + 5 - 1);
  EXPECT_DOUBLE_EQ(static_cast<double>(totals.Mass), 30 + 7.85 + 9.6 - 7.85);
  EXPECT_DOUBLE_EQ(static_cast<double>(totals.Area), 44 + 6 + 16 + 22 - 2);

  // In the order of the material table: 钢筋混凝土, 钢材, then 无 last.
  ASSERT_EQ(totals.PerMaterial.size(), 3u);
  EXPECT_EQ(totals.PerMaterial[0].Material, "钢筋混凝土");
  EXPECT_EQ(totals.PerMaterial[1].Material, "钢材");
  EXPECT_EQ(totals.PerMaterial[2].Material, "无");
  EXPECT_DOUBLE_EQ(static_cast<double>(TotalOf(totals, "钢筋混凝土")->Volume), 16);
  EXPECT_DOUBLE_EQ(static_cast<double>(TotalOf(totals, "钢筋混凝土")->Mass), 39.6);
  EXPECT_EQ(TotalOf(totals, "钢材")->Rows, 2u);
  EXPECT_DOUBLE_EQ(static_cast<double>(TotalOf(totals, "钢材")->Volume), 0);
  EXPECT_TRUE(TotalOf(totals, "钢材")->HasMass);
  EXPECT_FALSE(TotalOf(totals, "无")->HasMass);
  EXPECT_DOUBLE_EQ(static_cast<double>(TotalOf(totals, "无")->Volume), 5);
}

TEST(Totals, FollowEveryEditAndForgetRemovedMaterials) {
  TQuantityList list;
  list.Append(Cuboid("1", "1", "1", "铝", 2700));
  list.Append(Cuboid("2", "1", "1", "水", 1000));
  list.Update(0, Cuboid("1", "x", "1", "铝", 2700));  // now fails
  TTotals totals = list.Totals();
  EXPECT_EQ(totals.FailedRows, 1u);
  EXPECT_EQ(TotalOf(totals, "铝"), nullptr);
  EXPECT_DOUBLE_EQ(static_cast<double>(totals.Volume), 2);

  list.Update(0, Cuboid("3", "1", "1", "铝", 2700));
  list.Move(0, 1);
  EXPECT_EQ(list.Row(1).Input.Material, "铝");
  totals = list.Totals();
  EXPECT_EQ(totals.FailedRows, 0u);
  EXPECT_DOUBLE_EQ(static_cast<double>(TotalOf(totals, "铝")->Mass), 8.1);

  const TQuantityList copy = list;
  list.Remove(0);
  list.Remove(0);
  EXPECT_EQ(copy.size(), 2u);  // a copy keeps its own rows and sums
  EXPECT_DOUBLE_EQ(static_cast<double>(copy.Totals().Volume), 5);
  totals = list.Totals();
  EXPECT_TRUE(totals.PerMaterial.empty());
  EXPECT_EQ(totals.Volume, 0);  // exactly: nothing left over from the subtractions
  EXPECT_EQ(totals.Area, 0);
  EXPECT_EQ(totals.Mass, 0);
}

TEST(Totals, FollowRowsInsertedAndRemovedTogether) {
  TQuantityList list;
  list.Append(Cuboid("1", "1", "1", "铝", 2700));
  list.InsertRows(0, {Cuboid("2", "1", "1", "铝", 2700), Cuboid("1", "x", "1", "铝", 2700),
                      Cuboid("4", "1", "1", "水", 1000)});
  EXPECT_EQ(list.Row(3).Input.Texts[0], "1");  // the first row went behind the three
  TTotals totals = list.Totals();
  EXPECT_EQ(totals.FailedRows, 1u);
  EXPECT_DOUBLE_EQ(static_cast<double>(totals.Volume), 7);
  EXPECT_DOUBLE_EQ(static_cast<double>(TotalOf(totals, "铝")->Mass), 8.1);

  TRowInput bad = Cuboid("1", "1", "1", "铝", 2700);
  bad.LossFactor = -1;
  EXPECT_THROW(list.InsertRows(1, {Cuboid("9", "1", "1", "铝", 2700), bad}), std::invalid_argument);
  EXPECT_EQ(list.size(), 4u);  // none of the two went in

  list.RemoveRows(1, 2);  // the failed row and the water
  totals = list.Totals();
  EXPECT_EQ(totals.FailedRows, 0u);
  EXPECT_EQ(TotalOf(totals, "水"), nullptr);
  EXPECT_DOUBLE_EQ(static_cast<double>(totals.Volume), 3);
  EXPECT_THROW(list.RemoveRows(1, 2), std::out_of_range);
  list.RemoveRows(0, 2);
  EXPECT_EQ(list.Totals().Volume, 0);
}

TEST(Totals, RefuseInvalidRowsAndLeaveTheListAsItWas) {
  TQuantityList list;
  list.Append(Cuboid("1", "1", "1", "铝", 2700));
  TRowInput bad = Cuboid("1", "1", "1", "铝", 2700);
  bad.Count = 0;
  EXPECT_THROW(list.Append(bad), std::invalid_argument);
  EXPECT_THROW(list.Update(0, bad), std::invalid_argument);
  EXPECT_THROW(list.Remove(1), std::out_of_range);
  EXPECT_THROW(list.Move(0, 1), std::out_of_range);
  EXPECT_EQ(list.size(), 1u);
  EXPECT_DOUBLE_EQ(static_cast<double>(list.Totals().Mass), 2.7);
}

// Random inserts, updates, removals and moves over rows of very different sizes (mm³ to large m³,
// marked and failing rows among them): the sums the edits keep agree with sums made afresh to far
// below the three decimals shown, and the counts exactly.
TEST(Totals, KeptByEditsAgreeWithFreshSums) {
  std::mt19937_64 random(19);
  const std::vector<std::string> materials = {"钢筋混凝土", "钢材", "无", "自定义"};
  const auto randomRow = [&] {
    std::uniform_int_distribution<int> pick(0, 99);
    const auto number = [&] {
      const int kind = pick(random);
      if (kind < 3) return std::string("x");   // fails
      if (kind < 6) return std::string("-7");  // marked
      std::uniform_real_distribution<double> value(0.001, 50000);
      return std::to_string(value(random));
    };
    TRowInput input = Cuboid(number(), number(), number(), materials[pick(random) % 4],
                             pick(random) < 20 ? std::nullopt : std::optional<double>(2500));
    input.Unit = static_cast<TLengthUnit>(pick(random) % 3);
    input.Count = 1 + pick(random);
    input.LossFactor = 1 + pick(random) / 100.0;
    if (pick(random) < 30) input.AreaLine.reset();
    return input;
  };

  TQuantityList list;
  for (int i = 0; i < 500; ++i) list.Append(randomRow());
  for (int step = 0; step < 20000; ++step) {
    std::uniform_int_distribution<std::size_t> at(0, list.size() - 1);
    switch (step % 4) {
      case 0:
        list.Insert(at(random), randomRow());
        break;
      case 1:
        list.Update(at(random), randomRow());
        break;
      case 2:
        list.Remove(at(random));
        break;
      default:
        list.Move(at(random), at(random));
    }
  }

  const TTotals kept = list.Totals(), fresh = list.RecomputedTotals();
  const auto agree = [](long double a, long double b) {
    return std::fabs(a - b) <= 1e-12L * std::max(std::fabs(b), 1.0L);
  };
  EXPECT_EQ(kept.Rows, fresh.Rows);
  EXPECT_EQ(kept.ComputedRows, fresh.ComputedRows);
  EXPECT_EQ(kept.SuspiciousRows, fresh.SuspiciousRows);
  EXPECT_EQ(kept.DimensionProblemRows, fresh.DimensionProblemRows);
  EXPECT_EQ(kept.FailedRows, fresh.FailedRows);
  EXPECT_GT(kept.SuspiciousRows, 0u);
  EXPECT_GT(kept.FailedRows, 0u);
  EXPECT_TRUE(agree(kept.Volume, fresh.Volume)) << static_cast<double>(kept.Volume - fresh.Volume);
  EXPECT_TRUE(agree(kept.Mass, fresh.Mass));
  EXPECT_TRUE(agree(kept.Area, fresh.Area));
  ASSERT_EQ(kept.PerMaterial.size(), fresh.PerMaterial.size());
  for (std::size_t i = 0; i < kept.PerMaterial.size(); ++i) {
    EXPECT_EQ(kept.PerMaterial[i].Material, fresh.PerMaterial[i].Material);
    EXPECT_EQ(kept.PerMaterial[i].Rows, fresh.PerMaterial[i].Rows);
    EXPECT_TRUE(agree(kept.PerMaterial[i].Volume, fresh.PerMaterial[i].Volume));
    EXPECT_TRUE(agree(kept.PerMaterial[i].Mass, fresh.PerMaterial[i].Mass));
  }

  list.ResetTotals();
  EXPECT_EQ(list.Totals().Volume, fresh.Volume);
}

TEST(Materials, StartWithTheUsualDensities) {
  const TQuantityList list;
  const std::vector<TMaterial> expected = {
      {"钢筋混凝土", 2500}, {"素混凝土", 2400}, {"钢材", 7850}, {"铸铁", 7250},
      {"铝", 2700},         {"砖砌体", 1800},   {"水", 1000},   {"无", std::nullopt}};
  EXPECT_EQ(list.Materials(), expected);

  TQuantityList other;
  std::vector<TMaterial> twice = expected;
  twice.push_back({"铝", 2650});
  EXPECT_THROW(other.SetMaterials(twice), std::invalid_argument);
  EXPECT_THROW(other.SetMaterials({{"", 1}}), std::invalid_argument);
  EXPECT_EQ(other.Materials(), expected);
  other.SetMaterials({{"C30 混凝土", 2450}});
  EXPECT_EQ(other.Materials().size(), 1u);
}

}  // namespace
}  // namespace takeoff
