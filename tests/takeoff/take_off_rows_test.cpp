// Expression rows, deductions, sections, bill items and the totals as bills write them, against
// values worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "takeoff/quantity_list.h"
#include "takeoff/row_formula.h"
#include "takeoff/take_off_lines.h"

namespace takeoff {
namespace {

TRowInput Expression(std::string text, std::string unit = "m³", std::string section = "",
                     std::string bill = "") {
  TRowInput input = NewExpressionRowInput(std::move(text));
  input.QuantityUnit = std::move(unit);
  input.Section = std::move(section);
  input.BillCode = std::move(bill);
  return input;
}

TRowInput Cuboid(std::string a, std::string b, std::string h, std::int64_t count,
                 std::string section = "", std::string bill = "") {
  TRowInput input = NewRowInput(geometry::skCuboid);
  input.Texts = {std::move(a), std::move(b), std::move(h)};
  input.Unit = TLengthUnit::Metre;
  input.Count = count;
  input.Section = std::move(section);
  input.BillCode = std::move(bill);
  return input;
}

double D(long double value) {
  return static_cast<double>(value);
}

const TSectionTotal* SectionOf(const TTotals& totals, std::string_view name) {
  for (const TSectionTotal& section : totals.PerSection) {
    if (section.Section == name) return &section;
  }
  return nullptr;
}

const TUnitTotal* UnitOf(const TSectionTotal* section, std::string_view unit) {
  if (!section) return nullptr;
  for (const TUnitTotal& total : section->PerUnit) {
    if (total.Unit == unit) return &total;
  }
  return nullptr;
}

TEST(ExpressionRows, GiveTheirQuantityInTheirUnit) {
  struct TCase {
    const char* Name;
    TRowInput Input;
    double Quantity;
    bool Deduction;
    bool HasVolume;
  };
  TRowInput wallInMm = Expression("(3600+240)*2*4500*240");
  wallInMm.InMillimetres = true;
  TRowInput formworkInMm = Expression("2*(6600+4200)*120", "m²");
  formworkInMm.InMillimetres = true;
  TRowInput skirtingInMm = Expression("(3600+4200)*2", "m");
  skirtingInMm.InMillimetres = true;
  TRowInput fourWalls = Expression("3.6*4.5*0.24");
  fourWalls.Count = 4;
  fourWalls.LossFactor = 1.5;
  TRowInput markedOpening = Expression("1.5*2.1*0.24");
  markedOpening.Deduction = true;
  TRowInput markedAndSigned = Expression("-1.5*2.1*0.24");
  markedAndSigned.Deduction = true;
  TRowInput steel = Expression("12.5*0.888", "kg");
  const TCase cases[] = {
      // 3.84 × 2 × 4.5 × 0.24
      {"wall in m³", Expression("(3.6+0.24)*2*4.5*0.24"), 8.2944, false, true},
      // 3840 × 2 × 4500 × 240 mm³ = 8 294 400 000 mm³ = 8.2944 m³
      {"wall in mm", wallInMm, 8.2944, false, true},
      // 2 × 10800 × 120 mm² = 2 592 000 mm² = 2.592 m²
      {"formwork in mm", formworkInMm, 2.592, false, false},
      // 15600 mm = 15.6 m
      {"skirting in mm", skirtingInMm, 15.6, false, false},
      // 3.888 × 4 × 1.5
      {"count and loss factor", fourWalls, 23.328, false, true},
      // 0.756 subtracted, whether marked or written with a minus, not both at once
      {"marked deduction", markedOpening, -0.756, true, true},
      {"minus-sign deduction", Expression("−1.5×2.1×0.24"), -0.756, true, true},
      {"marked and signed", markedAndSigned, -0.756, true, true},
      {"pieces", Expression("4*3", "个"), 12, false, false},
      {"kilograms", steel, 11.1, false, false},
  };
  for (const TCase& c : cases) {
    ASSERT_EQ(RowInputProblem(c.Input), std::nullopt) << c.Name;
    const TRowResult result = ComputeRow(c.Input);
    ASSERT_TRUE(result.Computed()) << c.Name << ": " << result.FailureText;
    EXPECT_NEAR(D(result.Quantity), c.Quantity, 1e-12 * std::fabs(c.Quantity)) << c.Name;
    EXPECT_EQ(result.IsDeduction, c.Deduction) << c.Name;
    EXPECT_EQ(result.HasVolume, c.HasVolume) << c.Name;
    EXPECT_FALSE(result.Suspicious) << c.Name;
  }
  // The kilograms count in the mass totals as tonnes.
  EXPECT_NEAR(D(*ComputeRow(steel).Mass), 0.0111, 1e-15);
}

TEST(ExpressionRows, FailWithTheParsersMessage) {
  const TRowResult broken = ComputeRow(Expression("(3.6+0.24*2"));
  EXPECT_EQ(broken.Status, TRowStatus::Failed);
  EXPECT_EQ(broken.FailureText, "第 12 个字符：缺少右括号");
  const TRowResult empty = ComputeRow(Expression("  "));
  EXPECT_EQ(empty.Status, TRowStatus::MissingInput);
  EXPECT_EQ(empty.FailureText, "计算式为空");
  const TRowResult zero = ComputeRow(Expression("1/0"));
  EXPECT_EQ(zero.FailureText, "第 2 个字符：除数为零");
}

TEST(ExpressionRows, RefuseInputsThatCannotMeanAnything) {
  TRowInput millimetrePieces = Expression("3", "个");
  millimetrePieces.InMillimetres = true;
  TRowInput solidInPieces = Cuboid("1", "1", "1", 1);
  solidInPieces.QuantityUnit = "个";
  TRowInput solidAreaWithoutLine = Cuboid("1", "1", "1", 1);
  solidAreaWithoutLine.QuantityUnit = "m²";
  solidAreaWithoutLine.AreaLine.reset();
  TRowInput solidMassWithoutDensity = Cuboid("1", "1", "1", 1);
  solidMassWithoutDensity.QuantityUnit = "t";
  const std::pair<const char*, TRowInput> cases[] = {
      {"只有以 m³、m² 或 m 计量的计算式可以按 mm 输入", millimetrePieces},
      {"计量单位不能为空", Expression("1", "")},
      {"形体行的计量单位只能是 m³、m² 或 t", solidInPieces},
      {"以 m² 计量的形体行须选择面积行", solidAreaWithoutLine},
      {"以 t 计量的形体行须有密度", solidMassWithoutDensity},
      {"项目编码“01050100100”不是 12 位数字（补充项目如 01B001）",
       Expression("1", "m³", "", "01050100100")},
  };
  for (const auto& [message, input] : cases) EXPECT_EQ(RowInputProblem(input), message);
  for (const char* code : {"010501001001", "01B001", "01B001001"})
    EXPECT_TRUE(IsBillCode(code)) << code;
  for (const char* code : {"", "01050100100", "0105010010011", "01050100100A", "01C001", "1B0001"})
    EXPECT_FALSE(IsBillCode(code)) << code;
}

TEST(Deductions, SubtractInEveryTotal) {
  TQuantityList list;
  TRowInput block = Cuboid("2", "1", "1", 3);  // 6 m³, area 3 × 10 m²
  block.AreaLine = 1;
  block.Material = "钢筋混凝土";
  block.Density = 2500;                         // 15 t
  TRowInput hole = Cuboid("1", "1", "0.5", 2);  // 1 m³, area 2 × 4 m², 2.5 t: subtracted
  hole.AreaLine = 1;
  hole.Material = "钢筋混凝土";
  hole.Density = 2500;
  hole.Deduction = true;
  TRowInput opening = Expression("-0.5*0.4");  // 0.2 m³ by its minus sign
  opening.Material = "钢筋混凝土";
  opening.Density = 2500;  // 0.5 t
  list.Append(block);
  list.Append(hole);
  list.Append(opening);

  const TTotals totals = list.Totals();
  EXPECT_EQ(totals.DeductionRows, 2u);
  EXPECT_EQ(totals.SuspiciousRows, 0u);
  EXPECT_NEAR(D(totals.Volume), 6 - 1 - 0.2, 1e-15);
  EXPECT_NEAR(D(totals.Mass), 15 - 2.5 - 0.5, 1e-14);
  EXPECT_NEAR(D(totals.Area), 30 - 8, 1e-14);
  EXPECT_EQ(totals.ShownVolume.Text(), "4.80");
  EXPECT_EQ(totals.ShownMass.Text(), "12.000");
  EXPECT_EQ(totals.ShownArea.Text(), "22.00");
  EXPECT_NEAR(D(list.Row(1).Result.Quantity), -1, 1e-15);
  EXPECT_DOUBLE_EQ(D(list.Row(1).Result.UnitVolume), 0.5);  // the piece itself stays positive
}

// A small take-off: 基础 with four pile caps and a strip footing less an opening, 一层 with
// twelve columns and a slab, under bill items of their own.
TQuantityList SmallTakeOff() {
  TQuantityList list;
  list.AddSection("基础");
  list.AddSection("一层");
  list.AddBillItem({"010501003001", "独立基础", "C30 商品混凝土", "m³"});
  list.AddBillItem({"010501002001", "带形基础", "C30", "m³"});
  list.AddBillItem({"010505001001", "有梁板", "C30，板厚 120", "m³"});
  list.AddBillItem({"010515001001", "现浇构件钢筋", "HRB400", "t"});
  // 2 × 2 × 1 × 4 = 16 m³
  list.Append(Cuboid("2", "2", "1", 4, "基础", "010501003001"));
  // (12 + 8) × 2 × 1.2 × 0.5 = 24 m³, less 1.5 × 0.4 × 0.5 = 0.3 m³
  list.Append(Expression("(12+8)*2*1.2*0.5", "m³", "基础", "010501002001"));
  list.Append(Expression("-1.5*0.4*0.5", "m³", "基础", "010501002001"));
  // 6.6 × 4.2 × 0.12 = 3.3264 m³; its formwork 2 × (6.6 + 4.2) × 0.12 = 2.592 m²
  list.Append(Expression("6.6×4.2×0.12", "m³", "一层", "010505001001"));
  list.Append(Expression("2*(6.6+4.2)*0.12", "m²", "一层"));
  // 12 columns π × 0.3² × 3 = 0.27π each: 3.24π = 10.17876019763093 m³, no bill item
  TRowInput columns = Expression("π×0.3²×3", "m³", "一层");
  columns.Count = 12;
  list.Append(columns);
  // A row of the steel item in the wrong unit counts there only as such.
  list.Append(Expression("1.25", "m³", "一层", "010515001001"));
  return list;
}

TEST(SectionsAndBills, TotalPerSectionAndPerBillItem) {
  const TTotals totals = SmallTakeOff().Totals();
  ASSERT_EQ(totals.PerSection.size(), 2u);
  EXPECT_EQ(totals.PerSection[0].Section, "基础");
  EXPECT_EQ(totals.PerSection[1].Section, "一层");
  const TUnitTotal* footings = UnitOf(SectionOf(totals, "基础"), "m³");
  ASSERT_NE(footings, nullptr);
  EXPECT_NEAR(D(footings->Quantity), 16 + 24 - 0.3, 1e-13);
  EXPECT_EQ(footings->Rows, 3u);
  EXPECT_EQ(footings->Deductions, 1u);
  EXPECT_EQ(footings->Shown.Text(), "39.70");
  // 一层: 3.3264 + 10.17876019763093 + 1.25 m³ and 2.592 m².
  const TUnitTotal* floor = UnitOf(SectionOf(totals, "一层"), "m³");
  ASSERT_NE(floor, nullptr);
  EXPECT_NEAR(D(floor->Quantity), 14.75516019763093, 1e-12);
  EXPECT_EQ(floor->Shown.Text(), "14.76");  // 3.33 + 10.18 + 1.25
  EXPECT_EQ(UnitOf(SectionOf(totals, "一层"), "m²")->Shown.Text(), "2.59");
  EXPECT_EQ(SectionOf(totals, "一层")->PerUnit[0].Unit, "m³");  // in the unit table's order

  ASSERT_EQ(totals.PerBill.size(), 4u);
  EXPECT_EQ(totals.PerBill[0].Item.Name, "独立基础");
  EXPECT_EQ(totals.PerBill[0].Total.Shown.Text(), "16.00");
  EXPECT_NEAR(D(totals.PerBill[1].Total.Quantity), 23.7, 1e-13);
  EXPECT_EQ(totals.PerBill[1].Total.Shown.Text(), "23.70");
  EXPECT_EQ(totals.PerBill[1].Total.Deductions, 1u);
  EXPECT_EQ(totals.PerBill[2].Total.Shown.Text(), "3.33");
  // The steel item is in t: its m³ row is not added but counted.
  EXPECT_EQ(totals.PerBill[3].Total.Rows, 0u);
  EXPECT_EQ(totals.PerBill[3].Total.Shown.Text(), "0.000");
  EXPECT_EQ(totals.PerBill[3].OtherUnitRows, 1u);
}

TEST(SectionsAndBills, FollowRenamesMovesAndRemovals) {
  TQuantityList list = SmallTakeOff();
  list.RenameSection("一层", "首层");
  EXPECT_EQ(list.Row(3).Input.Section, "首层");
  list.MoveSection(1, 0);
  TTotals totals = list.Totals();
  EXPECT_EQ(totals.PerSection[0].Section, "首层");
  EXPECT_EQ(UnitOf(SectionOf(totals, "首层"), "m³")->Shown.Text(), "14.76");

  // Moving a row to another section is an edit of the row.
  TRowInput slab = list.Row(3).Input;
  slab.Section = "基础";
  list.Update(3, slab);
  totals = list.Totals();
  EXPECT_EQ(UnitOf(SectionOf(totals, "基础"), "m³")->Shown.Text(), "43.03");  // 39.70 + 3.33
  EXPECT_EQ(UnitOf(SectionOf(totals, "首层"), "m³")->Shown.Text(), "11.43");  // 10.18 + 1.25

  list.RemoveSection("基础");
  totals = list.Totals();
  EXPECT_EQ(totals.PerSection[0].Section, "");  // the rows without a section come first
  EXPECT_EQ(UnitOf(SectionOf(totals, ""), "m³")->Rows, 4u);

  list.UpdateBillItem("010501002001", {"010501002002", "带形基础", "C35", "m³"});
  EXPECT_EQ(list.Row(1).Input.BillCode, "010501002002");
  list.RemoveBillItem("010501003001");
  EXPECT_EQ(list.Row(0).Input.BillCode, "");
  EXPECT_EQ(list.Totals().PerBill.size(), 3u);

  EXPECT_THROW(list.AddSection(""), std::invalid_argument);
  list.AddSection("二层");
  EXPECT_THROW(list.RenameSection("首层", "二层"), std::invalid_argument);
  EXPECT_THROW(list.RenameSection("三层", "四层"), std::invalid_argument);
  EXPECT_THROW(list.AddBillItem({"01050100200", "x", "", "m³"}), std::invalid_argument);
  EXPECT_EQ(list.Totals().ComputedRows, list.RecomputedTotals().ComputedRows);
}

TEST(SectionsAndBills, ARowWithANewSectionOrCodeAddsIt) {
  TQuantityList list;
  list.Append(Expression("2", "个", "二层", "010801001001"));
  ASSERT_EQ(list.Sections(), std::vector<std::string>{"二层"});
  ASSERT_EQ(list.BillItems().size(), 1u);
  EXPECT_EQ(list.BillItems()[0].Unit, "个");
  EXPECT_EQ(list.Totals().PerBill[0].Total.Shown.Text(), "2");
}

TEST(BillRounding, ShownRowsAddUpToTheShownTotals) {
  struct TCase {
    const char* Name;
    const char* Unit;
    const char* Expression;
    int Rows;
    bool Rounding;
    const char* RowText;
    const char* TotalText;
  };
  const TCase cases[] = {
      // A third each: 0.33 shown, three of them 0.99 (not the 1.00 of the exact sum).
      {"m³, thirds", "m³", "1/3", 3, true, "0.33", "0.99"},
      {"m³, thirds, plain", "m³", "1/3", 3, false, "0.333", "0.999"},
      // 1/16 t = 0.0625 → 0.063 (halves away from zero); two of them 0.126, not 0.125.
      {"t, sixteenths", "t", "1/16", 2, true, "0.063", "0.126"},
      // 2.5 pieces → 3, whole numbers.
      {"pieces", "个", "2.5", 2, true, "3", "6"},
      {"m², eighths", "m²", "0.125", 4, true, "0.13", "0.52"},
      {"m, deductions", "m", "-0.125", 2, true, "-0.13", "-0.26"},
  };
  for (const TCase& c : cases) {
    TQuantityList list;
    list.SetBillRounding(c.Rounding);
    for (int i = 0; i < c.Rows; ++i) list.Append(Expression(c.Expression, c.Unit, "一层"));
    const int decimals = list.Decimals(c.Unit);
    EXPECT_EQ(ShownUnitsText(ShownUnits(list.Row(0).Result.Quantity, decimals), decimals),
              c.RowText)
        << c.Name;
    const TTotals totals = list.Totals();  // the pointer below points into it
    const TUnitTotal* total = UnitOf(SectionOf(totals, "一层"), c.Unit);
    ASSERT_NE(total, nullptr) << c.Name;
    EXPECT_EQ(total->Shown.Text(), c.TotalText) << c.Name;
  }
}

TEST(BillRounding, MaterialTotalsAreTheSumsOfTheShownRows) {
  // Four rows of 1.0045 m³ of 钢筋混凝土: 1.00 each as shown, 4.00 in all (4.018 exactly);
  // 2.51125 t each: 2.511 as shown, 10.044 in all (10.045 exactly).
  TQuantityList list;
  for (int i = 0; i < 4; ++i) {
    TRowInput row = Expression("1.0045");
    row.Material = "钢筋混凝土";
    row.Density = 2500;
    list.Append(row);
  }
  TTotals totals = list.Totals();
  EXPECT_EQ(totals.ShownVolume.Text(), "4.00");
  EXPECT_EQ(totals.PerMaterial.at(0).ShownVolume.Text(), "4.00");
  EXPECT_EQ(totals.ShownMass.Text(), "10.044");
  EXPECT_NEAR(D(totals.Mass), 10.045, 1e-12);  // kept at full precision

  list.SetBillRounding(false);
  totals = list.Totals();
  // 1.0045 is stored just below itself and shows as 1.004, as the program's results do.
  EXPECT_EQ(totals.ShownVolume.Text(), "4.016");
  EXPECT_EQ(totals.ShownMass.Text(), "10.044");
}

TEST(BillRounding, KeptSumsAgreeWithFreshOnesAfterManyEdits) {
  TQuantityList list = SmallTakeOff();
  for (int i = 0; i < 200; ++i) {
    list.Append(Expression(std::to_string(i) + "/7", i % 2 ? "m³" : "m²", i % 3 ? "基础" : "一层",
                           "010501002001"));
    if (i % 5 == 0) list.Remove(list.size() / 2);
  }
  const TTotals kept = list.Totals(), fresh = list.RecomputedTotals();
  ASSERT_EQ(kept.PerSection.size(), fresh.PerSection.size());
  for (std::size_t s = 0; s < kept.PerSection.size(); ++s) {
    ASSERT_EQ(kept.PerSection[s].PerUnit.size(), fresh.PerSection[s].PerUnit.size());
    for (std::size_t u = 0; u < kept.PerSection[s].PerUnit.size(); ++u)
      EXPECT_EQ(kept.PerSection[s].PerUnit[u].Shown.Text(),
                fresh.PerSection[s].PerUnit[u].Shown.Text());
  }
  EXPECT_EQ(kept.PerBill[1].Total.Shown.Text(), fresh.PerBill[1].Total.Shown.Text());
  EXPECT_EQ(kept.PerBill[1].OtherUnitRows, fresh.PerBill[1].OtherUnitRows);
}

TEST(TakeOffLines, GroupBySectionAndUnitWithSubtotalsAndTotals) {
  TQuantityList list = SmallTakeOff();
  list.Append(Expression("0.5", "m³"));  // a row without a section: its lines come first
  using K = TTakeOffLineKind;
  struct TExpected {
    K Kind;
    const char* Section;
    const char* Unit;
    std::size_t Row;
    const char* Shown;
  };
  // 基础: rows 0–2 in m³ (16.00 + 24.00 − 0.30); 一层: rows 3, 5, 6 in m³ (3.33 + 10.18 + 1.25),
  // then row 4 in m² (2.59); the totals 0.50 + 39.70 + 14.76 m³ and 2.59 m².
  const TExpected expected[] = {
      {K::Section, "", "", 0, ""},
      {K::Row, "", "m³", 7, ""},
      {K::Subtotal, "", "m³", 0, "0.50"},
      {K::Section, "基础", "", 0, ""},
      {K::Row, "基础", "m³", 0, ""},
      {K::Row, "基础", "m³", 1, ""},
      {K::Row, "基础", "m³", 2, ""},
      {K::Subtotal, "基础", "m³", 0, "39.70"},
      {K::Section, "一层", "", 0, ""},
      {K::Row, "一层", "m³", 3, ""},
      {K::Row, "一层", "m³", 5, ""},
      {K::Row, "一层", "m³", 6, ""},
      {K::Subtotal, "一层", "m³", 0, "14.76"},
      {K::Row, "一层", "m²", 4, ""},
      {K::Subtotal, "一层", "m²", 0, "2.59"},
      {K::Total, "", "m³", 0, "54.96"},
      {K::Total, "", "m²", 0, "2.59"},
  };
  const std::vector<TTakeOffLine> lines = TakeOffLines(list);
  ASSERT_EQ(lines.size(), std::size(expected));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].Kind, expected[i].Kind);
    EXPECT_EQ(lines[i].Section, expected[i].Section);
    EXPECT_EQ(lines[i].Unit, expected[i].Unit);
    if (lines[i].Kind == K::Row) {
      EXPECT_EQ(lines[i].Row, expected[i].Row);
    }
    if (lines[i].Kind == K::Subtotal || lines[i].Kind == K::Total) {
      EXPECT_EQ(lines[i].Shown.Text(), expected[i].Shown);
    }
  }
  EXPECT_EQ(lines[7].Rows, 3u);  // 基础's subtotal sums the three rows above it
}

}  // namespace
}  // namespace takeoff

namespace takeoff {
namespace {

// Crossed cylinders are written in cases: both passing right through each other (l ≥ 2r), and
// the shorter one too short to. A row's 计算式 is the case its dimensions fall in, as the sheet's.
TEST(SolidRowFormulas, TakeTheCaseTheirDimensionsFallIn) {
  TRowInput through = NewRowInput(geometry::skCrossedCylinders);
  through.Unit = TLengthUnit::Millimetre;
  through.Texts = {"1000", "3000", "4000"};
  const std::string whole = RowFormulaText(through);
  EXPECT_EQ(whole.find("arccos"), std::string::npos) << whole;
  // The whole case's formula, read back as a 计算式 row, gives the solid row's volume:
  // π·1²·(3 + 4) − 16·1³/3 = 16.6578 m³.
  TQuantityList list;
  list.Append(through);
  list.Append(NewExpressionRowInput(whole));
  ASSERT_TRUE(list.Row(0).Result.Computed());
  ASSERT_TRUE(list.Row(1).Result.Computed()) << whole;
  EXPECT_NEAR(static_cast<long double>(list.Row(0).Result.UnitVolume), 16.657816, 1e-6);
  EXPECT_NEAR(static_cast<long double>(list.Row(1).Result.Quantity),
              static_cast<long double>(list.Row(0).Result.UnitVolume), 1e-9);

  TRowInput shortOne = through;
  shortOne.Texts = {"9180", "5046", "22569"};  // l < 2r ≤ l₁
  const std::string partial = RowFormulaText(shortOne);
  EXPECT_NE(partial.find("arccos"), std::string::npos) << partial;
  EXPECT_NE(partial.find("9.18"), std::string::npos) << partial;  // in metres, as the others
}

}  // namespace
}  // namespace takeoff
