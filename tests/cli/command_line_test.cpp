// Reading the command line: the forms, options anywhere before "--", negative slot texts taken
// as texts, and the usage errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_line.h"

namespace {

// One accepted command line and the command expected from it. The rows of the table fill the
// members by position, so a new member belongs at the end with a default value; anywhere else it
// would shift the values of the existing rows.
struct TCommandCase {
  // Becomes part of the gtest test name, so it must be unique and hold ASCII letters, digits and
  // underscores only.
  const char* Name;
  // The arguments without the program's own name: the first element is already a solid or an
  // option.
  std::vector<std::string> Arguments;
  cli::TMode Mode;
  std::string Solid;
  // The texts as typed, in order and not yet read as numbers: "-,5", a lone "-" and a text of
  // three blanks must all arrive unchanged.
  std::vector<std::string> SlotTexts;
  bool Json;
  // "-" is standard input. It is also what the rows without a --csv file expect, such as a single
  // solid or --help.
  std::string Input;
  // Empty is standard output; "-o -" is expected to come back as the empty path, not as a dash.
  std::string Output;
  // A string because one character may take several bytes: the Arabic separator U+066B is D9 AB in
  // UTF-8.
  std::string Separator;
  cli::TEncoding Encoding = cli::TEncoding::Auto;
  // The separator between CSV fields, not the decimal one above. 0 means that none was given;
  // "--separator=tab" gives '\t'.
  char FieldSeparator = 0;
};

// Ties TEST_P to the table below by its name; each row runs as a test of its own.
class CommandLineTest : public testing::TestWithParam<TCommandCase> {};

TEST_P(CommandLineTest, ReadsTheForm) {
  const TCommandCase& c = GetParam();
  const cli::TCommand command = cli::ParseCommandLine(c.Arguments);
  // Every member is compared for every row, so a row also checks that its options leave the other
  // members at their defaults. EXPECT_EQ goes on after a mismatch, and one run shows all the
  // members that differ.
  EXPECT_EQ(command.Mode, c.Mode);
  EXPECT_EQ(command.Solid, c.Solid);
  EXPECT_EQ(command.SlotTexts, c.SlotTexts);
  EXPECT_EQ(command.Json, c.Json);
  EXPECT_EQ(command.InputPath, c.Input);
  EXPECT_EQ(command.OutputPath, c.Output);
  EXPECT_EQ(command.DecimalSeparator, c.Separator);
  EXPECT_EQ(command.Encoding, c.Encoding);
  EXPECT_EQ(command.Separator, c.FieldSeparator);
}

using cli::TMode;
// One case per line reads better than one field per line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Forms, CommandLineTest,
    testing::Values(
        TCommandCase{"single", {"长方体", "2", "3", "4"}, TMode::Single, "长方体", {"2", "3", "4"}, false, "-", "", "."},
        TCommandCase{"empty_and_blank_slot_texts", {"cuboid", "", "   "}, TMode::Single, "cuboid", {"", "   "}, false, "-", "", "."},
        TCommandCase{"negative_texts_are_texts", {"球", "-2", "-.5", "-,5", "-"}, TMode::Single, "球", {"-2", "-.5", "-,5", "-"}, false, "-", "", "."},
        TCommandCase{"options_after_the_solid", {"球", "2", "--json", "--decimal-separator", ","}, TMode::Single, "球", {"2"}, true, "-", "", ","},
        TCommandCase{"double_dash_ends_options", {"--", "球", "--json", "-e"}, TMode::Single, "球", {"--json", "-e"}, false, "-", "", "."},
        TCommandCase{"csv_from_standard_input", {"--csv"}, TMode::Csv, "", {}, false, "-", "", "."},
        TCommandCase{"csv_dash_and_output", {"--csv", "-", "-o", "out.csv"}, TMode::Csv, "", {}, false, "-", "out.csv", "."},
        TCommandCase{"csv_file_json", {"--json", "--csv", "list.csv"}, TMode::Csv, "", {}, true, "list.csv", "", "."},
        TCommandCase{"csv_then_option", {"--csv", "--json"}, TMode::Csv, "", {}, true, "-", "", "."},
        TCommandCase{"equals_forms", {"--csv=in.csv", "--output=o.csv", "--decimal-separator=,"}, TMode::Csv, "", {}, false, "in.csv", "o.csv", ","},
        TCommandCase{"file_names_as_they_are", {"--csv", "m\xE9tre.csv", "-o", "\xFF"}, TMode::Csv, "", {}, false, "m\xE9tre.csv", "\xFF", "."},
        TCommandCase{"list", {"--list", "--json"}, TMode::List, "", {}, true, "-", "", "."},
        TCommandCase{"help_wins", {"球", "--help"}, TMode::Help, "", {}, false, "-", "", "."},
        TCommandCase{"version", {"--version"}, TMode::Version, "", {}, false, "-", "", "."},
        TCommandCase{"output_dash_is_standard_output", {"--csv", "a.csv", "-o", "-"}, TMode::Csv, "", {}, false, "a.csv", "", "."},
        TCommandCase{"encoding_gbk", {"--csv", "--encoding", "GBK"}, TMode::Csv, "", {}, false, "-", "", ".", cli::TEncoding::Gb18030},
        TCommandCase{"encoding_utf8_inline", {"--encoding=utf-8", "--csv"}, TMode::Csv, "", {}, false, "-", "", ".", cli::TEncoding::Utf8},
        TCommandCase{"semicolon_separator", {"--separator", ";", "--csv"}, TMode::Csv, "", {}, false, "-", "", ".", cli::TEncoding::Auto, ';'},
        TCommandCase{"tab_separator", {"--separator=tab", "--csv"}, TMode::Csv, "", {}, false, "-", "", ".", cli::TEncoding::Auto, '\t'},
        TCommandCase{"arabic_separator", {"--decimal-separator", "\xD9\xAB", "球", "2\xD9\xAB" "5"}, TMode::Single, "球", {"2\xD9\xAB" "5"}, false, "-", "", "\xD9\xAB"}),
    [](const testing::TestParamInfo<TCommandCase>& info) { return std::string(info.param.Name); });
// clang-format on

struct TUsageCase {
  // Like the names above, a gtest name: unique, with ASCII letters, digits and underscores only.
  const char* Name;
  std::vector<std::string> Arguments;
  const char* Message;  // what the program says before its usage lines
};

class CommandLineUsageTest : public testing::TestWithParam<TUsageCase> {};

// The wording is part of the contract here: a changed message in the parser needs the same change
// in this table.
TEST_P(CommandLineUsageTest, IsAUsageErrorThatSaysWhy) {
  try {
    cli::ParseCommandLine(GetParam().Arguments);
    // Reached only when the parser accepts the arguments; without this line such a case would pass
    // with nothing checked. An exception of another type is not caught below and fails the test as
    // well.
    ADD_FAILURE() << "no usage error";
  } catch (const cli::TUsageError& error) {
    // Compares the characters; EXPECT_EQ on two char pointers would compare their addresses.
    EXPECT_STREQ(error.what(), GetParam().Message);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Errors, CommandLineUsageTest,
    testing::Values(
        TUsageCase{"nothing", {}, "没有给出形体"},
        TUsageCase{"unknown_option", {"--frobnicate"}, "不认识的选项 --frobnicate"},
        TUsageCase{"unknown_short_option", {"-x", "球"}, "不认识的选项 -x"},
        TUsageCase{"letter_after_minus", {"球", "-e5"}, "不认识的选项 -e5"},
        TUsageCase{"list_and_csv", {"--list", "--csv"}, "--list 和 --csv 不能同时使用"},
        TUsageCase{"list_with_solid", {"--list", "球"}, "--list 后面不能跟形体"},
        TUsageCase{"csv_with_solid", {"--csv", "a.csv", "球"}, "--csv 后面不能跟形体"},
        TUsageCase{"output_without_name", {"--csv", "-o"}, "-o 后面要跟文件名"},
        TUsageCase{"separator_of_two_characters", {"--decimal-separator", ",,", "球"}, "小数点必须是一个字符"},
        TUsageCase{"empty_separator", {"--decimal-separator", "", "球"}, "小数点必须是一个字符"},
        TUsageCase{"digit_separator", {"--decimal-separator", "5", "球"}, "小数点不能是数字、正负号、e或空格"},
        TUsageCase{"slot_text_not_utf8", {"球", "2\xFF"}, "有一个参数不是有效的UTF-8编码"},
        TUsageCase{"solid_cut_inside_a_character", {"\xE7\x90"}, "有一个参数不是有效的UTF-8编码"},
        TUsageCase{"exponent_letter_separator", {"--decimal-separator", "e", "球"}, "小数点不能是数字、正负号、e或空格"},
        TUsageCase{"value_for_a_flag", {"--json=yes", "球"}, "--json 不带值"},
        TUsageCase{"unknown_encoding", {"--encoding", "latin1", "--csv"}, "不认识的编码 latin1（可用 auto、utf-8、gbk）"},
        TUsageCase{"encoding_without_name", {"--csv", "--encoding"}, "--encoding 后面要跟编码名"},
        TUsageCase{"pipe_separator", {"--separator", "|", "--csv"}, "字段分隔符只能是 , ; tab 或 auto"}),
    [](const testing::TestParamInfo<TUsageCase>& info) { return std::string(info.param.Name); });
// clang-format on

}  // namespace
