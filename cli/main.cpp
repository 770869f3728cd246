// qelvaro-calc: the seventeen calculators of the window from the command line and over whole
// CSV lists, with the window's numbers and texts.
#include <cerrno>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/byte_stream.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/list_commands.h"
#include "cli/output_file.h"
#include "cli/platform.h"
#include "geometry/calc_frame.h"

namespace {

// Used for the opened list only. Standard input is never put in a TFileHandle, so it is not closed
// here.
struct TFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFileHandle = std::unique_ptr<std::FILE, TFileCloser>;

// Returns the exit status so that a caller can report and leave in one statement. The usage line
// is for a wrong command line; a file that cannot be read or written does not need it.
int Fail(cli::TByteSink& err, const std::string& message, bool withUsage) {
  err.Write("qelvaro-calc: " + message + "\n");
  if (withUsage) err.Write(cli::UsageLine());
  return cli::kUsageOrInputError;
}

// Whether the command reads a list from a file or standard input.
bool ReadsList(const cli::TCommand& command) {
  return command.Mode == cli::TMode::Csv || command.Mode == cli::TMode::ListFile;
}

// `input` is read by the two list modes alone. Single turns its own usage errors into messages
// here, while exceptions from the other modes pass on to the handler in Run.
int RunCommand(const cli::TCommand& command, std::FILE* input, cli::TByteSink& out,
               cli::TByteSink& err, cli::TTotalsOutput totals) {
  switch (command.Mode) {
    case cli::TMode::Help:
      out.Write(cli::HelpText());
      return cli::kSucceeded;
    case cli::TMode::Version:
      out.Write("qelvaro-calc " QELVARO_VERSION "\n");
      return cli::kSucceeded;
    case cli::TMode::List:
      return cli::RunList(command.Json, out);
    case cli::TMode::Single:
      // An unknown solid is reported without the usage line, other usage errors with it.
      try {
        return cli::RunSingle(command, out, err);
      } catch (const cli::TUnknownSolidError& error) {
        return Fail(err, error.what(), false);
      } catch (const cli::TUsageError& error) {
        return Fail(err, error.what(), true);
      }
    case cli::TMode::Csv: {
      const bool standardInput = command.InputPath == "-";
      cli::TFileSource in(input, standardInput ? "标准输入" : "文件 " + command.InputPath);
      return cli::RunCsv({command.Json, command.Encoding, command.Separator}, in, out, err,
                         standardInput ? "标准输入" : command.InputPath, totals);
    }
    case cli::TMode::ListFile: {
      const bool standardInput = command.InputPath == "-";
      cli::TFileSource in(input, standardInput ? "标准输入" : "文件 " + command.InputPath);
      // CSV takes precedence if both flags are set; text is what remains when neither is.
      const cli::TListFileFormat format = command.Csv    ? cli::TListFileFormat::Csv
                                          : command.Json ? cli::TListFileFormat::Json
                                                         : cli::TListFileFormat::Text;
      return cli::RunListFile({format, totals}, in, out, err,
                              standardInput ? "标准输入" : command.InputPath);
    }
  }
  return cli::kSucceeded;
}

// The order protects the user's files: parse, open the list, refuse outputs that are the list or
// each other, create the temporary files, compute, flush, and only then commit. A return before
// the commit destroys the TOutputFile objects, which removes their temporary files.
int Run(const std::vector<std::string>& arguments, cli::TByteSink& err) {
  cli::TCommand command;
  try {
    command = cli::ParseCommandLine(arguments);
  } catch (const cli::TUsageError& error) {
    return Fail(err, error.what(), true);
  }

  // The list is opened first: a list that cannot be read leaves every file as it was.
  TFileHandle inputFile;
  if (ReadsList(command) && command.InputPath != "-") {
    // Cleared so that a failure which sets no errno is not explained by an older one.
    errno = 0;
    inputFile.reset(cli::OpenFile(command.InputPath, "rb"));
    if (!inputFile)
      return Fail(err, "无法读取文件 " + command.InputPath + "：" + cli::SystemReason(errno),
                  false);
  }

  // Writing the list's results over the list would replace it before it is read whole.
  const auto isTheList = [&](const std::string& path) {
    // With "-" there is no path to compare, so the test asks whether standard input is redirected
    // from that very file.
    return ReadsList(command) &&
           (command.InputPath == "-" ? cli::StandardInputIs(path)
                                     : cli::SameFile(command.InputPath, path));
  };
  // Empty means standard output.
  std::optional<cli::TOutputFile> outputFile;
  if (!command.OutputPath.empty()) {
    if (isTheList(command.OutputPath))
      return Fail(err, "输出文件 " + command.OutputPath + " 就是要读的清单", false);
    try {
      outputFile.emplace(command.OutputPath);
    } catch (const cli::TFileError& error) {
      return Fail(err, error.what(), false);
    }
  }
  // The totals file, likewise written beside its target and put in place with the output.
  std::optional<cli::TOutputFile> totalsFile;
  if (command.Totals == cli::TTotalsTarget::File) {
    if (isTheList(command.TotalsPath))
      return Fail(err, "合计文件 " + command.TotalsPath + " 就是要读的清单", false);
    // The strings are compared first because SameFile is false while neither file exists, and at
    // this point the output exists only under its temporary name.
    if (command.TotalsPath == command.OutputPath ||
        (!command.OutputPath.empty() && cli::SameFile(command.OutputPath, command.TotalsPath)))
      return Fail(err, "合计文件 " + command.TotalsPath + " 就是输出文件", false);
    try {
      totalsFile.emplace(command.TotalsPath);
    } catch (const cli::TFileError& error) {
      return Fail(err, error.what(), false);
    }
  }
  // Set before the run because the totals' text reads the separator as it is written.
  geometry::SetDecimalSeparator(command.DecimalSeparator);

  int status = cli::kSucceeded;
  try {
    // The sinks live only inside this block, so they are gone before Commit closes the streams
    // under them.
    cli::TFileSink out(outputFile ? outputFile->Stream() : stdout,
                       outputFile ? "文件 " + command.OutputPath : "标准输出");
    std::optional<cli::TFileSink> totalsSink;
    if (totalsFile) totalsSink.emplace(totalsFile->Stream(), "文件 " + command.TotalsPath);
    // The sink stays null unless totals were asked for, and WriteTotals then writes nothing. Their
    // form follows the command's JSON flag.
    cli::TTotalsOutput totals{nullptr, command.Json};
    if (command.Totals == cli::TTotalsTarget::StandardError) totals.Sink = &err;
    if (totalsSink) totals.Sink = &*totalsSink;
    status = RunCommand(command, inputFile ? inputFile.get() : stdin, out, err, totals);
    // Flushed here, so that an exception from the last write reaches the handler below before a
    // target is replaced.
    out.Flush();
    if (totalsSink) totalsSink->Flush();
  } catch (const std::exception& error) {
    return Fail(err, error.what(), false);  // the temporary file goes with outputFile
  }
  // Only a run that ended as it should replaces the previous output.
  if (status != cli::kUsageOrInputError) {
    try {
      if (outputFile) outputFile->Commit();
      if (totalsFile) totalsFile->Commit();
    } catch (const cli::TFileError& error) {
      return Fail(err, error.what(), false);
    }
  }
  return status;
}

}  // namespace

// The streams are prepared before anything is written. Run gets `err` from here so that the sink
// outlives it and can be flushed last.
int main(int argc, char* argv[]) {
  cli::PrepareStandardStreams();
  const std::vector<std::string> arguments = cli::Utf8Arguments(argc, argv);
  cli::TFileSink err(stderr, "标准错误输出");
  const int status = Run(arguments, err);
  // With standard error itself failing there is nowhere left to report it, so the status of the
  // run stands.
  try {
    err.Flush();
  } catch (const std::exception&) {
  }
  return status;
}
