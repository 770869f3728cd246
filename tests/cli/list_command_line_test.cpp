// Reading the command line's list options: --list-file with its output forms, --totals and
// --totals-file, and the combinations that make no sense, each with its message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_line.h"

namespace {

using cli::TMode;
using cli::TTotalsTarget;

// Feeds argument lists to the command-line parser and checks either the command it returns or the
// message of the usage error it throws. One table holds accepted forms with the fields they must
// set, the other refused ones with their messages word for word. The option --csv plays two parts:
// alone it is a mode with an optional input file, and beside --list-file it only chooses the
// output format, whichever of the two comes first.
struct TListFormCase {
  const char* Name;
  std::vector<std::string> Arguments;
  TMode Mode;
  // The value - stands here both when the arguments give it, as in --list-file -, and when --csv
  // comes without a file name.
  std::string Input;
  // True only for --csv beside --list-file; where --csv is the mode itself, Mode says so and this
  // stays false.
  bool Csv;
  bool Json;
  // StandardError for --totals, File for --totals-file, None when neither is given.
  TTotalsTarget Totals;
  // Empty unless Totals is File.
  std::string TotalsPath;
  // The name after -o, empty without that option.
  std::string Output;
};

class ListCommandLineTest : public testing::TestWithParam<TListFormCase> {};

// The arguments --csv --totals-file=t.txt, for example, must give mode Csv, input -, Csv false,
// Totals File and the path t.txt. Fields that no option touched are compared too, so an option
// that sets a neighbour's field shows up.
TEST_P(ListCommandLineTest, ReadsTheForm) {
  const TListFormCase& c = GetParam();
  // A usage error is not caught here, so googletest reports a refused form as a failure.
  const cli::TCommand command = cli::ParseCommandLine(c.Arguments);
  EXPECT_EQ(command.Mode, c.Mode);
  EXPECT_EQ(command.InputPath, c.Input);
  EXPECT_EQ(command.Csv, c.Csv);
  EXPECT_EQ(command.Json, c.Json);
  EXPECT_EQ(command.Totals, c.Totals);
  EXPECT_EQ(command.TotalsPath, c.TotalsPath);
  EXPECT_EQ(command.OutputPath, c.Output);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Forms, ListCommandLineTest,
    testing::Values(
        TListFormCase{"list_file_text", {"--list-file", "a.qlist"}, TMode::ListFile, "a.qlist", false, false, TTotalsTarget::None, "", ""},
        TListFormCase{"list_file_inline", {"--list-file=a.qlist", "-o", "t.txt"}, TMode::ListFile, "a.qlist", false, false, TTotalsTarget::None, "", "t.txt"},
        TListFormCase{"list_file_csv_after", {"--list-file", "a.qlist", "--csv", "-o", "x.csv"}, TMode::ListFile, "a.qlist", true, false, TTotalsTarget::None, "", "x.csv"},
        TListFormCase{"list_file_csv_before", {"--csv", "--list-file", "a.qlist"}, TMode::ListFile, "a.qlist", true, false, TTotalsTarget::None, "", ""},
        TListFormCase{"list_file_json", {"--json", "--list-file", "-"}, TMode::ListFile, "-", false, true, TTotalsTarget::None, "", ""},
        TListFormCase{"list_file_totals", {"--list-file", "a.qlist", "--csv", "--totals"}, TMode::ListFile, "a.qlist", true, false, TTotalsTarget::StandardError, "", ""},
        TListFormCase{"csv_totals_to_standard_error", {"--csv", "l.csv", "--totals"}, TMode::Csv, "l.csv", false, false, TTotalsTarget::StandardError, "", ""},
        TListFormCase{"csv_totals_file", {"--totals-file", "t.txt", "--csv", "l.csv", "-o", "r.csv"}, TMode::Csv, "l.csv", false, false, TTotalsTarget::File, "t.txt", "r.csv"},
        TListFormCase{"csv_totals_file_inline", {"--csv", "--totals-file=t.txt"}, TMode::Csv, "-", false, false, TTotalsTarget::File, "t.txt", ""},
        TListFormCase{"totals_before_csv", {"--totals", "--csv", "l.csv"}, TMode::Csv, "l.csv", false, false, TTotalsTarget::StandardError, "", ""}));
// clang-format on

struct TListUsageCase {
  // Becomes the end of the test's name, so it must be unique in the table and made of letters,
  // digits and underscores.
  const char* Name;
  std::vector<std::string> Arguments;
  std::string Message;
};

class ListCommandLineUsageTest : public testing::TestWithParam<TListUsageCase> {};

TEST_P(ListCommandLineUsageTest, IsAUsageErrorThatSaysWhy) {
  try {
    cli::ParseCommandLine(GetParam().Arguments);
    // Reached only when the parser accepts the arguments; without it such a case would pass with
    // nothing compared.
    ADD_FAILURE() << "no usage error";
  } catch (const cli::TUsageError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().Message);
  }
}

// The place of a word decides its meaning: in --csv --totals t.txt the name does not follow --csv
// directly, so it is refused as a solid, while in --csv b.csv it is an input file and clashes with
// --list-file. A lone - is refused for --totals-file although --list-file accepts it. Long
// messages are split into adjacent literals that the compiler joins, so a space at the end of a
// piece is part of the message.
INSTANTIATE_TEST_SUITE_P(
    Errors, ListCommandLineUsageTest,
    testing::Values(
        TListUsageCase{
            "list_file_without_name", {"--list-file"}, "--list-file 后面要跟工程量清单文件名"},
        TListUsageCase{"list_file_and_csv_file",
                       {"--list-file", "a.qlist", "--csv", "b.csv"},
                       "--list-file 和 --csv 文件 不能同时使用（同 --list-file 一起用的 --csv "
                       "只选择输出格式，不带文件）"},
        TListUsageCase{"list_file_csv_and_json",
                       {"--list-file", "a.qlist", "--csv", "--json"},
                       "--csv 和 --json 只能选一种输出格式"},
        TListUsageCase{"list_file_and_list",
                       {"--list", "--list-file", "a.qlist"},
                       "--list 和 --list-file 不能同时使用"},
        TListUsageCase{
            "list_file_with_solid", {"--list-file", "a.qlist", "球"}, "--list-file 后面不能跟形体"},
        TListUsageCase{"totals_twice_over",
                       {"--csv", "--totals", "--totals-file", "t"},
                       "--totals 和 --totals-file 只能用一个"},
        TListUsageCase{"totals_for_one_calculation",
                       {"--totals", "球", "2"},
                       "--totals 和 --totals-file 只用于 --csv 或 --list-file 的清单"},
        TListUsageCase{"totals_with_a_value", {"--csv", "--totals=t.txt"}, "--totals 不带值"},
        // --totals takes no file: a name after it is no option's.
        TListUsageCase{
            "totals_then_a_name", {"--csv", "--totals", "t.txt"}, "--csv 后面不能跟形体"},
        TListUsageCase{"totals_file_dash",
                       {"--csv", "--totals-file", "-"},
                       "--totals-file 要给一个文件名（合计写到标准错误输出请用 --totals）"},
        TListUsageCase{
            "totals_file_without_name", {"--csv", "--totals-file"}, "--totals-file 后面要跟文件名"},
        // The messages of the older options stay as they were.
        TListUsageCase{"unknown_option", {"--frobnicate"}, "不认识的选项 --frobnicate"},
        TListUsageCase{"value_for_a_flag", {"--json=yes", "球"}, "--json 不带值"},
        TListUsageCase{"output_without_name", {"--csv", "-o"}, "-o 后面要跟文件名"},
        TListUsageCase{"encoding_unknown",
                       {"--encoding", "latin1", "--csv"},
                       "不认识的编码 latin1（可用 auto、utf-8、gbk）"}),
    [](const testing::TestParamInfo<TListUsageCase>& info) {
      return std::string(info.param.Name);
    });

}  // namespace
