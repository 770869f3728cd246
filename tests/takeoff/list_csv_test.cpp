// The list as CSV: the exported bytes, the import of qelvaro-calc's lists with the list's own
// columns (good rows, bad rows with their line numbers, aliases, blank rows, refused headers),
// and exports to files that fail or are cancelled.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "geometry/calc_frame.h"
#include "takeoff/list_csv.h"

namespace takeoff {
namespace {

namespace fs = std::filesystem;

TRowInput Row(geometry::TSolidKind solid, geometry::TSlotTexts texts, TLengthUnit unit,
              std::int64_t count, std::string material, std::optional<double> density) {
  TRowInput input = NewRowInput(solid);
  input.Texts = std::move(texts);
  input.Unit = unit;
  input.Count = count;
  input.Material = std::move(material);
  input.Density = density;
  return input;
}

std::string CsvOf(const TQuantityList& list) {
  std::ostringstream out;
  EXPECT_TRUE(WriteListCsv(list, out));
  return out.str();
}

constexpr std::string_view kHeaderLine =
    "\xEF\xBB\xBF序号,构件,形体,尺寸,单位,数量,单件体积 (m³),损耗系数,体积小计 (m³),"
    "单件面积 (m²),面积小计 (m²),材料,密度 (kg/m³),质量 (t),备注,"
    "计算式,计量单位,工程量,分部,项目编码,项目名称,项目特征,扣减,体积取值,面积取值\r\n";

TEST(CsvExport, WritesTheColumnsWithBomCrLfAndThreeDecimals) {
  TQuantityList list;
  // Two 1×2×3 m cuboids with 2% loss: 6 m³ each, 12.24 m³ in all, 30.6 t at 2500 kg/m³; their
  // surface 2(2+3+6) = 22 m² each, 44.88 m² in all.
  TRowInput walls =
      Row(geometry::skCuboid, {"1", "2", "3"}, TLengthUnit::Metre, 2, "钢筋混凝土", 2500);
  walls.Element = "QT-1";
  walls.LossFactor = 1.02;
  walls.AreaLine = 1;
  list.Append(walls);
  // A cube of 100 cm with no weight: 1 m³.
  list.Append(Row(geometry::skCuboid, {"100", "100", "100"}, TLengthUnit::Centimetre, 1, "无",
                  std::nullopt));
  // The take-off columns: the volume's formula in metres and the quantity with two decimals.
  EXPECT_EQ(CsvOf(list), std::string(kHeaderLine) +
                             "1,QT-1,长方体,a=1 b=2 h=3,m,2,6.000,1.02,12.240,22.000,44.880,"
                             "钢筋混凝土,2500,30.600,,1 × 2 × 3,m³,12.24,,,,,,"
                             "长方体的体积V,长方体的表面积S\r\n"
                             "2,,长方体,a=100 b=100 h=100,cm,1,1.000,1,1.000,,,无,,,,"
                             "1 × 1 × 1,m³,1.00,,,,,,长方体的体积V,无\r\n");
}

struct TTextCase {
  const char* Name;
  std::string Text;
  std::string Field;  // as it appears in the CSV line
};

class CsvExportText : public testing::TestWithParam<TTextCase> {};

// Each text goes into the element, the material and the note of a row; all three come out the
// same way.
TEST_P(CsvExportText, IsQuotedAndKeptFromBeingAFormula) {
  const TTextCase& c = GetParam();
  TRowInput input = Row(geometry::skCuboid, {"1", "1", "1"}, TLengthUnit::Metre, 1, c.Text, 1000);
  input.Element = c.Text;
  input.Note = c.Text;
  TQuantityList list;
  list.Append(input);
  EXPECT_EQ(CsvOf(list), std::string(kHeaderLine) + "1," + c.Field +
                             ",长方体,a=1 b=1 h=1,m,1,1.000,1,1.000,,," + c.Field + ",1000,1.000," +
                             c.Field + ",1 × 1 × 1,m³,1.00,,,,,,长方体的体积V,无\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CsvExportText,
    testing::Values(TTextCase{"plain", "KZ-3", "KZ-3"},
                    TTextCase{"formula", "=SUM(A1:A9)", "'=SUM(A1:A9)"},
                    TTextCase{"plus", "+1", "'+1"}, TTextCase{"minus", "-1", "'-1"},
                    TTextCase{"at", "@cmd", "'@cmd"}, TTextCase{"tab", "\tx", "'\tx"},
                    TTextCase{"carriage_return", "\rx", "\"'\rx\""},
                    TTextCase{"comma_and_quotes", "A,\"B\"", "\"A,\"\"B\"\"\""},
                    TTextCase{"formula_with_comma", "=1,2", "\"'=1,2\""},
                    TTextCase{"line_feed", "一\n二", "\"一\n二\""},
                    TTextCase{"equals_later", "a=b", "a=b"}),
    [](const testing::TestParamInfo<TTextCase>& info) { return info.param.Name; });

TEST(CsvExport, LeavesNegativeNumbersAloneAndGivesFailedRowsTheirTextOnly) {
  TQuantityList list;
  // −1 m³ (a negative dimension) and −7.85 t of steel: numbers, not texts.
  list.Append(Row(geometry::skCuboid, {"-1", "1", "1"}, TLengthUnit::Metre, 1, "钢材", 7850));
  // A text that does not compute: its failure, no results, but its inputs.
  list.Append(Row(geometry::skCuboid, {"1", "", "1"}, TLengthUnit::Metre, 3, "钢材", 7850));
  EXPECT_EQ(CsvOf(list),
            std::string(kHeaderLine) +
                "1,,长方体,a=-1 b=1 h=1,m,1,-1.000,1,-1.000,,,钢材,7850,-7.850,,"
                "(-1) × 1 × 1,m³,-1.00,,,,,,长方体的体积V,无\r\n"
                "2,,长方体,a=1 b= h=1,m,3,缺少尺寸 b,1,,,,钢材,7850,,,,m³,,,,,,,长方体的体积V,无\r\n");
}

TEST(CsvExport, WritesATakeOffsExpressionsSectionsBillItemsAndDeductions) {
  TQuantityList list;
  list.AddBillItem({"010501002001", "带形基础", "C30\n商品混凝土", "m³"});
  // (12 + 8) × 2 × 1.2 × 0.5 = 24 m³, less 1.5 × 0.4 × 0.5 = 0.3 m³ by its minus sign.
  TRowInput strip = NewExpressionRowInput("(12+8)*2*1.2*0.5");
  strip.Element = "JL-1";
  strip.Section = "基础";
  strip.BillCode = "010501002001";
  list.Append(strip);
  TRowInput opening = NewExpressionRowInput("-1.5*0.4*0.5");
  opening.Section = "基础";
  opening.BillCode = "010501002001";
  list.Append(opening);
  // 2 × (6600 + 4200) × 120 mm² = 2.592 m²: an area, no volume.
  TRowInput formwork = NewExpressionRowInput("2*(6600+4200)*120");
  formwork.QuantityUnit = "m²";
  formwork.InMillimetres = true;
  formwork.Section = "一层";
  list.Append(formwork);
  EXPECT_EQ(CsvOf(list),
            std::string(kHeaderLine) +
                "1,JL-1,计算式,(12+8)*2*1.2*0.5,,1,24.000,1,24.000,,,无,,,,(12+8)*2*1.2*0.5,m³,"
                "24.00,基础,010501002001,带形基础,\"C30\n商品混凝土\",,,\r\n"
                "2,,计算式,'-1.5*0.4*0.5,,1,-0.300,1,-0.300,,,无,,,,'-1.5*0.4*0.5,m³,-0.30,基础,"
                "010501002001,带形基础,\"C30\n商品混凝土\",扣减,,\r\n"
                "3,,计算式,2*(6600+4200)*120,mm,1,,1,,2.592,2.592,无,,,,2*(6600+4200)*120,m²,"
                "2.59,一层,,,,,,\r\n");
}

// ---- Import ----

TCsvImport Read(std::string text, TCsvImportOptions options = {}) {
  std::istringstream in(std::move(text));
  return ReadListCsv(in, options);
}

TEST(CsvImport, TakesQelvaroCalcListsWithAliasesAndTheListsOwnColumns) {
  const TCsvImport read = Read(
      "\xEF\xBB\xBFsolid,S1,s2,s3,s4,构件,COUNT,单位,材料,density,备注,comment\r\n"
      "cuboid,1,2,3,,QT-1,2,m,钢筋混凝土,,\"墙, 一层\",ignored\r\n"  // density from the table
      "球,1.5,,,,T1,,m,水,1,\"两行\n备注\",\r\n"                     // density given
      "TUBE,600,450,150,2400,KZ-3,12,MM,钢材,8000,,\r\n"             // alias and unit in any case
      "Tube,1,,,,,,,,,,\r\n");                                       // every default
  ASSERT_TRUE(read.Succeeded()) << read.Error;
  EXPECT_EQ(read.ProblemCount, 0u) << read.Problems.front().Message;
  ASSERT_EQ(read.Rows.size(), 4u);

  TRowInput walls =
      Row(geometry::skCuboid, {"1", "2", "3"}, TLengthUnit::Metre, 2, "钢筋混凝土", 2500);
  walls.Element = "QT-1";
  walls.Note = "墙, 一层";
  walls.AreaLine = 1;  // an imported row takes the whole surface, as qelvaro-calc's area column
  EXPECT_EQ(read.Rows[0], walls);
  TRowInput tank = Row(geometry::skSphere, {"1.5"}, TLengthUnit::Metre, 1, "水", 1);
  tank.Element = "T1";
  tank.Note = "两行\n备注";
  tank.AreaLine = 1;
  EXPECT_EQ(read.Rows[1], tank);
  TRowInput tubes = Row(geometry::skCylinderAndTube, {"600", "450", "150", "2400"},
                        TLengthUnit::Millimetre, 12, "钢材", 8000);
  tubes.Element = "KZ-3";
  tubes.AreaLine = 4;  // 空心直圆柱表面积S
  EXPECT_EQ(read.Rows[2], tubes);
  // No unit: mm, as drawings are; no count: 1; no material: 无 without a weight.
  TRowInput bare = NewRowInput(geometry::skCylinderAndTube);
  bare.Texts[0] = "1";
  bare.AreaLine = 4;
  EXPECT_EQ(read.Rows[3], bare);
  EXPECT_EQ(read.Rows[3].Unit, TLengthUnit::Millimetre);
  EXPECT_EQ(read.Rows[3].Count, 1);
  EXPECT_EQ(read.Rows[3].Material, "无");
  EXPECT_FALSE(read.Rows[3].Density);
}

// A tube given by R, r, t and h is the hollow cylinder (line 3), wherever the row is entered;
// 体积取值 and 面积取值 name other lines by their text or index. Worked by hand:
// π(400² − 350²)·4200 mm³ = 0.494801 m³, ×8 = 3.958 m³; the solid cylinder π·400²·4200 mm³ =
// 2.111150 m³, ×8 = 16.889 m³. Typed with r = t = 0, the way a solid cylinder is entered, it is
// the solid cylinder.
TEST(CsvImport, TakesTheTubesVolumeUnlessAColumnNamesAnotherLine) {
  const TCsvImport read = Read(
      "形体,s1,s2,s3,s4,单位,数量,体积取值,面积取值\r\n"
      "园柱和空心园柱,400,350,50,4200,mm,8,,\r\n"
      "园柱和空心园柱,400,350,50,4200,mm,8,圆柱的体积V,无\r\n"
      "园柱和空心园柱,400,350,50,4200,mm,8,  3  ,空心直圆柱侧表面积S1=\r\n"
      "园柱和空心园柱,400,0,0,4200,mm,8,,\r\n");  // no wall: the solid cylinder
  ASSERT_TRUE(read.Succeeded()) << read.Error;
  ASSERT_EQ(read.ProblemCount, 0u) << read.Problems.front().Message;
  ASSERT_EQ(read.Rows.size(), 4u);
  EXPECT_EQ(read.Rows[0].VolumeLine, 3);
  EXPECT_EQ(read.Rows[0].AreaLine, std::optional<int>(4));
  EXPECT_EQ(read.Rows[1].VolumeLine, 0);
  EXPECT_EQ(read.Rows[1].AreaLine, std::nullopt);
  EXPECT_EQ(read.Rows[2].VolumeLine, 3);
  EXPECT_EQ(read.Rows[2].AreaLine, std::optional<int>(5));
  EXPECT_EQ(read.Rows[3].VolumeLine, 0);
  EXPECT_EQ(read.Rows[3].AreaLine, std::optional<int>(1));
  const TRowResult tube = ComputeRow(read.Rows[0]);
  EXPECT_NEAR(static_cast<double>(tube.VolumeSubtotal), 3.958406, 1e-6);
  const TRowResult solid = ComputeRow(read.Rows[1]);
  EXPECT_NEAR(static_cast<double>(solid.VolumeSubtotal), 16.889202, 1e-6);
  EXPECT_NEAR(static_cast<double>(ComputeRow(read.Rows[3]).VolumeSubtotal), 16.889202, 1e-6);
}

// The export names each row's lines, so a list read back from its own CSV has the same lines
// and totals. The tube of the case above, once on the solid cylinder's line without an area
// (16.889 m³) and once on the tube's line with its inner and outer side (3.958 m³, 2π(400 +
// 350)·4200 mm² = 19.792 m² a piece, ×8 = 158.336 m²); a sphere with no area line.
TEST(CsvImport, ReadsTheListsOwnExportWithTheSameLines) {
  TQuantityList list;
  TRowInput solid = Row(geometry::skCylinderAndTube, {"400", "350", "50", "4200"},
                        TLengthUnit::Millimetre, 8, "无", std::nullopt);
  solid.VolumeLine = 0;
  solid.AreaLine = std::nullopt;
  list.Append(solid);
  TRowInput tube = solid;
  tube.VolumeLine = 3;
  tube.AreaLine = 5;
  list.Append(tube);
  TRowInput tank = Row(geometry::skSphere, {"1.5"}, TLengthUnit::Metre, 1, "无", std::nullopt);
  list.Append(tank);
  TCsvImportOptions options;
  options.DimensionsColumn = true;  // as the list window reads a file
  const TCsvImport read = Read(CsvOf(list), options);
  ASSERT_TRUE(read.Succeeded()) << read.Error;
  ASSERT_EQ(read.ProblemCount, 0u) << read.Problems.front().Message;
  ASSERT_EQ(read.Rows.size(), 3u);
  EXPECT_EQ(read.Rows[0].VolumeLine, 0);
  EXPECT_EQ(read.Rows[0].AreaLine, std::nullopt);
  EXPECT_EQ(read.Rows[1].VolumeLine, 3);
  EXPECT_EQ(read.Rows[1].AreaLine, std::optional<int>(5));
  EXPECT_EQ(read.Rows[2].AreaLine, std::nullopt);
  EXPECT_NEAR(static_cast<double>(ComputeRow(read.Rows[0]).VolumeSubtotal), 16.889202, 1e-6);
  const TRowResult back = ComputeRow(read.Rows[1]);
  EXPECT_NEAR(static_cast<double>(back.VolumeSubtotal), 3.958406, 1e-6);
  EXPECT_NEAR(static_cast<double>(back.AreaSubtotal), 158.336270, 1e-5);
}

TEST(CsvImport, RefusesALineChoiceTheSolidDoesNotHave) {
  const TCsvImport read = Read(
      "形体,s1,s2,s3,体积取值,面积取值\r\n"
      "长方体,1,2,3,长方体的表面积S,\r\n"
      "长方体,1,2,3,,长方体的体积V\r\n"
      "长方体,1,2,3,9,\r\n");
  ASSERT_TRUE(read.Succeeded()) << read.Error;
  EXPECT_TRUE(read.Rows.empty());
  ASSERT_EQ(read.Problems.size(), 3u);
  EXPECT_EQ(read.Problems[0].Message, "第 2 行：体积取值“长方体的表面积S”不是长方体的体积结果行");
  EXPECT_EQ(read.Problems[1].Message, "第 3 行：面积取值“长方体的体积V”不是长方体的面积结果行");
  EXPECT_EQ(read.Problems[2].Message, "第 4 行：体积取值“9”不是长方体的体积结果行");
}

struct TBadRowCase {
  const char* Name;
  std::string Line;     // a data line, put as the third line of the file
  std::string Message;  // what the problem says, after "第 3 行："
};

class CsvImportBadRow : public testing::TestWithParam<TBadRowCase> {};

// One bad row between two good ones: the good ones are taken, the bad one reported with its line.
TEST_P(CsvImportBadRow, IsReportedWithItsLineAndTheOthersAreKept) {
  const TBadRowCase& c = GetParam();
  const TCsvImport read = Read(
      "solid,s1,s2,s3,count,unit,density,损耗系数\n"
      "cuboid,1,1,1,,,,\n" +
      c.Line + "\nsphere,2,,,,,,\n");
  ASSERT_TRUE(read.Succeeded()) << read.Error;
  ASSERT_EQ(read.Rows.size(), 2u);
  EXPECT_EQ(read.Rows[0].Solid, geometry::skCuboid);
  EXPECT_EQ(read.Rows[1].Solid, geometry::skSphere);
  ASSERT_EQ(read.Problems.size(), 1u);
  EXPECT_EQ(read.ProblemCount, 1u);
  EXPECT_EQ(read.Problems[0].Line, 3u);
  EXPECT_EQ(read.Problems[0].Message, "第 3 行：" + c.Message);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CsvImportBadRow,
    testing::Values(
        TBadRowCase{"unknown_solid", "圆桶,1,1,1,,,,", "形体“圆桶”不是十七种形体之一"},
        TBadRowCase{"no_solid", ",1,1,1,,,,", "形体“”不是十七种形体之一"},
        TBadRowCase{"count_zero", "cuboid,1,1,1,0,,,", "数量“0”不是 1 到 1000000000 之间的整数"},
        TBadRowCase{"count_fraction", "cuboid,1,1,1,2.5,,,",
                    "数量“2.5”不是 1 到 1000000000 之间的整数"},
        TBadRowCase{"count_too_large", "cuboid,1,1,1,1000000001,,,",
                    "数量“1000000001”不是 1 到 1000000000 之间的整数"},
        TBadRowCase{"unit", "cuboid,1,1,1,,km,,", "单位“km”不是 mm、cm 或 m"},
        TBadRowCase{"density", "cuboid,1,1,1,,,-1,", "密度“-1”不是不小于 0 的数"},
        TBadRowCase{"density_text", "cuboid,1,1,1,,,重,", "密度“重”不是不小于 0 的数"},
        TBadRowCase{"loss_factor", "cuboid,1,1,1,,,,0", "损耗系数“0”不是大于 0 的数"},
        TBadRowCase{"slot_beyond_the_solid", "sphere,1,2,,,,,", "球只有 1 个尺寸，s2 应为空"},
        TBadRowCase{"too_many_fields", "cuboid,1,1,1,,,,,extra", "有 9 个字段，表头只有 8 个"},
        TBadRowCase{"stray_quote", "cuboid,1\"2,1,1,,,,", "引号的用法不符合 CSV 规则"},
        TBadRowCase{"text_after_quote", "cuboid,\"1\"2,1,1,,,,", "引号的用法不符合 CSV 规则"},
        TBadRowCase{"not_utf8", "cuboid,1,1,1,,,,\xFF", "含有不是 UTF-8 的字节"}),
    [](const testing::TestParamInfo<TBadRowCase>& info) { return info.param.Name; });

// The same list as a spreadsheet saves it in its other encodings: GBK ("CSV" of a Chinese
// edition) and UTF-16 with its byte-order mark ("Unicode text"), either byte order.
struct TEncodedCase {
  const char* Name;
  std::string Bytes;
};

std::string Utf16(std::u16string_view text, bool little) {
  std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += little ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

class CsvImportEncoding : public testing::TestWithParam<TEncodedCase> {};

TEST_P(CsvImportEncoding, ReadsTheListAsUtf8Would) {
  const TCsvImport read = Read(GetParam().Bytes);
  ASSERT_TRUE(read.Succeeded()) << read.Error;
  ASSERT_EQ(read.ProblemCount, 0u) << read.Problems.front().Message;
  ASSERT_EQ(read.Rows.size(), 1u);
  TRowInput ball = Row(geometry::skSphere, {"2"}, TLengthUnit::Millimetre, 1, "无", std::nullopt);
  ball.Element = "球罐";
  ball.AreaLine = 1;  // an imported row takes the sphere's surface
  EXPECT_EQ(read.Rows[0], ball);
}

// "形体,s1,构件\r\n球,2,球罐\r\n": 形 D0CE, 体 CCE5, 构 B9B9, 件 BCFE, 球 C7F2, 罐 B9DE in GBK.
INSTANTIATE_TEST_SUITE_P(
    CsvImport, CsvImportEncoding,
    testing::Values(
        TEncodedCase{"gbk",
                     "\xD0\xCE\xCC\xE5,s1,\xB9\xB9\xBC\xFE\r\n\xC7\xF2,2,\xC7\xF2\xB9\xDE\r\n"},
        TEncodedCase{"utf16_little_endian", Utf16(u"形体,s1,构件\r\n球,2,球罐\r\n", true)},
        TEncodedCase{"utf16_big_endian", Utf16(u"形体,s1,构件\r\n球,2,球罐\r\n", false)}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CsvImport, NamesTheLineWhereTheEncodingBreaks) {
  // 14 000 GBK rows (球,1: 5 bytes each), more than the 64 KiB that decide the encoding, then a
  // byte no GBK character starts with: the rows before it are taken.
  std::string gbk = "solid,s1\n";
  for (int i = 0; i < 14'000; ++i) gbk += "\xC7\xF2,1\n";
  TCsvImport read = Read(gbk + "\xFF\xC7\xF2,3\n");
  ASSERT_TRUE(read.Succeeded()) << read.Error;
  EXPECT_EQ(read.Rows.size(), 14'000u);
  ASSERT_EQ(read.ProblemCount, 1u);
  EXPECT_EQ(read.Problems[0].Message,
            "第 14002 行：不是有效的GBK或GB18030编码，从这一行起没有导入");
  // UTF-16 starting with half a surrogate pair, before any header was read.
  read = Read(std::string("\xFE\xFF\xD8\x00\x00s", 6));
  EXPECT_EQ(read.Error, "第 1 行：不是有效的 UTF-16 编码");
  EXPECT_EQ(read.ErrorLine, 1u);
}

TEST(CsvImport, RefusesANoteTooLongForTheListFileAtItsLine) {
  // 40 000 backslashes fit a CSV record but take 80 000 bytes in the list file.
  const TCsvImport read =
      Read("solid,s1,备注\nsphere,1,\nsphere,3,\"" + std::string(40'000, '\\') + "\"\nsphere,2,\n");
  ASSERT_TRUE(read.Succeeded()) << read.Error;
  EXPECT_EQ(read.Rows.size(), 2u);
  ASSERT_EQ(read.ProblemCount, 1u);
  EXPECT_EQ(read.Problems[0].Line, 3u);
  EXPECT_EQ(read.Problems[0].Message, "第 3 行：" + RowTooLongMessage());
}

TEST(CsvImport, CountsLinesInsideQuotedFieldsAndSkipsBlankRows) {
  const TCsvImport read = Read(
      "\n"                           // 1: blank before the header
      "solid,s1,s2,s3,note\r\n"      // 2
      "cuboid,1,1,1,\"a\r\nb\"\r\n"  // 3-4: a note over two lines
      ",,,,\r\n"                     // 5: only commas
      "\r\n"                         // 6
      "cube,1,1,1,\n"                // 7: not a solid
      "cuboid,2,2,2,\"unclosed\n");  // 8: a quote never closed
  ASSERT_TRUE(read.Succeeded()) << read.Error;
  ASSERT_EQ(read.Rows.size(), 1u);
  EXPECT_EQ(read.Rows[0].Note, "a\r\nb");
  ASSERT_EQ(read.Problems.size(), 2u);
  EXPECT_EQ(read.Problems[0].Line, 7u);
  EXPECT_EQ(read.Problems[1].Line, 8u);
  EXPECT_EQ(read.Problems[1].Message, "第 8 行：引号没有闭合");
}

TEST(CsvImport, SkipsARecordBeyondTheLimitAndReadsOn) {
  const TCsvImport read =
      Read("solid,s1,note\nsphere,1," + std::string(kMaxCsvRecordBytes, 'x') + "\nsphere,2,\n");
  ASSERT_TRUE(read.Succeeded()) << read.Error;
  ASSERT_EQ(read.Rows.size(), 1u);
  EXPECT_EQ(read.Rows[0].Texts[0], "2");
  ASSERT_EQ(read.Problems.size(), 1u);
  EXPECT_EQ(read.Problems[0].Message, "第 2 行：这一条记录超过 64 KiB");
}

TEST(CsvImport, KeepsAThousandProblemsButCountsAll) {
  std::string text = "solid,s1\n";
  for (int i = 0; i < 1500; ++i) text += "nothing,1\n";
  text += "sphere,1\n";
  const TCsvImport read = Read(text);
  EXPECT_EQ(read.Rows.size(), 1u);
  EXPECT_EQ(read.Problems.size(), kMaxReportedProblems);
  EXPECT_EQ(read.ProblemCount, 1500u);
  EXPECT_EQ(read.Problems.back().Line, 1001u);
}

struct THeaderCase {
  const char* Name;
  std::string Text;
  std::string Error;
};

class CsvImportHeader : public testing::TestWithParam<THeaderCase> {};

TEST_P(CsvImportHeader, RefusesTheFileWhole) {
  const TCsvImport read = Read(GetParam().Text);
  EXPECT_FALSE(read.Succeeded());
  EXPECT_FALSE(read.Cancelled);
  EXPECT_EQ(read.Error, GetParam().Error);
  EXPECT_TRUE(read.Rows.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Headers, CsvImportHeader,
    testing::Values(
        THeaderCase{"no_solid", "name,s1\nx,1\n", "第 1 行：表头中没有 solid（形体）列"},
        THeaderCase{"solid_twice", "\nsolid,s1,形体\n", "第 2 行：表头中“形体”这一列出现了两次"},
        THeaderCase{"slot_twice", "solid,s1,S1\n", "第 1 行：表头中“S1”这一列出现了两次"},
        // The program's own export has 尺寸 but no slot columns.
        THeaderCase{"no_slots", "序号,构件,形体,尺寸\n1,KZ,球,R=1\n",
                    "第 1 行：表头中没有尺寸列 s1…s8"},
        THeaderCase{"empty", "", "这个 CSV 文件是空的"},
        THeaderCase{"blank_lines_only", "\r\n\n,,\n", "这个 CSV 文件是空的"}),
    [](const testing::TestParamInfo<THeaderCase>& info) { return info.param.Name; });

TEST(CsvImport, ExchangesTheDecimalSeparatorWhenTheProgramUsesAnother) {
  const std::string before = geometry::DecimalSeparator();
  geometry::SetDecimalSeparator(",");
  const TCsvImport read = Read("solid,s1\nsphere,1.5\n");
  geometry::SetDecimalSeparator(before);
  ASSERT_EQ(read.Rows.size(), 1u);
  EXPECT_EQ(read.Rows[0].Texts[0], "1,5");
}

TEST(CsvImport, AppendsToTheListInOneStepOrNotAtAllWhenCancelled) {
  TQuantityList list;
  list.Append(Row(geometry::skCuboid, {"1", "1", "1"}, TLengthUnit::Metre, 1, "无", std::nullopt));
  std::string text = "solid,s1,s2,s3,unit,material\n";
  for (int i = 0; i < 5000; ++i) text += "cuboid,1,2,3,m,钢材\n";
  {
    std::istringstream in(text);
    const TCsvImport read =
        ImportListCsv(list, in, text.size(), [](std::uint64_t, std::uint64_t) { return false; });
    EXPECT_TRUE(read.Cancelled);
    EXPECT_EQ(list.size(), 1u);
  }
  std::istringstream in(text);
  std::uint64_t lastDone = 0;
  const TCsvImport read =
      ImportListCsv(list, in, text.size(), [&](std::uint64_t done, std::uint64_t) {
        lastDone = done;
        return true;
      });
  ASSERT_TRUE(read.Succeeded());
  EXPECT_EQ(lastDone, text.size());
  ASSERT_EQ(list.size(), 5001u);
  // 5000 cuboids of 6 m³ of steel at the table's 7850 kg/m³: 30000 m³, 235500 t.
  EXPECT_EQ(list.Row(1).Input.Density, 7850);
  EXPECT_NEAR(static_cast<double>(list.Totals().Volume), 30001, 1e-6);
  EXPECT_NEAR(static_cast<double>(list.Totals().Mass), 235500, 1e-6);
}

// ---- Export to a file ----

class CsvExportFile : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("qelvaro-csv-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    target_ = folder_ / fs::path(u8"清单.csv");  // UTF-8 on every platform, not the ANSI page
    std::ofstream(target_) << "old";
    list_.Append(Row(geometry::skSphere, {"1"}, TLengthUnit::Metre, 1, "无", std::nullopt));
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Content() const {
    std::ifstream in(target_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      const std::u8string name = entry.path().filename().u8string();
      names.emplace_back(name.begin(), name.end());
    }
    return names;
  }

  fs::path folder_, target_;
  TQuantityList list_;
};

TEST_F(CsvExportFile, ReplacesTheOldFileWhenComplete) {
  const TExportOutcome outcome = ExportListCsv(list_, target_);
  ASSERT_TRUE(outcome.Succeeded()) << outcome.Error;
  EXPECT_EQ(Content(), CsvOf(list_));
  EXPECT_EQ(Names(), std::vector<std::string>{"清单.csv"});
}

TEST_F(CsvExportFile, CancelledLeavesTheOldFileAndNoTemporaryFile) {
  const TExportOutcome outcome =
      ExportListCsv(list_, target_, [](std::uint64_t, std::uint64_t) { return false; });
  EXPECT_TRUE(outcome.Cancelled);
  EXPECT_TRUE(outcome.Error.empty());
  EXPECT_EQ(Content(), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"清单.csv"});
}

TEST_F(CsvExportFile, SaysInChineseWhyItCannotWrite) {
  const TExportOutcome missing =
      ExportListCsv(list_, folder_ / fs::path(u8"没有") / fs::path(u8"清单.csv"));
  EXPECT_EQ(missing.Error, "无法写入“清单.csv”：文件夹不存在");
  // A folder in the way of the rename: the temporary file is removed again.
  fs::create_directories(folder_ / fs::path(u8"目录.csv") / fs::path(u8"内"));
  const TExportOutcome folder = ExportListCsv(list_, folder_ / fs::path(u8"目录.csv"));
  EXPECT_FALSE(folder.Succeeded());
  EXPECT_NE(folder.Error.find("无法写入“目录.csv”："), std::string::npos) << folder.Error;
  EXPECT_EQ(Names().size(), 2u);
  EXPECT_EQ(Content(), "old");
}

TEST_F(CsvExportFile, LeavesAReadOnlyFileAsItWas) {
  fs::permissions(target_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const TExportOutcome outcome = ExportListCsv(list_, target_);
  EXPECT_EQ(outcome.Error, "无法写入“清单.csv”：文件是只读的");
  EXPECT_EQ(Content(), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"清单.csv"});
  fs::permissions(target_, fs::perms::owner_write, fs::perm_options::add);
}

// Cells copied from a spreadsheet are tab-separated; the list's own copy gives the dimensions
// as one 尺寸 column and writes 无 for a row without weight. A CSV file still names its slots.
TEST(CsvImport, ReadsPastedCellsWithADimensionsColumn) {
  TCsvImportOptions options;
  options.Separator = '\t';
  options.DimensionsColumn = true;
  const TCsvImport read = Read(
      "序号\t构件\t形体\t尺寸\t单位\t数量\t密度 (kg/m³)\t备注\r\n"
      "1\tKZ-1\t长方体\ta=400 b=400 h=3000\tmm\t12\t无\t\"甲, 乙\"\r\n"
      "2\tCT\t棱台\tF1=4000000(mm²) F2=1000000(mm²) h=800 a=1500000(mm²) n=4\tmm\t1\t2400\t\r\n"
      "3\tX\t球\tR=1 2\tm\t1\t\t\r\n",
      options);
  ASSERT_TRUE(read.Succeeded()) << read.Error;
  ASSERT_EQ(read.Rows.size(), 2u);
  EXPECT_EQ(read.Rows[0].Texts[2], "3000");
  EXPECT_EQ(read.Rows[0].Count, 12);
  EXPECT_FALSE(read.Rows[0].Density);
  EXPECT_EQ(read.Rows[0].Note, "甲, 乙");
  EXPECT_EQ(read.Rows[1].Texts[0], "4000000");
  EXPECT_EQ(read.Rows[1].Texts[4], "4");
  EXPECT_EQ(read.Rows[1].Density, std::optional<double>(2400));
  ASSERT_EQ(read.ProblemCount, 1u);
  EXPECT_EQ(read.Problems[0].Message, "第 4 行：尺寸“R=1 2”多于球的 1 个尺寸");
  // Without the option a 尺寸 column is no slot column, as before.
  options.DimensionsColumn = false;
  EXPECT_EQ(Read("形体\t尺寸\r\n球\tR=1\r\n", options).Error, "第 1 行：表头中没有尺寸列 s1…s8");
}

}  // namespace
}  // namespace takeoff
