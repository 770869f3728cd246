// CSV lists with the quantity list's columns (单位, 数量, 材料 or 密度): the m³/m², subtotal and
// mass columns added to each row, the totals block, and lists without those columns left as
// they were.
//
// The list worked by hand (π kept to the end); volume and area are the --csv volume and area
// columns, turned into m³ and m²:
//   GZ-1  2 tubes in mm, R=500 r=400 t=100 h=3000, 钢材 (7850 from the usual materials): the tube
//         is π(500² − 400²)·3000 = 0.27π m³ = 0.8482300164692442, two 0.54π = 1.6964600329384885,
//         its surface 2π·900·3000 + 2π·90000 mm² = 5.58π = 17.530087007031046 m², two
//         35.06017401406209; mass 0.54π · 7.85 = 13.317211258567134 t.
//   CT-1  4 cuboids in mm, 1200 × 1200 × 800, 素混凝土 2400: 1.152 m³, 4.608 m³; surface
//         2(1.44 + 0.96 + 0.96) = 6.72 m², 26.88 m²; 4.608 · 2.4 = 11.0592 t.
//   T1    1 sphere in m, r = 1.5, 钢材: 4.5π = 14.137166941154069 m³, 9π = 28.274333882308138 m²,
//         4.5π · 7.85 = 110.97676048805944 t.
// Totals: 钢材 5.04π = 15.834 m³, 124.294 t; 素混凝土 4.608 m³, 11.059 t; all 20.442 m³,
// 135.353 t, area 20.16π + 26.88 = 90.215 m².
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "cli/commands.h"
#include "geometry/calc_frame.h"

namespace {

const std::string kBom = "\xEF\xBB\xBF";
const std::string kAdded =
    "line0,line1,line2,line3,line4,line5,line6,error,value0,value1,value2,value3,value4,value5,"
    "value6,volume,area";
const std::string kQuantityTitles =
    ",单件体积 (m³),体积小计 (m³),单件面积 (m²),面积小计 (m²),质量 (t),尺寸校核";

const std::string kTakeoff =
    "构件,solid,s1,s2,s3,s4,单位,数量,材料,密度\n"
    "GZ-1,园柱和空心园柱,500,400,100,3000,mm,2,钢材,\n"
    "CT-1,长方体,1200,1200,800,,mm,4,素混凝土,2400\n"
    "T1,球,1.5,,,,m,1,钢材,\n";

struct TRun {
  int Status;
  std::string Out, Err, Totals;
};

TRun RunTakeoff(const std::string& input, bool json = false, bool totals = true) {
  cli::TStringSource in(input);
  cli::TStringSink out, err, totalsSink;
  cli::TCsvOptions options;
  options.Json = json;
  const cli::TTotalsOutput totalsOutput{totals ? &totalsSink : nullptr, json};
  const int status = cli::RunCsv(options, in, out, err, "list.csv", totalsOutput);
  return {status, out.Text(), err.Text(), totalsSink.Text()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// The last `count` fields of a CSV line without quotes.
std::vector<std::string> LastFieldsWithChecks(const std::string& line, std::size_t count) {
  std::vector<std::string> fields;
  std::size_t end = line.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t comma = line.rfind(',', end - 1);
    fields.insert(fields.begin(), line.substr(comma + 1, end - comma - 1));
    end = comma;
  }
  return fields;
}

// The last `count` fields of a CSV line without quotes, before its last column (尺寸校核).
std::vector<std::string> LastFields(const std::string& line, std::size_t count) {
  std::vector<std::string> fields = LastFieldsWithChecks(line, count + 1);
  fields.pop_back();
  return fields;
}

TEST(CsvQuantitiesTest, AddsTheTakeoffColumnsWorkedByHand) {
  const TRun run = RunTakeoff(kTakeoff);
  EXPECT_EQ(run.Status, cli::kSucceeded);
  EXPECT_EQ(run.Err, "");
  const std::vector<std::string> lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 4u) << run.Out;
  EXPECT_EQ(lines[0],
            kBom + "构件,solid,s1,s2,s3,s4,单位,数量,材料,密度," + kAdded + kQuantityTitles);
  const std::array<std::array<double, 5>, 3> expected = {{
      {0.8482300164692442, 1.6964600329384885, 17.530087007031046, 35.06017401406209,
       13.317211258567134},
      {1.152, 4.608, 6.72, 26.88, 11.0592},
      {14.137166941154069, 14.137166941154069, 28.274333882308138, 28.274333882308138,
       110.97676048805944},
  }};
  for (std::size_t row = 0; row < expected.size(); ++row) {
    SCOPED_TRACE(lines[row + 1]);
    const std::vector<std::string> cells = LastFields(lines[row + 1], 5);
    for (std::size_t i = 0; i < 5; ++i)
      EXPECT_NEAR(std::strtod(cells[i].c_str(), nullptr), expected[row][i],
                  1e-13 * expected[row][i] + 1e-15)
          << "column " << i;
  }
  // The tube's wall 100 is R − r; the cuboid and the sphere have nothing to check.
  EXPECT_EQ(LastFieldsWithChecks(lines[1], 1).at(0), "一致");
  EXPECT_EQ(LastFieldsWithChecks(lines[2], 1).at(0), "");
  // The input's own columns and the calculator's columns are as before.
  EXPECT_EQ(lines[2].rfind("CT-1,长方体,1200,1200,800,,mm,4,素混凝土,2400,   长方体的体积V=", 0),
            0u);
}

TEST(CsvQuantitiesTest, TotalsBlockPerMaterialAndGrand) {
  const TRun run = RunTakeoff(kTakeoff);
  EXPECT_EQ(run.Totals,
            "合计\n"
            // The sums of the rows as written with three decimals (1.696 + 14.137 for 钢材; areas
            // 35.060 + 26.880 + 28.274), not the exact sums 15.834, 20.442 and 90.215.
            "钢材：体积合计 15.833 m³，质量合计 124.294 t\n"
            "素混凝土：体积合计 4.608 m³，质量合计 11.059 t\n"
            "总计：体积合计 20.441 m³，质量合计 135.353 t，面积合计 90.214 m²\n"
            "共 3 行，计入合计 3 行（其中可疑的 0 行）\n");
}

TEST(CsvQuantitiesTest, TotalsAsJson) {
  const TRun run = RunTakeoff(kTakeoff, true);
  EXPECT_EQ(run.Status, cli::kSucceeded);
  EXPECT_EQ(run.Totals.rfind("{\"materials\":[{\"material\":\"钢材\",\"rows\":2,\"volume\":", 0),
            0u)
      << run.Totals;
  EXPECT_NE(
      run.Totals.find("\"rows\":3,\"computedRows\":3,\"suspiciousRows\":0,\"failedRows\":0,"),
      std::string::npos)
      << run.Totals;
  // Each row's object carries its quantities.
  EXPECT_NE(run.Out.find(",\"unit\":\"mm\",\"count\":4,\"lossFactor\":1,\"material\":\"素混凝土\","
                         "\"density\":2400,\"unitVolume\":1.152,\"volumeSubtotal\":4.608,"
                         "\"unitArea\":6.72,\"areaSubtotal\":26.88,\"mass\":11.0592}\n"),
            std::string::npos)
      << run.Out;
}

// The tube of the list window's import test, from qelvaro-calc: the same volume, 3.958 m³ for the
// hollow cylinder (π(400² − 350²)·4200 mm³ ×8), unless 体积取值 names the solid cylinder
// (π·400²·4200 mm³ ×8 = 16.889 m³); 面积取值 无 leaves the area out.
TEST(CsvQuantitiesTest, VolumeAndAreaLinesFollowTheSameRuleAsTheListWindow) {
  const TRun run = RunTakeoff(
      "形体,s1,s2,s3,s4,单位,数量,材料,体积取值,面积取值\n"
      "园柱和空心园柱,400,350,50,4200,mm,8,无,,\n"
      "园柱和空心园柱,400,350,50,4200,mm,8,无,圆柱的体积V=,无\n"
      "园柱和空心园柱,400,350,50,4200,mm,8,无,空心直圆柱表面积S,\n");
  EXPECT_EQ(run.Status, cli::kCalculationFailed);
  const std::vector<std::string> lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 4u) << run.Out;
  EXPECT_NEAR(std::strtod(LastFields(lines[1], 5)[1].c_str(), nullptr), 3.9584067435231396, 1e-12);
  EXPECT_NEAR(std::strtod(LastFields(lines[2], 5)[1].c_str(), nullptr), 16.889202105698729, 1e-12);
  EXPECT_EQ(LastFields(lines[2], 5)[3], "");
  EXPECT_NE(lines[3].find("体积取值“空心直圆柱表面积S”不是园柱和空心园柱的体积结果行"),
            std::string::npos)
      << lines[3];
  // The sum of the two rows as written: 3.958 + 16.889.
  EXPECT_EQ(run.Totals.rfind("合计\n无：体积合计 20.847 m³", 0), 0u) << run.Totals;
  // Typed with no wall, the way the window takes a solid cylinder, it is the solid cylinder.
  const TRun solid = RunTakeoff("形体,s1,s2,s3,s4,单位,数量,材料\n园柱和空心园柱,400,0,0,4200,mm,8,无\n");
  EXPECT_NEAR(std::strtod(LastFields(Lines(solid.Out)[1], 5)[1].c_str(), nullptr),
              16.889202105698729, 1e-12);
}

struct TQuantityCase {
  const char* Name;
  std::string Header;  // after "solid,s1,s2,s3,"
  std::string Fields;  // after "长方体,<a>,<b>,<h>,"
  std::string Dimensions;
  std::array<std::string, 5> Cells;  // the added cells as written
  std::string Error;                 // the error column
};

class CsvQuantityCellsTest : public testing::TestWithParam<TQuantityCase> {};

// One cuboid per case; cells are compared as text, chosen so that each is exact in binary.
TEST_P(CsvQuantityCellsTest, RowCells) {
  const TQuantityCase& c = GetParam();
  const TRun run =
      RunTakeoff("solid,s1,s2,s3," + c.Header + "\n长方体," + c.Dimensions + "," + c.Fields + "\n",
                 false, false);
  EXPECT_EQ(run.Status, c.Error.empty() ? cli::kSucceeded : cli::kCalculationFailed);
  const std::vector<std::string> lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 2u) << run.Out;
  const std::vector<std::string> cells = LastFields(lines[1], 5);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(cells[i], c.Cells[i]) << lines[1];
  EXPECT_NE(lines[1].find("," + c.Error + ","), std::string::npos) << lines[1];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvQuantityCellsTest,
    testing::Values(
        // 1 m × 2 m × 0.5 m = 1 m³, surface 2(2 + 0.5 + 1) = 7 m², in each unit.
        TQuantityCase{
            "metres", "单位,数量,材料", "m,1,无", "1,2,0.5", {"1", "1", "7", "7", ""}, ""},
        TQuantityCase{"centimetres",
                      "单位,数量,材料",
                      "cm,3,无",
                      "100,200,50",
                      {"1", "3", "7", "21", ""},
                      ""},
        TQuantityCase{"millimetres",
                      "单位,数量,材料",
                      "mm,2,无",
                      "1000,2000,500",
                      {"1", "2", "7", "14", ""},
                      ""},
        TQuantityCase{"unit_in_capitals_and_blanks",
                      "unit,count,material",
                      " M ,1,",
                      "1,2,0.5",
                      {"1", "1", "7", "7", ""},
                      ""},
        // Empty count and unit take the list's defaults: 1 and mm.
        TQuantityCase{
            "defaults", "单位,数量,材料", ",,", "1000,2000,500", {"1", "1", "7", "7", ""}, ""},
        // 10 pieces with 1.5 loss: 15 m³, 105 m²; 钢筋混凝土's usual 2500 kg/m³ gives 37.5 t.
        TQuantityCase{"loss_factor_and_usual_density",
                      "单位,数量,损耗系数,材料",
                      "m,10,1.5,钢筋混凝土",
                      "1,2,0.5",
                      {"1", "15", "7", "105", "37.5"},
                      ""},
        // A density of the row's own wins over the material's usual one.
        TQuantityCase{"own_density",
                      "单位,数量,材料,密度",
                      "m,2,钢筋混凝土,2000",
                      "1,2,0.5",
                      {"1", "2", "7", "14", "4"},
                      ""},
        TQuantityCase{"density_without_material",
                      "单位,数量,密度",
                      "m,2,1000",
                      "1,2,0.5",
                      {"1", "2", "7", "14", "2"},
                      ""},
        TQuantityCase{"unknown_material_no_mass",
                      "单位,数量,材料",
                      "m,2,花岗岩",
                      "1,2,0.5",
                      {"1", "2", "7", "14", ""},
                      ""},
        TQuantityCase{"bad_unit",
                      "单位,数量,材料",
                      "km,1,无",
                      "1,2,0.5",
                      {"", "", "", "", ""},
                      "单位“km”不是 mm、cm 或 m"},
        TQuantityCase{"bad_count",
                      "单位,数量,材料",
                      "m,2.5,无",
                      "1,2,0.5",
                      {"", "", "", "", ""},
                      "数量“2.5”不是 1 到 1000000000 之间的整数"},
        TQuantityCase{"zero_count",
                      "单位,数量,材料",
                      "m,0,无",
                      "1,2,0.5",
                      {"", "", "", "", ""},
                      "数量“0”不是 1 到 1000000000 之间的整数"},
        TQuantityCase{"bad_loss_factor",
                      "单位,数量,损耗系数,材料",
                      "m,1,0,无",
                      "1,2,0.5",
                      {"", "", "", "", ""},
                      "损耗系数“0”不是大于 0 的数"},
        TQuantityCase{"negative_density",
                      "单位,数量,密度",
                      "m,1,-5",
                      "1,2,0.5",
                      {"", "", "", "", ""},
                      "密度“-5”不是不小于 0 的数"},
        TQuantityCase{"absurd_loss_factor",
                      "单位,数量,损耗系数,材料",
                      "m,1,1.797e308,无",
                      "1,2,0.5",
                      {"", "", "", "", ""},
                      "损耗系数“1.797e308”大于 100，不是合理的值"},
        TQuantityCase{"absurd_density",
                      "单位,数量,密度",
                      "m,1,1.797e308",
                      "1,2,0.5",
                      {"", "", "", "", ""},
                      "密度“1.797e308”大于 100000，不是合理的值"},
        // 1e100 m a side, a billion of them: 1e309 m³, beyond any total.
        TQuantityCase{"quantity_beyond_the_totals",
                      "单位,数量,材料",
                      "m,1000000000,无",
                      "1e100,1e100,1e100",
                      {"", "", "", "", ""},
                      "数值超出范围"},
        // A calculation that fails leaves the quantities empty.
        TQuantityCase{"missing_input",
                      "单位,数量,材料",
                      "m,1,无",
                      "1,2,",
                      {"", "", "", "", ""},
                      "必须在输入框中输入数据"}),
    [](const testing::TestParamInfo<TQuantityCase>& info) { return std::string(info.param.Name); });

// 1 × 2 × 0.5 m: 1 m³ and 7 m² a piece. −1 × 2 × 0.5 m: −1 m³ and 2(−2 − 0.5 + 1) = −3 m².
TEST(CsvQuantitiesTest, FailedAndSuspiciousRowsInTheTotals) {
  const TRun run = RunTakeoff(
      "solid,s1,s2,s3,单位,数量,材料\n"
      "长方体,1,2,0.5,m,2,钢材\n"
      "长方体,1,x,0.5,m,2,钢材\n"
      "长方体,-1,2,0.5,m,1,\n"
      "长方体,1,2,0.5,km,1,钢材\n");
  EXPECT_EQ(run.Status, cli::kCalculationFailed);
  EXPECT_EQ(run.Totals,
            "合计\n"
            "钢材：体积合计 2.000 m³，质量合计 15.700 t\n"
            "无：体积合计 -1.000 m³，不计质量\n"
            "总计：体积合计 1.000 m³，质量合计 15.700 t，面积合计 11.000 m²\n"
            "共 4 行，计入合计 2 行（其中可疑的 1 行），2 行不能计算，不计入\n");
}

TEST(CsvQuantitiesTest, InvalidQuantityInJsonHasItsFailureName) {
  const TRun run = RunTakeoff("solid,s1,单位,数量,材料\n球,1,km,1,钢材\n", true, false);
  EXPECT_EQ(run.Status, cli::kCalculationFailed);
  EXPECT_NE(
      run.Out.find("\"failure\":\"invalid-quantity\",\"error\":\"单位“km”不是 mm、cm 或 m\"}\n"),
      std::string::npos)
      << run.Out;
}

TEST(CsvQuantitiesTest, TotalsOfAListWithoutTheColumnsAreRefusedAtTheHeader) {
  const TRun run = RunTakeoff("solid,s1,数量,单位\n球,2,1,mm\n");
  EXPECT_EQ(run.Status, cli::kUsageOrInputError);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Totals, "");
  EXPECT_EQ(run.Err,
            "qelvaro-calc: list.csv: 第1行：表头没有单位、数量和材料（或密度）列，算不出合计\n");
}

TEST(CsvQuantitiesTest, QuantityColumnTwiceInATakeoffIsRefused) {
  const TRun run = RunTakeoff("solid,s1,单位,数量,材料,count\n球,2,m,1,钢材,2\n", false, false);
  EXPECT_EQ(run.Status, cli::kUsageOrInputError);
  EXPECT_EQ(run.Err, "qelvaro-calc: list.csv: 第1行：列“count”出现了两次\n");
}

// With a decimal comma the loss factor may be typed with it, and the added cells and the totals
// use it. 1 × 2 × 0.5 m is 1 m³ and 7 m²; three with 1.5 loss are 4.5 m³ and 31.5 m²; at
// 钢筋混凝土's 2500 kg/m³ 11.25 t.
TEST(CsvQuantitiesTest, DecimalCommaInTheLossFactorAndTheResults) {
  geometry::SetDecimalSeparator(",");
  const TRun run =
      RunTakeoff("solid;s1;s2;s3;单位;数量;损耗系数;材料\n长方体;1;2;0,5;m;3;1,5;钢筋混凝土\n");
  geometry::SetDecimalSeparator(".");
  EXPECT_EQ(run.Status, cli::kSucceeded) << run.Out;
  const std::string line = Lines(run.Out).at(1);
  EXPECT_EQ(line.substr(line.size() - std::string(";1;4,5;7;31,5;11,25;").size()),
            ";1;4,5;7;31,5;11,25;");
  EXPECT_EQ(run.Totals,
            "合计\n"
            "钢筋混凝土：体积合计 4,500 m³，质量合计 11,250 t\n"
            "总计：体积合计 4,500 m³，质量合计 11,250 t，面积合计 31,500 m²\n"
            "共 1 行，计入合计 1 行（其中可疑的 0 行）\n");
}

// Lists that are no take-off come out as any list: the list columns are passed through and no
// quantity is added. The sphere of r = 2 is 32π/3 = 33.510 with surface 16π = 50.265; it has no
// dimension to check, so its 尺寸校核 cell is empty.
TEST(CsvQuantitiesTest, ListWithoutTheTakeoffColumnsIsUnchanged) {
  const std::string sphere =
      "   球的体积V=33.510,   球的表面积S=50.265,,,,,,,33.51032163829113,50.26548245743669,,,,,,"
      "33.51032163829113,50.26548245743669,\r\n";
  const std::pair<std::string, std::string> kLists[] = {
      {"构件,solid,s1,数量,材料,备注", "A,球,2,1,钢材,x"},  // no unit
      {"solid,s1,单位,材料", "球,2,mm,钢材"},               // no count
      {"solid,s1,unit,count", "球,2,mm,3"},                 // no material or density
      {"solid,s1,密度,数量", "球,2,7850,3"},                // no unit
  };
  for (const auto& [header, row] : kLists) {
    SCOPED_TRACE(header);
    const TRun run = RunTakeoff(header + "\n" + row + "\n", false, false);
    EXPECT_EQ(run.Status, cli::kSucceeded);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, kBom + header + "," + kAdded + ",尺寸校核\r\n" + row + "," + sphere);
  }
}

}  // namespace
