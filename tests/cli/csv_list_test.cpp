// Whole lists through RunCsv: the output CSV row by row, the error column, the exit status and
// the message for input that cannot be read. Expected lines are the worked examples: a cuboid of
// 2 × 3 × 4 has V = 24, S = 52, S1 = 40; a sphere of r = 2 has V = 32π/3 = 33.510 and
// S = 16π = 50.265; a sphere of r = 3 has V = S = 36π = 113.097.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "cli/commands.h"
#include "geometry/calc_frame.h"

namespace {

const std::string kBom = "\xEF\xBB\xBF";
const std::string kLines = "line0,line1,line2,line3,line4,line5,line6,error";
const std::string kMissing = "必须在输入框中输入数据";

// Fields joined by commas, ended by CRLF; fields must not need quotes.
std::string Row(std::initializer_list<std::string> fields) {
  std::string row;
  bool first = true;
  for (const std::string& field : fields) {
    if (!first) row += ',';
    first = false;
    row += field;
  }
  return row + "\r\n";
}

std::string CuboidLines() {
  return "   长方体的体积V=24.000,   长方体的表面积S=52.000,   长方体的侧表面积S1=40.000,,,,";
}
std::string SphereLines(const char* volume, const char* surface) {
  return std::string("   球的体积V=") + volume + ",   球的表面积S=" + surface + ",,,,,";
}

struct TListCase {
  const char* Name;
  std::string Input;
  std::string Output;
  int Status;
  std::string Message;  // on standard error
};

class CsvListTest : public testing::TestWithParam<TListCase> {};

TEST_P(CsvListTest, WritesEveryRow) {
  const TListCase& c = GetParam();
  for (std::size_t piece : {std::size_t{1} << 16, std::size_t{1}}) {
    SCOPED_TRACE("read in pieces of " + std::to_string(piece));
    cli::TStringSource in(c.Input, piece);
    cli::TStringSink out, err;
    EXPECT_EQ(cli::RunCsv(false, in, out, err, "list.csv"), c.Status);
    EXPECT_EQ(out.Text(), c.Output);
    EXPECT_EQ(err.Text(), c.Message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvListTest,
    testing::Values(
        TListCase{"one_row", "solid,s1,s2,s3\n长方体,2,3,4\n",
                  kBom + Row({"solid,s1,s2,s3", kLines}) + Row({"长方体,2,3,4", CuboidLines(), ""}),
                  0, ""},
        TListCase{"bom_crlf_and_alias", kBom + "solid,s1,s2,s3\r\nCuboid,2,3,4\r\n",
                  kBom + Row({"solid,s1,s2,s3", kLines}) + Row({"Cuboid,2,3,4", CuboidLines(), ""}),
                  0, ""},
        TListCase{
            "quoted_fields_come_out_plain", "\"solid\",\"s1\"\n\"球\",\"2\"\n",
            kBom + Row({"solid,s1", kLines}) + Row({"球,2", SphereLines("33.510", "50.265"), ""}),
            0, ""},
        TListCase{"columns_passed_through_with_commas_quotes_and_line_breaks",
                  "id,solid,note,s1\nF1,球,\"near \"\"A\"\", north\nsecond line\",2\n",
                  kBom + Row({"id,solid,note,s1", kLines}) +
                      Row({"F1,球,\"near \"\"A\"\", north\nsecond line\",2",
                           SphereLines("33.510", "50.265"), ""}),
                  0, ""},
        TListCase{"columns_in_any_order", "s3,s1,solid,s2\n4,2,长方体,3\n",
                  kBom + Row({"s3,s1,solid,s2", kLines}) + Row({"4,2,长方体,3", CuboidLines(), ""}),
                  0, ""},
        TListCase{"short_row_is_missing_input", "solid,s1,s2,s3\n长方体,2,3\n",
                  kBom + Row({"solid,s1,s2,s3", kLines}) + Row({"长方体,2,3,", ",,,,,,", kMissing}),
                  1, ""},
        TListCase{"blank_lines_skipped_row_of_commas_fails", "solid,s1\n\n球,2\n\n,\n",
                  kBom + Row({"solid,s1", kLines}) +
                      Row({"球,2", SphereLines("33.510", "50.265"), ""}) +
                      Row({",", ",,,,,,", "\"unknown solid \"\"\"\"\""}),
                  1, ""},
        TListCase{"failing_row_among_good_ones", "solid,s1,s2,s3\n球,2\n长方体,2,x,4\n球,3\n",
                  kBom + Row({"solid,s1,s2,s3", kLines}) +
                      Row({"球,2,,", SphereLines("33.510", "50.265"), ""}) +
                      Row({"长方体,2,x,4", ",,,,,,", "'x' is not a valid floating point value."}) +
                      Row({"球,3,,", SphereLines("113.097", "113.097"), ""}),
                  1, ""},
        TListCase{"arithmetic_failure_text", "solid,s1,s2,s3\n长方体,1e200,1e200,1\n",
                  kBom + Row({"solid,s1,s2,s3", kLines}) +
                      Row({"长方体,1e200,1e200,1", ",,,,,,", "Floating point overflow."}),
                  1, ""},
        TListCase{"slot_beyond_the_solids_own", "solid,s1,s2\n球,2,5\n",
                  kBom + Row({"solid,s1,s2", kLines}) +
                      Row({"球,2,5", ",,,,,,", "球 takes 1 slot text; s2 is not empty"}),
                  1, ""},
        TListCase{"row_longer_than_the_header", "solid,s1\n球,2,extra\n",
                  kBom + Row({"solid,s1", kLines}) +
                      Row({"球,2", ",,,,,,", "the row has 3 fields; the header has 2"}),
                  1, ""},
        TListCase{
            "invalid_utf8_stops_and_names_the_line", "solid,s1\n球,2\n球,\xB2\n球,3\n",
            kBom + Row({"solid,s1", kLines}) + Row({"球,2", SphereLines("33.510", "50.265"), ""}),
            2, "qelvaro-calc: list.csv: line 3: not valid UTF-8\n"},
        TListCase{"unclosed_quote_names_its_line", "solid,s1\n球,\"2\n球,3\n",
                  kBom + Row({"solid,s1", kLines}), 2,
                  "qelvaro-calc: list.csv: line 2: a quoted field is never closed\n"},
        TListCase{"no_solid_column", "name,s1\n球,2\n", "", 2,
                  "qelvaro-calc: list.csv: line 1: the header names no column solid\n"},
        TListCase{"column_twice", "solid,s1,S1\n球,2,3\n", "", 2,
                  "qelvaro-calc: list.csv: line 1: the column S1 appears twice\n"},
        TListCase{"empty_input", "", "", 2,
                  "qelvaro-calc: list.csv: line 1: the input has no header line\n"}),
    [](const testing::TestParamInfo<TListCase>& info) { return std::string(info.param.Name); });

TEST(CsvListJsonTest, OneObjectPerRowWithPassedThroughColumns) {
  cli::TStringSource in("id,solid,s1,s2,s3\nA,长方体,2,3,4\nB,长方体,2,,4\n");
  cli::TStringSink out, err;
  EXPECT_EQ(cli::RunCsv(true, in, out, err, "list.csv"), 1);
  EXPECT_EQ(
      out.Text(),
      "{\"line\":2,\"columns\":{\"id\":\"A\"},\"solid\":\"长方体\",\"slots\":[\"2\",\"3\",\"4\"],"
      "\"lines\":["
      "{\"index\":0,\"prefix\":\"   长方体的体积V=\",\"value\":\"24.000\",\"number\":24,"
      "\"text\":\"   长方体的体积V=24.000\","
      "\"formula\":\"V = a × b × h\",\"substituted\":\"2 × 3 × 4\"},"
      "{\"index\":1,\"prefix\":\"   长方体的表面积S=\",\"value\":\"52.000\",\"number\":52,"
      "\"text\":\"   长方体的表面积S=52.000\","
      "\"formula\":\"S = 2 × (a × b + a × h + b × h)\","
      "\"substituted\":\"2 × (2 × 3 + 2 × 4 + 3 × 4)\"},"
      "{\"index\":2,\"prefix\":\"   长方体的侧表面积S1=\",\"value\":\"40.000\",\"number\":40,"
      "\"text\":\"   长方体的侧表面积S1=40.000\","
      "\"formula\":\"S1 = 2 × h × (a + b)\",\"substituted\":\"2 × 4 × (2 + 3)\"}]}\n"
      "{\"line\":3,\"columns\":{\"id\":\"B\"},\"solid\":\"长方体\",\"slots\":[\"2\",\"\",\"4\"],"
      "\"failure\":\"missing-input\",\"error\":\"必须在输入框中输入数据\"}\n");
  EXPECT_EQ(err.Text(), "");
}

TEST(CsvListSeparatorTest, CommaSeparatorQuotesTheResults) {
  geometry::SetDecimalSeparator(",");
  cli::TStringSource in("solid,s1\n球,\"2,0\"\n");
  cli::TStringSink out, err;
  const int status = cli::RunCsv(false, in, out, err, "list.csv");
  geometry::SetDecimalSeparator(".");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out.Text(),
            kBom + Row({"solid,s1", kLines}) +
                Row({"球,\"2,0\",\"   球的体积V=33,510\",\"   球的表面积S=50,265\",,,,,,"}));
}

}  // namespace
