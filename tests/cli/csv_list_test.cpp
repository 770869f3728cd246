// Whole lists through RunCsv: the output CSV row by row, the error column, the number columns,
// the exit status and the messages for input that cannot be read. Expected lines are the worked
// examples: a cuboid of 2 × 3 × 4 has V = 24, S = 52, S1 = 40; a sphere of r = 2 has
// V = 32π/3 = 33.510 and S = 16π = 50.265; a sphere of r = 3 has V = S = 36π = 113.097; the
// number columns hold the doubles nearest to those values (32π/3 = 33.51032163829113,
// 16π = 50.26548245743669, 36π = 113.09733552923255).
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "geometry/calc_frame.h"

namespace {

using namespace std::string_literals;

// The UTF-8 byte-order mark. The expected CSV output starts with it, whatever the encoding of the
// input, unless the header is refused and nothing is written. Two cases also put it in front of
// their input.
const std::string kBom = "\xEF\xBB\xBF";
// The 18 columns that follow the input's own: seven result lines, the error, seven numbers,
// volume, area and 尺寸校核. It is passed to Row as one field, its commas already inside, and the
// result helpers below must fill exactly these 18 places.
const std::string kAdded =
    "line0,line1,line2,line3,line4,line5,line6,error,value0,value1,value2,value3,value4,value5,"
    "value6,volume,area,尺寸校核";
const std::string kMissing = "必须在输入框中输入数据";

// Fields joined by commas, ended by CRLF; fields must not need quotes.
std::string Row(std::initializer_list<std::string> fields) {
  std::string row;
  bool first = true;
  for (const std::string& field : fields) {
    // The comma goes in front of each field but the first, so an empty field still keeps its
    // place. A field may itself be several columns already joined, as kAdded and the helpers'
    // results are.
    if (!first) row += ',';
    first = false;
    row += field;
  }
  return row + "\r\n";
}

// The added fields of a row that computed; the cuboid and the sphere have no dimension that the
// others fix, so their 尺寸校核 cell is empty.
std::string CuboidResult() {
  // Three of the seven result lines are filled. The six commas after S1 skip line3 to line6 and
  // the error up to value0; the five after 40 skip value3 to value6 up to volume.
  return "   长方体的体积V=24.000,   长方体的表面积S=52.000,   长方体的侧表面积S1=40.000,,,,,"
         ",24,52,40,,,,,24,52,";
}
// Takes the values as text, since the output is compared character by character. The rounded texts
// go into line0 and line1; the full numbers are written twice, as value0 and value1 and again as
// volume and area.
std::string SphereResult(const char* volume, const char* surface, const char* volumeNumber,
                         const char* surfaceNumber) {
  return std::string("   球的体积V=") + volume + ",   球的表面积S=" + surface + ",,,,,," + "," +
         volumeNumber + "," + surfaceNumber + ",,,,,," + volumeNumber + "," + surfaceNumber + ",";
}
std::string SphereOf2() {
  return SphereResult("33.510", "50.265", "33.51032163829113", "50.26548245743669");
}
std::string SphereOf3() {
  return SphereResult("113.097", "113.097", "113.09733552923255", "113.09733552923255");
}
// The added fields of a row that failed with `error`.
std::string Failed(const std::string& error) {
  // Seven commas put the error in the eighth column, and ten more leave the number columns,
  // volume, area and 尺寸校核 empty. An error that needs CSV quotes must be passed with them already
  // in place.
  return ",,,,,,," + error + ",,,,,,,,,,";
}

struct TListCase {
  const char* Name;
  // A std::string, not a char pointer, so that a text can hold a NUL byte; the case that does uses
  // the s literal, which keeps the length.
  std::string Input;
  // The whole output, not an extract. When the input becomes unreadable midway, the rows before
  // the fault are still expected here.
  std::string Output;
  // 0 when each row computed, 1 when a row failed but the list was read to its end, 2 when the
  // header was refused or reading had to stop.
  int Status;
  // Not a sign of failure by itself: an unknown column name gives a warning here while the status
  // stays 0. Errors of single rows go into their error column instead.
  std::string Message;  // on standard error
};

class CsvListTest : public testing::TestWithParam<TListCase> {};

TEST_P(CsvListTest, WritesEveryRow) {
  const TListCase& c = GetParam();
  // Pieces of one byte put a read boundary inside each multi-byte character, CRLF and doubled
  // quote, which the 64 KiB pieces do not for these short inputs. Both passes must give the same
  // output, so state has to survive from one read to the next.
  for (std::size_t piece : {std::size_t{1} << 16, std::size_t{1}}) {
    SCOPED_TRACE("read in pieces of " + std::to_string(piece));
    cli::TStringSource in(c.Input, piece);
    cli::TStringSink out, err;
    // The name serves the messages, which begin with it and the line number; the text itself comes
    // from `in`.
    EXPECT_EQ(cli::RunCsv({}, in, out, err, "list.csv"), c.Status);
    EXPECT_EQ(out.Text(), c.Output);
    EXPECT_EQ(err.Text(), c.Message);
  }
}

// Shared by a case in the table that still expects status 0: the column is passed through and its
// row computes.
const std::string kIdWarning = "qelvaro-calc: list.csv: 第1行：不认识的列名“id”，该列原样输出\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvListTest,
    testing::Values(
        TListCase{"one_row", "solid,s1,s2,s3\n长方体,2,3,4\n",
                  kBom + Row({"solid,s1,s2,s3", kAdded}) + Row({"长方体,2,3,4", CuboidResult()}), 0,
                  ""},
        TListCase{"bom_crlf_and_alias", kBom + "solid,s1,s2,s3\r\nCuboid,2,3,4\r\n",
                  kBom + Row({"solid,s1,s2,s3", kAdded}) + Row({"Cuboid,2,3,4", CuboidResult()}), 0,
                  ""},
        TListCase{"quoted_fields_come_out_plain", "\"solid\",\"s1\"\n\"球\",\"2\"\n",
                  kBom + Row({"solid,s1", kAdded}) + Row({"球,2", SphereOf2()}), 0, ""},
        TListCase{"columns_passed_through_with_commas_quotes_and_line_breaks",
                  "备注,solid,构件,s1\nF1,球,\"near \"\"A\"\", north\nsecond line\",2\n",
                  kBom + Row({"备注,solid,构件,s1", kAdded}) +
                      Row({"F1,球,\"near \"\"A\"\", north\nsecond line\",2", SphereOf2()}),
                  0, ""},
        TListCase{"columns_in_any_order", "s3,s1,solid,s2\n4,2,长方体,3\n",
                  kBom + Row({"s3,s1,solid,s2", kAdded}) + Row({"4,2,长方体,3", CuboidResult()}), 0,
                  ""},
        TListCase{"short_row_is_missing_input", "solid,s1,s2,s3\n长方体,2,3\n",
                  kBom + Row({"solid,s1,s2,s3", kAdded}) + Row({"长方体,2,3,", Failed(kMissing)}),
                  1, ""},
        TListCase{"blank_lines_and_rows_of_empty_cells_skipped",
                  ",,\nsolid,s1,s2\n\n球,2\n\n,,\n\"\",\"\",\n球,3\n,,",
                  kBom + Row({"solid,s1,s2", kAdded}) + Row({"球,2,", SphereOf2()}) +
                      Row({"球,3,", SphereOf3()}),
                  0, ""},
        TListCase{"failing_row_among_good_ones", "solid,s1,s2,s3\n球,2\n长方体,2,x,4\n球,3\n",
                  kBom + Row({"solid,s1,s2,s3", kAdded}) + Row({"球,2,,", SphereOf2()}) +
                      Row({"长方体,2,x,4", Failed("“x”不是有效的数字")}) +
                      Row({"球,3,,", SphereOf3()}),
                  1, ""},
        TListCase{"arithmetic_failure_text", "solid,s1,s2,s3\n长方体,1e200,1e200,1\n",
                  kBom + Row({"solid,s1,s2,s3", kAdded}) +
                      Row({"长方体,1e200,1e200,1", Failed("数值超出范围")}),
                  1, ""},
        TListCase{"nul_in_a_slot_text_keeps_the_whole_message", "solid,s1\n球,1.\0x\n"s,
                  kBom + Row({"solid,s1", kAdded}) +
                      Row({"球,1.\0x"s, Failed("“1.\0x”不是有效的数字"s)}),
                  1, ""},
        TListCase{"unknown_solid", "solid,s1\n圆桶,2\n",
                  kBom + Row({"solid,s1", kAdded}) + Row({"圆桶,2", Failed("不认识的形体“圆桶”")}),
                  1, ""},
        TListCase{"slot_beyond_the_solids_own", "solid,s1,s2\n球,2,5\n",
                  kBom + Row({"solid,s1,s2", kAdded}) +
                      Row({"球,2,5", Failed("球只有1个输入框，s2应为空")}),
                  1, ""},
        TListCase{"row_longer_than_the_header", "solid,s1\n球,2,extra\n",
                  kBom + Row({"solid,s1", kAdded}) +
                      Row({"球,2", Failed("这一行有3个字段，表头只有2个")}),
                  1, ""},
        TListCase{"invalid_utf8_after_the_first_64_kib_stops_and_names_the_line",
                  "solid,s1\n球,2\n" + std::string(70000, '\n') + "球,\xB2\n球,3\n",
                  kBom + Row({"solid,s1", kAdded}) + Row({"球,2", SphereOf2()}), 2,
                  "qelvaro-calc: list.csv: 第70003行：不是有效的UTF-8编码（GBK或GB18030编码的清单"
                  "请加 --encoding gbk）\n"},
        TListCase{"unclosed_quote_names_its_line", "solid,s1\n球,\"2\n球,3\n",
                  kBom + Row({"solid,s1", kAdded}), 2,
                  "qelvaro-calc: list.csv: 第2行：带引号的字段没有结束引号\n"},
        TListCase{"no_solid_column", "name,s1\n球,2\n", "", 2,
                  "qelvaro-calc: list.csv: 第1行：不认识的列名“name”，该列原样输出\n"
                  "qelvaro-calc: list.csv: 第1行：表头中没有形体列（solid或形体）\n"},
        TListCase{"column_twice", "solid,s1,S1\n球,2,3\n", "", 2,
                  "qelvaro-calc: list.csv: 第1行：列“S1”出现了两次\n"},
        TListCase{"caption_and_its_form_with_equals_twice", "solid,h,h =\n球,2,3\n", "", 2,
                  "qelvaro-calc: list.csv: 第1行：列“h =”出现了两次\n"},
        TListCase{"empty_input", "", "", 2, "qelvaro-calc: list.csv: 第1行：输入中没有表头行\n"},
        TListCase{"byte_order_mark_only", kBom, "", 2,
                  "qelvaro-calc: list.csv: 第1行：输入中没有表头行\n"},

        // Header names.
        TListCase{"blanks_around_header_names_are_trimmed",
                  " solid ,\xE3\x80\x80S1 , s2\t,s3 \n长方体,2,3,4\n",
                  kBom + Row({" solid ,\xE3\x80\x80S1 , s2\t,s3 ", kAdded}) +
                      Row({"长方体,2,3,4", CuboidResult()}),
                  0, ""},
        TListCase{"unknown_column_is_passed_through_with_a_warning", "id,solid,s1\nA,球,2\n",
                  kBom + Row({"id,solid,s1", kAdded}) + Row({"A,球,2", SphereOf2()}), 0,
                  kIdWarning},
        TListCase{"chinese_solid_column_and_captions_in_a_mixed_list",
                  "形体,a,b,h=,r,数量,单位\n长方体,2,3,4,,2,m3\n球,,,,2,1,m3\n",
                  kBom + Row({"形体,a,b,h=,r,数量,单位", kAdded}) +
                      Row({"长方体,2,3,4,,2,m3", CuboidResult()}) +
                      Row({"球,,,,2,1,m3", SphereOf2()}),
                  0, ""},
        TListCase{"caption_case_counts", "solid,R,r,t,h\n园柱和空心园柱,10,2,3,5\n",
                  kBom + Row({"solid,R,r,t,h", kAdded}) +
                      Row({"园柱和空心园柱,10,2,3,5",
                           "   圆柱的体积V=1570.796,   圆柱的表面积S=942.478,   圆柱的侧表面积S1="
                           "314.159,   空心直圆柱的体积V=565.487,   空心直圆柱表面积S=980.177,   "
                           "空心直圆柱侧表面积S1=376.991,,,1570.7963267948967,942.4777960769379,"
                           "314.1592653589793,565.4866776461628,980.1769079200155,"
                           "376.9911184307752,,565.4866776461628,980.1769079200155,"
                           "t=3 不一致（t = R − r：8，差 -62.5 %）"}),
                  0, ""},
        TListCase{"caption_column_the_solid_has_not", "solid,r,a\n球,2,\n球,2,5\n",
                  kBom + Row({"solid,r,a", kAdded}) + Row({"球,2,", SphereOf2()}) +
                      Row({"球,2,5", Failed("球没有输入框a，列“a”应为空")}),
                  1, ""},
        TListCase{"caption_and_number_columns_agree_or_fail", "solid,s1,r\n球,2,2\n球,2,3\n",
                  kBom + Row({"solid,s1,r", kAdded}) + Row({"球,2,2", SphereOf2()}) +
                      Row({"球,2,3", Failed("列“r”和列s1给同一输入框不同的文字")}),
                  1, ""},

        // Semicolons, as spreadsheets with a decimal comma write them; the output keeps them.
        TListCase{"semicolons_found_from_the_header", "solid;s1;备注\n球;2;\"a;b,c\"\n",
                  kBom + "solid;s1;备注;" +
                      "line0;line1;line2;line3;line4;line5;line6;error;value0;value1;value2;"
                      "value3;value4;value5;value6;volume;area;尺寸校核\r\n"
                      "球;2;\"a;b,c\";   球的体积V=33.510;   球的表面积S=50.265;;;;;;;"
                      "33.51032163829113;50.26548245743669;;;;;;33.51032163829113;"
                      "50.26548245743669;\r\n",
                  0, ""},
        TListCase{"semicolons_inside_quotes_do_not_count", "\"a;b;c\",solid,s1\nx,球,2\n",
                  kBom + Row({"a;b;c,solid,s1", kAdded}) + Row({"x,球,2", SphereOf2()}), 0,
                  "qelvaro-calc: list.csv: 第1行：不认识的列名“a;b;c”，该列原样输出\n"},

        // Cells a spreadsheet would run as formulas stay text; numbers stay numbers.
        TListCase{
            "formula_like_cells_get_a_leading_quote",
            "solid,s1,备注,=x\n\"=HYPERLINK(\"\"http://x\"\")\",2,@SUM(1),+1+1\n球,-2,-1.5e3,\tx\n"
            "球,2,\"\r\",-\n",
            kBom + Row({"solid,s1,备注,'=x", kAdded}) +
                Row({"\"'=HYPERLINK(\"\"http://x\"\")\",2,'@SUM(1),'+1+1",
                     Failed("\"不认识的形体“=HYPERLINK(\"\"http://x\"\")”\"")}) +
                Row({"球,-2,-1.5e3,'\tx",
                     "   球的体积V=-33.510,   球的表面积S=50.265,,,,,,,-33.51032163829113,"
                     "50.26548245743669,,,,,,-33.51032163829113,50.26548245743669,"}) +
                Row({"球,2,\"'\r\",'-", SphereOf2()}),
            1, "qelvaro-calc: list.csv: 第1行：不认识的列名“=x”，该列原样输出\n"}),
    [](const testing::TestParamInfo<TListCase>& info) { return std::string(info.param.Name); });

TEST(CsvListJsonTest, OneObjectPerRowWithPassedThroughColumns) {
  cli::TStringSource in("构件,solid,s1,s2,s3\nA,长方体,2,3,4\nB,长方体,2,,4\nC,交叉圆柱体,1,2,3\n");
  cli::TStringSink out, err;
  // The empty s2 of row B makes the status 1, yet row C after it is still computed.
  EXPECT_EQ(cli::RunCsv({.Json = true}, in, out, err, "list.csv"), 1);
  // Two crossed cylinders of radius 1, lengths 2 and 3: V = π(2 + 3) - 16/3 = 10.3746...
  EXPECT_EQ(
      out.Text(),
      "{\"line\":2,\"columns\":{\"构件\":\"A\"},\"solid\":\"长方体\",\"slots\":[\"2\",\"3\",\"4\"],"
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
      "\"formula\":\"S1 = 2 × h × (a + b)\",\"substituted\":\"2 × 4 × (2 + 3)\"}],"
      "\"volume\":24,\"area\":52,\"checks\":[]}\n"
      "{\"line\":3,\"columns\":{\"构件\":\"B\"},\"solid\":\"长方体\",\"slots\":[\"2\",\"\",\"4\"],"
      "\"failure\":\"missing-input\",\"error\":\"必须在输入框中输入数据\"}\n"
      "{\"line\":4,\"columns\":{\"构件\":\"C\"},\"solid\":\"交叉圆柱体\",\"slots\":[\"1\",\"2\","
      "\"3\"],\"lines\":[{\"index\":3,\"prefix\":\"    交叉圆柱体的体积V=\",\"value\":\"10.375\","
      "\"number\":10.374629934615633,\"text\":\"    交叉圆柱体的体积V=10.375\","
      "\"formula\":\"V = π × r² × (l + l₁) − 16 × r³/3\","
      "\"substituted\":\"π × 1² × (2 + 3) − 16 × 1³/3\","
      "\"case\":\"l ≥ 2r，l₁ ≥ 2r：两圆柱互相穿过\"}],"
      "\"volume\":10.374629934615633,\"area\":null,\"checks\":[]}\n");
  // 构件 is passed through without the warning that an unknown name such as id gets.
  EXPECT_EQ(err.Text(), "");
}

TEST(CsvListSeparatorTest, CommaDecimalSeparatorQuotesTheResultsAndNumbers) {
  // The setting belongs to the process, not to one RunCsv call, so it has to be put back after the
  // run.
  geometry::SetDecimalSeparator(",");
  cli::TStringSource in("solid,s1\n球,\"2,0\"\n");
  cli::TStringSink out, err;
  const int status = cli::RunCsv({}, in, out, err, "list.csv");
  // Back to the point before the checks; the other tests here expect texts such as 33.510.
  geometry::SetDecimalSeparator(".");
  EXPECT_EQ(status, 0);
  // The header holds one comma, so the comma is the field separator as well as the decimal sign.
  // Each number with a fraction therefore needs quotes, typed by hand here because Row adds none.
  EXPECT_EQ(out.Text(),
            kBom + Row({"solid,s1", kAdded}) +
                Row({"球,\"2,0\",\"   球的体积V=33,510\",\"   球的表面积S=50,265\",,,,,,"
                     ",\"33,51032163829113\",\"50,26548245743669\",,,,,,"
                     "\"33,51032163829113\",\"50,26548245743669\","}));
}

TEST(CsvListSeparatorTest, SeparatorGivenOverridesTheHeader) {
  // As many commas as semicolons: found, the separator would be a comma.
  cli::TStringSource in("solid;s1;a,b,c\n球;2;x\n");
  cli::TStringSink out, err;
  // With ';' given, the header is three columns, the last named "a,b,c"; split at commas it would
  // have no column named solid.
  EXPECT_EQ(cli::RunCsv({.Separator = ';'}, in, out, err, "list.csv"), 0);
  // Sixteen characters: 14 for "solid;s1;a,b,c", one more separator and the "l" of line0. They
  // show that the added columns are joined with the given separator too, and that "a,b,c" needs no
  // quotes when the comma separates nothing.
  EXPECT_EQ(out.Text().substr(0, kBom.size() + 16), kBom + "solid;s1;a,b,c;l");
  EXPECT_EQ(err.Text(), "qelvaro-calc: list.csv: 第1行：不认识的列名“a,b,c”，该列原样输出\n");
}

// The list as a Chinese spreadsheet saves it: GBK, Chinese column names, a blank row.
const std::string kGbkList =
    "\xD0\xCE\xCC\xE5,R,r,h,\xB1\xB8\xD7\xA2\r\n"  // 形体,R,r,h,备注
    "\xC7\xF2,,2,,\xB6\xAB\xB2\xE0\r\n"            // 球,,2,,东侧
    ",,,,\r\n";

// Auto has to reach the same result as the named encoding. The first bytes, D0 CE, cannot be
// UTF-8, because D0 needs a following byte in 80 to BF; as the list is valid GB18030, Auto settles
// on that.
TEST(CsvListEncodingTest, GbkListIsReadAndWrittenAsUtf8) {
  for (const cli::TEncoding encoding : {cli::TEncoding::Auto, cli::TEncoding::Gb18030}) {
    cli::TStringSource in(kGbkList);
    cli::TStringSink out, err;
    EXPECT_EQ(cli::RunCsv({.Encoding = encoding}, in, out, err, "list.csv"), 0);
    // The sphere's radius comes from the caption column r, with R and h left empty. The last line
    // of the input has only empty cells and gives no row.
    EXPECT_EQ(out.Text(),
              kBom + Row({"形体,R,r,h,备注", kAdded}) + Row({"球,,2,,东侧", SphereOf2()}));
    EXPECT_EQ(err.Text(), "");
  }
}

// A named encoding is not second-guessed: the bytes go on unchanged, and the CSV reader stops at
// the header with status 2. The message points to the option that would read the list.
TEST(CsvListEncodingTest, GbkListReadAsUtf8NamesTheLine) {
  cli::TStringSource in(kGbkList);
  cli::TStringSink out, err;
  EXPECT_EQ(cli::RunCsv({.Encoding = cli::TEncoding::Utf8}, in, out, err, "list.csv"), 2);
  EXPECT_EQ(err.Text(),
            "qelvaro-calc: list.csv: 第1行：不是有效的UTF-8编码（GBK或GB18030编码的清单请加 "
            "--encoding gbk）\n");
}

TEST(CsvListEncodingTest, BytesThatAreNotGbkNameTheirLine) {
  // 0xFF leads no GB18030 character; 0x81 at the very end is a character cut short.
  for (const std::string& bad : {std::string("\xFF"), std::string("\x81")}) {
    cli::TStringSource in("solid,s1\n\xC7\xF2,2\n\xC7\xF2,3\n" + bad);
    cli::TStringSink out, err;
    EXPECT_EQ(cli::RunCsv({.Encoding = cli::TEncoding::Gb18030}, in, out, err, "list.csv"), 2);
    // Both good rows must be written although the fault ends the input: the decoder hands out the
    // lines before the bad bytes first and only then throws.
    EXPECT_EQ(out.Text(), kBom + Row({"solid,s1", kAdded}) + Row({"球,2", SphereOf2()}) +
                              Row({"球,3", SphereOf3()}));
    // Unlike the UTF-8 message, this one does not suggest --encoding gbk, which is already in use.
    EXPECT_EQ(err.Text(), "qelvaro-calc: list.csv: 第4行：不是有效的GBK或GB18030编码\n");
  }
}

TEST(CsvListLimitTest, OverlongFieldStopsTheList) {
  // (1 << 20) + 1 = 1048577 digits, one byte more than the 1048576 named in the message.
  cli::TStringSource in("solid,s1\n球," + std::string((1 << 20) + 1, '1') + "\n");
  cli::TStringSink out, err;
  // Status 2, not 1: an overlong field ends the whole list, where a text that is no number would
  // fail its own row and let the next be read.
  EXPECT_EQ(cli::RunCsv({}, in, out, err, "list.csv"), 2);
  EXPECT_EQ(err.Text(), "qelvaro-calc: list.csv: 第2行：字段超过1 MiB（1048576字节）\n");
}

}  // namespace
