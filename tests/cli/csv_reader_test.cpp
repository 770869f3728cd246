// The CSV reader on its own: fields and line numbers for well-formed input, the line named for
// input that is not CSV or not UTF-8. Every case is read whole and again one byte per read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/csv_reader.h"

namespace {

struct TReadOutcome {
  std::vector<std::vector<std::string>> Records;
  std::vector<long> Lines;
  std::string Error;  // empty when the whole input was read
};

TReadOutcome ReadAll(const std::string& input, std::size_t piece) {
  cli::TStringSource source(input, piece);
  cli::TCsvReader reader(source);
  TReadOutcome outcome;
  try {
    while (reader.Next()) {
      std::vector<std::string> fields;
      for (std::size_t i = 0; i < reader.FieldCount(); ++i) fields.push_back(reader.Field(i));
      outcome.Records.push_back(fields);
      outcome.Lines.push_back(reader.Line());
    }
  } catch (const cli::TCsvError& error) {
    outcome.Error = error.what();
  }
  return outcome;
}

using TRecords = std::vector<std::vector<std::string>>;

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
                    "line 2: a quote inside a field that does not begin with one"},
        TReaderCase{"text_after_closing_quote",
                    "a\n\"b\"c\n",
                    {{"a"}},
                    {1},
                    "line 2: text after the closing quote of a field"},
        TReaderCase{"quote_never_closed_names_its_line",
                    "a\n\"b\nc\nd\n",
                    {{"a"}},
                    {1},
                    "line 2: a quoted field is never closed"},
        TReaderCase{
            "invalid_byte", "a\nb\n\xFF\n", {{"a"}, {"b"}}, {1, 2}, "line 3: not valid UTF-8"},
        TReaderCase{
            "latin1_text", "solid\nm\xE9tre\n", {{"solid"}}, {1}, "line 2: not valid UTF-8"},
        TReaderCase{"overlong_slash", "\xC0\xAF\n", {}, {}, "line 1: not valid UTF-8"},
        TReaderCase{"surrogate", "a\n\xED\xA0\x80\n", {{"a"}}, {1}, "line 2: not valid UTF-8"},
        TReaderCase{"beyond_u10ffff", "\xF4\x90\x80\x80", {}, {}, "line 1: not valid UTF-8"},
        TReaderCase{"cut_at_the_end",
                    "a\n\xE7\x90",
                    {{"a"}},
                    {1},
                    "line 2: not valid UTF-8 (the input ends inside a character)"},
        TReaderCase{"line_counted_inside_quotes",
                    "\"a\nb\",c\nd,\xE7\x90x\n",
                    {{"a\nb", "c"}},
                    {1},
                    "line 3: not valid UTF-8"},
        TReaderCase{"four_byte_character", "\xF0\x9F\x98\x80\n", {{"\xF0\x9F\x98\x80"}}, {1}, ""},
        TReaderCase{"empty_input", "", {}, {}, ""}),
    [](const testing::TestParamInfo<TReaderCase>& info) { return std::string(info.param.Name); });

}  // namespace
