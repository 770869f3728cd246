// qelvaro-calc: the seventeen calculators of the window from the command line and over whole
// CSV lists, with the window's numbers and texts.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cli/byte_stream.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/platform.h"
#include "geometry/calc_frame.h"

namespace {

struct TFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFileHandle = std::unique_ptr<std::FILE, TFileCloser>;

int Fail(cli::TByteSink& err, const std::string& message, bool withUsage) {
  err.Write("qelvaro-calc: " + message + "\n");
  if (withUsage) err.Write(cli::UsageLine());
  return cli::kUsageOrInputError;
}

// Writing the list over its own input would destroy the input before it is read.
bool SameFile(const std::string& input, const std::string& output) {
  std::error_code error;
  return input != "-" &&
         std::filesystem::equivalent(cli::PathOf(input), cli::PathOf(output), error);
}

int Run(const std::vector<std::string>& arguments, cli::TByteSink& err) {
  cli::TCommand command;
  try {
    command = cli::ParseCommandLine(arguments);
  } catch (const cli::TUsageError& error) {
    return Fail(err, error.what(), true);
  }

  TFileHandle outputFile;
  if (!command.OutputPath.empty()) {
    if (command.Mode == cli::TMode::Csv && SameFile(command.InputPath, command.OutputPath))
      return Fail(err, "the output " + command.OutputPath + " is the input", false);
    outputFile.reset(cli::OpenFile(command.OutputPath, "wb"));
    if (!outputFile) return Fail(err, "cannot write " + command.OutputPath, false);
  }
  cli::TFileSink out(outputFile ? outputFile.get() : stdout);
  geometry::SetDecimalSeparator(command.DecimalSeparator);

  try {
    int status = cli::kSucceeded;
    switch (command.Mode) {
      case cli::TMode::Help:
        out.Write(cli::HelpText());
        break;
      case cli::TMode::Version:
        out.Write("qelvaro-calc " QELVARO_VERSION "\n");
        break;
      case cli::TMode::List:
        status = cli::RunList(command.Json, out);
        break;
      case cli::TMode::Single:
        try {
          status = cli::RunSingle(command, out, err);
        } catch (const cli::TUsageError& error) {
          return Fail(err, error.what(), true);
        }
        break;
      case cli::TMode::Csv: {
        TFileHandle inputFile;
        if (command.InputPath != "-") {
          inputFile.reset(cli::OpenFile(command.InputPath, "rb"));
          if (!inputFile) return Fail(err, "cannot read " + command.InputPath, false);
        }
        cli::TFileSource in(inputFile ? inputFile.get() : stdin);
        status = cli::RunCsv(command.Json, in, out, err,
                             command.InputPath == "-" ? "standard input" : command.InputPath);
        break;
      }
    }
    out.Flush();
    if (outputFile && std::fclose(outputFile.release()) != 0)
      return Fail(err, "cannot write " + command.OutputPath, false);
    return status;
  } catch (const std::exception& error) {
    return Fail(err, error.what(), false);
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  cli::PrepareStandardStreams();
  const std::vector<std::string> arguments = cli::Utf8Arguments(argc, argv);
  cli::TFileSink err(stderr);
  const int status = Run(arguments, err);
  try {
    err.Flush();
  } catch (const std::exception&) {
  }
  return status;
}
