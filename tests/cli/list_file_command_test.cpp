// A list file through RunListFile: the table and the totals as text, the list's CSV form, JSON
// lines, and the statuses for a failing row and a damaged file.
//
// The list, worked by hand (π kept to the end):
//   GZ-1  2 tubes in mm, R=500 r=400 t=100 h=3000, volume line 3 (the tube), area line 4, 钢材
//   7850:
//         one tube π(500² − 400²)·3000 = 2.7·10⁸π mm³ = 0.27π = 0.848 m³, two 0.54π = 1.696 m³,
//         mass 0.54π · 7.85 = 13.317 t; surface 2π·900·3000 + 2π·90000 = 5.58·10⁶π mm²
//         = 17.530 m², two 35.060 m².
//   CT-1  4 pile caps (cuboid) in mm, 1200 × 1200 × 800, 素混凝土 2400: 1.152 m³ each, 4.608 m³,
//         11.059 t (4.608 · 2.4 = 11.0592); no area line.
//   T1    1 sphere tank in m, r = 1.5, area line 1, 钢材 7850: 4.5π = 14.137 m³, 9π = 28.274 m²,
//         4.5π · 7.85 = 110.977 t.
// Totals: 钢材 5.04π = 15.834 m³ and 39.564π = 124.294 t; 素混凝土 4.608 m³ and 11.059 t;
// all 20.442 m³, 135.353 t, area 11.16π + 9π = 20.16π = 63.335 m². Printed are the sums of the
// rows as printed, which a checker adding the column gets: 钢材 1.696 + 14.137 = 15.833 m³, all
// 1.696 + 4.608 + 14.137 = 20.441 m³, area 35.060 + 28.274 = 63.334 m².
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cli/commands.h"
#include "cli/list_commands.h"
#include "takeoff/list_file.h"

namespace {

const std::string kList =
    "qelvaro-list\t1\n"
    "decimal-separator\t.\n"
    "project\t综合楼\n"
    "author\t张工\n"
    "material\t钢材\t7850\n"
    "material\t素混凝土\t2400\n"
    "row\tGZ-1\t园柱和空心园柱\tmm\t2\t1\t3\t4\t钢材\t7850\t\t500\t400\t100\t3000\n"
    "row\tCT-1\t长方体\tmm\t4\t1\t0\t\t素混凝土\t2400\t承台\t1200\t1200\t800\n"
    "row\tT1\t球\tm\t1\t1\t0\t1\t钢材\t7850\t\t1.5\n";

const std::string kTotals =
    "合计\n"
    "钢材：体积合计 15.833 m³，质量合计 124.294 t\n"
    "素混凝土：体积合计 4.608 m³，质量合计 11.059 t\n"
    "总计：体积合计 20.441 m³，质量合计 135.353 t，面积合计 63.334 m²\n"
    "共 3 行，计入合计 3 行（其中可疑的 0 行）\n";

struct TRun {
  int Status;
  std::string Out, Err, Totals;
};

TRun RunList(const std::string& text, cli::TListFileFormat format, bool totals = false) {
  cli::TStringSource in(text, 7);  // small pieces: reading does not depend on where they split
  cli::TStringSink out, err, totalsSink;
  cli::TListFileOptions options{format, {totals ? &totalsSink : nullptr, false}};
  const int status = cli::RunListFile(options, in, out, err, "清单.qlist");
  return {status, out.Text(), err.Text(), totalsSink.Text()};
}

// The number that follows `key` in `text`, e.g. after "\"mass\":".
double NumberAfter(const std::string& text, const std::string& key, std::size_t from = 0) {
  const std::size_t at = text.find(key, from);
  if (at == std::string::npos) {
    ADD_FAILURE() << key << " not in " << text;
    return 0;
  }
  return std::strtod(text.c_str() + at + key.size(), nullptr);
}

TEST(ListFileCommandTest, TextHasTheHeaderTheRowsAndTheTotalsWorkedByHand) {
  const TRun run = RunList(kList, cli::TListFileFormat::Text);
  EXPECT_EQ(run.Status, cli::kSucceeded);
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(run.Out.rfind("工程名称：综合楼\n计算人：张工\n\n序号  构件  形体", 0), 0u) << run.Out;
  // The totals close the output.
  ASSERT_GE(run.Out.size(), kTotals.size());
  EXPECT_EQ(run.Out.substr(run.Out.size() - kTotals.size()), kTotals) << run.Out;
  // Each row's line holds its results with three decimals.
  for (const char* row : {"GZ-1", "CT-1", "T1  "}) {
    const std::size_t start = run.Out.find(row);
    ASSERT_NE(start, std::string::npos) << row;
    const std::string line = run.Out.substr(start, run.Out.find('\n', start) - start);
    SCOPED_TRACE(line);
    if (line.starts_with("GZ-1")) {
      for (const char* cell : {"R=500 r=400 t=100 h=3000", "0.848", "1.696", "17.530", "35.060",
                               "13.317", "钢材", "7850"})
        EXPECT_NE(line.find(cell), std::string::npos) << cell;
    } else if (line.starts_with("CT-1")) {
      for (const char* cell : {"1.152", "4.608", "11.059", "素混凝土", "2400", "承台"})
        EXPECT_NE(line.find(cell), std::string::npos) << cell;
    } else {
      for (const char* cell : {"14.137", "28.274", "110.977"})
        EXPECT_NE(line.find(cell), std::string::npos) << cell;
    }
  }
}

TEST(ListFileCommandTest, TableColumnsLineUpUnderTheirTitles) {
  const TRun run = RunList(kList, cli::TListFileFormat::Text);
  // The mass column is right-aligned: each value ends where its title ends, counting a Chinese
  // character as two columns.
  const std::size_t titleLine = run.Out.find("序号");
  const std::string titles = run.Out.substr(titleLine, run.Out.find('\n', titleLine) - titleLine);
  const auto columnsBefore = [](const std::string& line, std::size_t byte) {
    std::size_t columns = 0;
    for (std::size_t i = 0; i < byte;) {
      const unsigned char c = static_cast<unsigned char>(line[i]);
      const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      // ³ and ² are two-byte characters one column wide; the Chinese ones here are three bytes.
      columns += length == 3 ? 2 : 1;
      i += length;
    }
    return columns;
  };
  const std::size_t massEnd =
      columnsBefore(titles, titles.find("质量 (t)") + std::string("质量 (t)").size());
  for (const char* mass : {"13.317", "11.059", "110.977"}) {
    const std::size_t at = run.Out.find(mass);
    ASSERT_NE(at, std::string::npos);
    const std::size_t lineStart = run.Out.rfind('\n', at) + 1;
    const std::string line = run.Out.substr(lineStart, run.Out.find('\n', at) - lineStart);
    EXPECT_EQ(columnsBefore(line, at - lineStart + std::string(mass).size()), massEnd) << line;
  }
}

TEST(ListFileCommandTest, CsvIsTheListsCsvExport) {
  const TRun run = RunList(kList, cli::TListFileFormat::Csv);
  EXPECT_EQ(run.Status, cli::kSucceeded);
  EXPECT_EQ(run.Out,
            "\xEF\xBB\xBF序号,构件,形体,尺寸,单位,数量,单件体积 (m³),损耗系数,体积小计 (m³),"
            "单件面积 (m²),面积小计 (m²),材料,密度 (kg/m³),质量 (t),备注,"
            "计算式,计量单位,工程量,分部,项目编码,项目名称,项目特征,扣减,体积取值,面积取值\r\n"
            // The tube's V = 2π·(R+r)/2·t·h and the others' formulas with their dimensions in
            // metres; a version 1 list shows three decimals.
            "1,GZ-1,园柱和空心园柱,R=500 r=400 t=100 h=3000,mm,2,0.848,1,1.696,17.530,35.060,"
            "钢材,7850,13.317,,2 × π × ((0.5 + 0.4)/2) × 0.1 × 3,m³,1.696,,,,,,"
            "空心直圆柱的体积V,空心直圆柱表面积S\r\n"
            "2,CT-1,长方体,a=1200 b=1200 h=800,mm,4,1.152,1,4.608,,,素混凝土,2400,11.059,承台,"
            "1.2 × 1.2 × 0.8,m³,4.608,,,,,,长方体的体积V,无\r\n"
            "3,T1,球,r=1.5,m,1,14.137,1,14.137,28.274,28.274,钢材,7850,110.977,,4/3 × π × 1.5³,m³,"
            "14.137,,,,,,球的体积V,球的表面积S\r\n");
}

TEST(ListFileCommandTest, JsonHasOneObjectPerRowAndTheTotalsLast) {
  const TRun run = RunList(kList, cli::TListFileFormat::Json);
  EXPECT_EQ(run.Status, cli::kSucceeded);
  std::size_t lines = 0;
  for (const char c : run.Out) lines += c == '\n';
  EXPECT_EQ(lines, 4u) << run.Out;
  EXPECT_EQ(run.Out.rfind("{\"row\":1,\"element\":\"GZ-1\",\"solid\":\"园柱和空心园柱\","
                          "\"slots\":[\"500\",\"400\",\"100\",\"3000\"],",
                          0),
            0u)
      << run.Out;
  EXPECT_NEAR(NumberAfter(run.Out, "\"volumeSubtotal\":"), 1.6964600329384885, 1e-12);
  EXPECT_NEAR(NumberAfter(run.Out, "\"areaSubtotal\":"), 35.06017401406209, 1e-12);
  EXPECT_NEAR(NumberAfter(run.Out, "\"mass\":"), 13.317211258567134, 1e-11);
  const std::size_t totals = run.Out.find("{\"totals\":");
  ASSERT_NE(totals, std::string::npos);
  EXPECT_EQ(run.Out.find("\"material\":\"钢材\",\"rows\":2", totals) != std::string::npos, true);
  EXPECT_NEAR(NumberAfter(run.Out, "\"volume\":", totals), 15.833626974092557, 1e-12);
  EXPECT_NEAR(NumberAfter(run.Out, "],\"volume\":", totals), 20.441626974092557, 1e-12);
  EXPECT_NEAR(NumberAfter(run.Out, "\"area\":", totals), 63.334507896370226, 1e-11);
  EXPECT_NE(run.Out.find("\"rows\":3,\"computedRows\":3,\"suspiciousRows\":0,\"failedRows\":0,",
                         totals),
            std::string::npos)
      << run.Out.substr(totals);
  EXPECT_NE(run.Out.find("\"shownVolume\":\"20.441\",\"shownMass\":\"135.353\","
                         "\"shownArea\":\"63.334\",",
                         totals),
            std::string::npos)
      << run.Out.substr(totals);
  EXPECT_TRUE(run.Out.ends_with("\"bills\":[]}}\n")) << run.Out.substr(totals);
}

TEST(ListFileCommandTest, TotalsCanAlsoGoToTheirOwnSink) {
  const TRun run = RunList(kList, cli::TListFileFormat::Csv, true);
  EXPECT_EQ(run.Totals, kTotals);
}

TEST(ListFileCommandTest, FailingRowIsToldAndCountsNothing) {
  const std::string list =
      kList + "row\tKZ-9\t长方体\tmm\t1\t1\t0\t\t素混凝土\t2400\t\t300\tx\t3000\n";
  const TRun run = RunList(list, cli::TListFileFormat::Text);
  EXPECT_EQ(run.Status, cli::kCalculationFailed);
  EXPECT_NE(run.Out.find("第 4 行（KZ-9）不能计算：“x”不是有效的数字\n"),
            std::string::npos)
      << run.Out;
  // The totals are those of the three rows that computed.
  EXPECT_NE(
      run.Out.find("总计：体积合计 20.441 m³，质量合计 135.353 t，面积合计 63.334 m²\n"
                   "共 4 行，计入合计 3 行（其中可疑的 0 行），1 行不能计算，不计入\n"),
      std::string::npos)
      << run.Out;
  EXPECT_EQ(RunList(list, cli::TListFileFormat::Csv).Status, cli::kCalculationFailed);
  const TRun json = RunList(list, cli::TListFileFormat::Json);
  EXPECT_EQ(json.Status, cli::kCalculationFailed);
  EXPECT_NE(json.Out.find("\"failure\":\"failed\",\"error\":\"“x”不是有效的数字\"}\n"),
            std::string::npos)
      << json.Out;
}

TEST(ListFileCommandTest, SuspiciousRowIsTold) {
  const std::string list = kList + "row\tN\t长方体\tm\t1\t1\t0\t\t无\t\t\t-1\t1\t1\n";
  const TRun run = RunList(list, cli::TListFileFormat::Text);
  EXPECT_EQ(run.Status, cli::kSucceeded);
  EXPECT_NE(run.Out.find("第 4 行（N）体积为零或负数\n"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("无：体积合计 -1.000 m³，不计质量\n"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("（其中可疑的 1 行）"), std::string::npos) << run.Out;
}

// A torus whose diameters are not twice its radii: told in the notes and in its JSON object.
TEST(ListFileCommandTest, RowWithDisagreeingDimensionsIsTold) {
  const std::string list = kList + "row\tR1\t圆环体\tm\t1\t1\t0\t\t无\t\t\t10\t99\t2\t77\n";
  const TRun run = RunList(list, cli::TListFileFormat::Text);
  EXPECT_EQ(run.Status, cli::kSucceeded);
  EXPECT_NE(run.Out.find("第 4 行（R1）尺寸不一致：D=99 不一致（D = 2 × R：20，差 395 %）；d=77 不一致"),
            std::string::npos)
      << run.Out;
  const TRun json = RunList(list, cli::TListFileFormat::Json);
  EXPECT_NE(json.Out.find("\"dimensionProblems\":[\"D=99 不一致（D = 2 × R：20，差 395 %）\",\"d=77"),
            std::string::npos)
      << json.Out;
}

struct TRefusedCase {
  const char* Name;
  std::string Text;
  std::string Message;
};

class ListFileRefusedTest : public testing::TestWithParam<TRefusedCase> {};

TEST_P(ListFileRefusedTest, NamesTheFileAndTheLineAndWritesNothing) {
  for (const cli::TListFileFormat format :
       {cli::TListFileFormat::Text, cli::TListFileFormat::Csv, cli::TListFileFormat::Json}) {
    const TRun run = RunList(GetParam().Text, format, true);
    EXPECT_EQ(run.Status, cli::kUsageOrInputError);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Totals, "");
    EXPECT_EQ(run.Err, "qelvaro-calc: 清单.qlist: " + GetParam().Message + "\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ListFileRefusedTest,
    testing::Values(
        TRefusedCase{"count_not_whole", kList + "row\tX\t球\tm\t2.5\t1\t0\t\t无\t\t\t1\n",
                     "第 10 行：第 4 个字段（数量）“2.5”不是 1 到 1000000000 之间的整数"},
        TRefusedCase{"not_a_list_file", "solid,s1\n球,2\n",
                     "第 1 行：这不是 Qelvaro 工程量清单文件（第一行应以“qelvaro-list”开头）"},
        TRefusedCase{"unknown_solid", kList + "row\tX\t圆台\tm\t1\t1\t0\t\t无\t\t\t1\n",
                     "第 10 行：第 2 个字段（形体）“圆台”不是十七种形体之一"}),
    [](const testing::TestParamInfo<TRefusedCase>& info) { return std::string(info.param.Name); });

TEST(ListFileRefusedTest, NewerVersionSaysWhichVersion) {
  const TRun run = RunList("qelvaro-list\t4\n", cli::TListFileFormat::Text);
  EXPECT_EQ(run.Status, cli::kUsageOrInputError);
  EXPECT_NE(run.Err.find("版本是 4"), std::string::npos) << run.Err;
}

// The list saved as the window saves it, then cut after every byte short of its end: each cut
// file is refused (status 2, nothing on standard output), the whole one read.
TEST(ListFileRefusedTest, EveryCutOfASavedListIsRefused) {
  const takeoff::TReadOutcome read = takeoff::ParseListFile(kList);
  ASSERT_TRUE(read.Succeeded()) << read.Error;
  const std::string saved = takeoff::ListFileText(*read.List);
  EXPECT_EQ(RunList(saved, cli::TListFileFormat::Text).Status, cli::kSucceeded);
  for (std::size_t size = 0; size < saved.size(); ++size) {
    const TRun run = RunList(saved.substr(0, size), cli::TListFileFormat::Text);
    ASSERT_EQ(run.Status, cli::kUsageOrInputError) << "cut after " << size << " bytes";
    EXPECT_EQ(run.Out, "") << size;
    if (size > saved.find('\n')) {
      EXPECT_EQ(run.Err, "qelvaro-calc: 清单.qlist: 文件不完整（可能被截断）\n") << size;
    }
  }
}

// A small take-off, worked by hand, all 钢筋混凝土 at 2500 kg/m³, rounded as bills are written:
//   基础  4 pile caps, 棱台 F1 = 4·10⁶ mm², F2 = 10⁶ mm², h = 800: 800/3 · 7·10⁶ mm³ = 1.8667 m³
//         each, 7.4667 m³ → 7.47; a strip footing (12+8)·2·1.2·0.5 = 24.00 less an opening
//         1.5·0.4·0.5 = 0.30: 31.17 m³.
//   一层  12 tube columns π(300² − 200²)·3000 mm³ = 0.15π m³ each, 1.8π = 5.6549 → 5.65; a slab
//         6.6·4.2·0.12 = 3.3264 → 3.33: 8.98 m³.
//   带形基础 24.00 − 0.30 = 23.70 m³; 有梁板 3.33 m³. Volume 31.17 + 8.98 = 40.15 m³; mass of the
//   rows as shown 18.667 + 60.000 − 0.750 + 14.137 + 8.316 = 100.370 t.
const std::string kTakeOff =
    "qelvaro-list\t2\n"
    "bill-rounding\t1\n"
    "material\t钢筋混凝土\t2500\n"
    "section\t基础\n"
    "section\t一层\n"
    "bill\t010501002001\t带形基础\tC30\tm³\n"
    "bill\t010505001001\t有梁板\tC30\\n板厚 120\tm³\n"
    "row\tCT-1\t棱台\tmm\t4\t1\t0\t\t钢筋混凝土\t2500\t\tm³\t\t基础\t\t4000000\t1000000\t800\t"
    "1415097\t4\n"
    "expr\tJL-1\t(12+8)*2*1.2*0.5\tm³\t\t1\t1\t钢筋混凝土\t2500\t\t基础\t010501002001\t\n"
    "expr\t洞口\t-1.5*0.4*0.5\tm³\t\t1\t1\t钢筋混凝土\t2500\t\t基础\t010501002001\t\n"
    "row\tKZ-1\t园柱和空心园柱\tmm\t12\t1\t3\t\t钢筋混凝土\t2500\t\tm³\t\t一层\t\t300\t200\t100\t"
    "3000\n"
    "expr\tB-1\t6.6×4.2×0.12\tm³\t\t1\t1\t钢筋混凝土\t2500\t\t一层\t010505001001\t\n";

TEST(ListFileCommandTest, TakeOffPrintsSectionsAndTheBillSummary) {
  const TRun run = RunList(kTakeOff, cli::TListFileFormat::Text, true);
  EXPECT_EQ(run.Status, cli::kSucceeded) << run.Err;
  for (const char* expected :
       {"钢筋混凝土：体积合计 40.15 m³，质量合计 100.370 t\n",
        "分部合计\n基础：31.17 m³（含扣减 1 行）\n一层：8.98 m³\n清单汇总\n",
        "序号  项目编码      项目名称  项目特征描述  计量单位  工程量\n",
        "   1  010501002001  带形基础  C30           m³         23.70\n",
        "   2  010505001001  有梁板    C30 板厚 120  m³          3.33\n"}) {
    EXPECT_NE(run.Out.find(expected), std::string::npos) << expected << "\n" << run.Out;
    // --totals writes the same block.
    EXPECT_NE(run.Totals.find(expected), std::string::npos) << expected << "\n" << run.Totals;
  }
  // The table gains the take-off columns; the opening's row is marked.
  const std::size_t opening = run.Out.find("洞口");
  ASSERT_NE(opening, std::string::npos);
  const std::string line = run.Out.substr(opening, run.Out.find('\n', opening) - opening);
  for (const char* cell : {"计算式", "-1.5*0.4*0.5", "-0.30", "基础", "010501002001", "扣减"})
    EXPECT_NE(line.find(cell), std::string::npos) << cell << " in " << line;
}

TEST(ListFileCommandTest, TakeOffJsonCarriesSectionsAndBillItems) {
  const TRun run = RunList(kTakeOff, cli::TListFileFormat::Json);
  EXPECT_EQ(run.Status, cli::kSucceeded) << run.Err;
  for (const char* expected :
       {"\"kind\":\"expression\",\"expression\":\"-1.5*0.4*0.5\",\"quantityUnit\":\"m³\"",
        "\"section\":\"基础\",\"billCode\":\"010501002001\",\"deduction\":true",
        "\"shownVolume\":\"40.15\",\"shownMass\":\"100.370\"",
        "{\"section\":\"基础\",\"units\":[{\"unit\":\"m³\"",
        "\"shown\":\"31.17\",\"rows\":3,\"deductions\":1}",
        "{\"code\":\"010505001001\",\"name\":\"有梁板\",\"features\":\"C30\\n板厚 120\","
        "\"unit\":\"m³\""}) {
    EXPECT_NE(run.Out.find(expected), std::string::npos) << expected << "\n" << run.Out;
  }
  const std::size_t strip = run.Out.find("\"code\":\"010501002001\"");
  EXPECT_NEAR(NumberAfter(run.Out, "\"quantity\":", strip), 23.7, 1e-12);
}

}  // namespace
