// The CSV reader on its own: fields and line numbers for well-formed input, the line named for
// input that is not CSV or not UTF-8 or beyond the limits; the separator found from the first
// line. Every case is read whole and again one and two bytes per read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/csv_reader.h"
#include "tests/support/csv_read_all.h"

namespace {

// Read whole, keeping what the cases compare: records, their lines and the fault's message.
struct TReadOutcome {
  std::vector<std::vector<std::string>> Records;
  std::vector<long> Lines;
  std::string Error;  // empty when the whole input was read
};

TReadOutcome ReadAll(const std::string& input, std::size_t piece) {
  testsupport::TCsvReading reading = testsupport::ReadAllCsv(input, piece);
  return {std::move(reading.Records), std::move(reading.Lines), std::move(reading.Fault)};
}

using TRecords = std::vector<std::vector<std::string>>;

std::string NotUtf8(int line) {
  return "第" + std::to_string(line) +
         "行：不是有效的UTF-8编码（GBK或GB18030编码的清单请加 --encoding gbk）";
}

struct TReaderCase {
  const char* Name;
  std::string Input;
  TRecords Records;
  std::vector<long> Lines;
  std::string Error;
};

class CsvReaderTest : public testing::TestWithParam<TReaderCase> {};

TEST_P(CsvReaderTest, ReadsFieldsAndNamesTheLine) {
  const TReaderCase& c = GetParam();
  for (std::size_t piece : {std::size_t{1} << 16, std::size_t{1}, std::size_t{2}}) {
    SCOPED_TRACE("read in pieces of " + std::to_string(piece));
    const TReadOutcome outcome = ReadAll(c.Input, piece);
    EXPECT_EQ(outcome.Records, c.Records);
    EXPECT_EQ(outcome.Lines, c.Lines);
    EXPECT_EQ(outcome.Error, c.Error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvReaderTest,
    testing::Values(
        TReaderCase{"plain_lf", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, {1, 2}, ""},
        TReaderCase{
            "crlf_and_no_final_line_end", "a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}, {1, 2}, ""},
        TReaderCase{
            "byte_order_mark", "\xEF\xBB\xBFsolid\r\n球\r\n", {{"solid"}, {"球"}}, {1, 2}, ""},
        TReaderCase{"mark_only_at_the_start",
                    "a\n\xEF\xBB\xBF"
                    "b\n",
                    {{"a"},
                     {"\xEF\xBB\xBF"
                      "b"}},
                    {1, 2},
                    ""},
        TReaderCase{"quoted_comma_quote_and_line_breaks",
                    "x,\"a,b\",\"say \"\"hi\"\"\",\"one\r\ntwo\nthree\"\nnext\n",
                    {{"x", "a,b", "say \"hi\"", "one\r\ntwo\nthree"}, {"next"}},
                    {1, 4},
                    ""},
        TReaderCase{
            "empty_fields_and_empty_quoted", ",,\n\"\",x\n", {{"", "", ""}, {"", "x"}}, {1, 2}, ""},
        TReaderCase{"blank_lines_are_skipped", "a\n\n\r\nb\n\n", {{"a"}, {"b"}}, {1, 4}, ""},
        TReaderCase{"lone_cr_ends_a_line", "a\rb\r", {{"a"}, {"b"}}, {1, 2}, ""},
        TReaderCase{"quote_inside_unquoted_field",
                    "a\nb\"c\n",
                    {{"a"}},
                    {1},
                    "第2行：不以引号开头的字段中有引号"},
        TReaderCase{"text_after_closing_quote",
                    "a\n\"b\"c\n",
                    {{"a"}},
                    {1},
                    "第2行：字段的结束引号后还有文字"},
        TReaderCase{"quote_never_closed_names_its_line",
                    "a\n\"b\nc\nd\n",
                    {{"a"}},
                    {1},
                    "第2行：带引号的字段没有结束引号"},
        TReaderCase{"invalid_byte", "a\nb\n\xFF\n", {{"a"}, {"b"}}, {1, 2}, NotUtf8(3)},
        TReaderCase{"latin1_text", "solid\nm\xE9tre\n", {{"solid"}}, {1}, NotUtf8(2)},
        TReaderCase{"overlong_slash", "\xC0\xAF\n", {}, {}, NotUtf8(1)},
        TReaderCase{"surrogate", "a\n\xED\xA0\x80\n", {{"a"}}, {1}, NotUtf8(2)},
        TReaderCase{"beyond_u10ffff", "\xF4\x90\x80\x80", {}, {}, NotUtf8(1)},
        TReaderCase{"cut_at_the_end",
                    "a\n\xE7\x90",
                    {{"a"}},
                    {1},
                    "第2行：不是有效的UTF-8编码（输入在一个字符的中间结束）"},
        TReaderCase{"line_counted_inside_quotes",
                    "\"a\nb\",c\nd,\xE7\x90x\n",
                    {{"a\nb", "c"}},
                    {1},
                    NotUtf8(3)},
        TReaderCase{"four_byte_character", "\xF0\x9F\x98\x80\n", {{"\xF0\x9F\x98\x80"}}, {1}, ""},
        TReaderCase{"empty_input", "", {}, {}, ""},
        TReaderCase{"semicolons_found_from_the_first_line",
                    "a;b,c;d\n1,5;2\n",
                    {{"a", "b,c", "d"}, {"1,5", "2"}},
                    {1, 2},
                    ""},
        TReaderCase{"commas_win_a_tie", "a;b,c\n", {{"a;b", "c"}}, {1}, ""},
        TReaderCase{"separator_found_after_the_byte_order_mark",
                    "\xEF\xBB\xBF\"x,y\";b\r\n",
                    {{"x,y", "b"}},
                    {1},
                    ""}),
    [](const testing::TestParamInfo<TReaderCase>& info) { return std::string(info.param.Name); });

// The limits, with inputs read whole: a field of 1 MiB, a record of 16 384 fields and one of
// 16 MiB. A fault names the line where its record begins. Each input is made when its case runs:
// made as the cases are registered, the 70 MiB of them would be built by every test process.
struct TLimitCase {
  const char* Name;
  std::string (*Input)();
  std::size_t Fields;  // of the second record, when it is read
  std::string Error;
};

class CsvReaderLimitTest : public testing::TestWithParam<TLimitCase> {};

TEST_P(CsvReaderLimitTest, ReadsUpToTheLimitAndNoFurther) {
  const TLimitCase& c = GetParam();
  const TReadOutcome outcome = ReadAll(c.Input(), 1 << 16);
  EXPECT_EQ(outcome.Error, c.Error);
  if (c.Error.empty()) {
    ASSERT_EQ(outcome.Records.size(), 2u);
    EXPECT_EQ(outcome.Records[1].size(), c.Fields);
  } else {
    EXPECT_EQ(outcome.Records.size(), 1u);
  }
}

std::string RecordOfFields(std::size_t count, std::size_t fieldSize) {
  std::string record;
  for (std::size_t i = 0; i < count; ++i)
    record += (i > 0 ? "," : "") + std::string(fieldSize, 'x');
  return record + "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Limits, CsvReaderLimitTest,
    testing::Values(
        TLimitCase{"longest_field", [] { return "a\n" + std::string(1 << 20, 'x') + "\n"; }, 1, ""},
        TLimitCase{"field_too_long", [] { return "a\n" + std::string((1 << 20) + 1, 'x') + "\n"; },
                   0, "第2行：字段超过1 MiB（1048576字节）"},
        TLimitCase{"quoted_field_too_long_names_the_line_it_begins_on",
                   [] {
                     return "a\n\"" + std::string(1 << 19, '\n') +
                            std::string((1 << 19) + 1, 'x') + "\"\n";
                   },
                   0, "第2行：字段超过1 MiB（1048576字节）"},
        TLimitCase{"most_fields", [] { return "a\n" + std::string(16383, ',') + "\n"; }, 16384, ""},
        TLimitCase{"too_many_fields", [] { return "a\n" + std::string(16384, ',') + "\n"; }, 0,
                   "第2行：一行超过16384个字段"},
        TLimitCase{"largest_record", [] { return "a\n" + RecordOfFields(16, 1 << 20); }, 16, ""},
        TLimitCase{"record_too_large", [] { return "a\n" + RecordOfFields(17, 1 << 20); }, 0,
                   "第2行：一行超过16 MiB（16777216字节）"}),
    [](const testing::TestParamInfo<TLimitCase>& info) { return std::string(info.param.Name); });

}  // namespace
