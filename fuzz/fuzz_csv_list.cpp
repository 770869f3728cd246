// qelvaro-calc's list reading and writing with arbitrary bytes. Properties checked:
// - the reader gives the same records, or the same fault at the same line, however the input is
//   split into reads, and a fault names a line that exists;
// - records written back with the program's own CSV writer read back unchanged;
// - a list that reads gives a well-formed output: a byte-order mark, the header and one row per
//   record, each with the input's columns plus line0..line6 and error, and exit status 1 exactly
//   when some row's error field is not empty.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cli/csv_reader.h"
#include "cli/text_output.h"
#include "fuzz_check.h"

namespace {

using TRecords = std::vector<std::vector<std::string>>;

struct TRead {
  TRecords Records;
  long FaultLine = 0;  // 0: no fault
};

TRead ReadAll(const std::string& input, std::size_t piece) {
  cli::TStringSource source(input, piece);
  cli::TCsvReader reader(source);
  TRead read;
  try {
    while (reader.Next()) {
      std::vector<std::string>& record = read.Records.emplace_back();
      for (std::size_t i = 0; i < reader.FieldCount(); ++i) record.push_back(reader.Field(i));
    }
  } catch (const cli::TCsvError& error) {
    read.FaultLine = error.Line();
  }
  return read;
}

std::string WriteAll(const TRecords& records) {
  cli::TStringSink sink;
  // As the program's output does: a byte-order mark first, so a first field that itself begins
  // with U+FEFF keeps it.
  sink.Write("\xEF\xBB\xBF");
  for (const std::vector<std::string>& record : records) {
    // A record of one empty field would be a blank line, which readers skip.
    if (record.size() == 1 && record[0].empty()) sink.Write("\"\"");
    for (std::size_t i = 0; i < record.size(); ++i) {
      if (i > 0) sink.Write(',');
      cli::WriteCsvField(sink, record[i]);
    }
    sink.Write("\r\n");
  }
  return sink.Text();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const TRead whole = ReadAll(input, 1 << 16);

  const std::size_t piece = size == 0 ? 1 : 1 + data[0] % 7;
  const TRead split = ReadAll(input, piece);
  if (split.Records != whole.Records || split.FaultLine != whole.FaultLine)
    fuzz::Fail("the records do not depend on how the input is split",
               fuzz::Quoted(input) + " in pieces of " + std::to_string(piece));

  long lines = 1;
  for (const char c : input) lines += c == '\n' || c == '\r';
  if (whole.FaultLine < 0 || whole.FaultLine > lines)
    fuzz::Fail("a fault names a line of the input",
               fuzz::Quoted(input) + " line " + std::to_string(whole.FaultLine));

  if (whole.FaultLine == 0) {
    const TRead again = ReadAll(WriteAll(whole.Records), 1 << 16);
    if (again.FaultLine != 0 || again.Records != whole.Records)
      fuzz::Fail("written records read back unchanged", fuzz::Quoted(input));
  }

  cli::TStringSource source(input);
  cli::TStringSink out, err;
  const int status = cli::RunCsv(false, source, out, err, "fuzz");
  if (status == cli::kUsageOrInputError) {
    if (err.Text().rfind("qelvaro-calc: fuzz: line ", 0) != 0)
      fuzz::Fail("a list that cannot be read is reported with its line",
                 fuzz::Quoted(input) + " -> " + fuzz::Quoted(err.Text()));
    return 0;
  }
  const std::string& written = out.Text();
  if (written.rfind("\xEF\xBB\xBF", 0) != 0)
    fuzz::Fail("the output begins with a byte-order mark", fuzz::Quoted(input));
  const TRead output = ReadAll(written, 1 << 16);
  if (output.FaultLine != 0 || output.Records.size() != whole.Records.size())
    fuzz::Fail("one output row per record", fuzz::Quoted(input) + " -> " + fuzz::Quoted(written));
  const std::size_t columns = whole.Records.front().size() + 8;
  bool anyError = false;
  for (std::size_t i = 0; i < output.Records.size(); ++i) {
    const std::vector<std::string>& row = output.Records[i];
    if (row.size() != columns)
      fuzz::Fail("every row has the input's columns, line0..line6 and error",
                 fuzz::Quoted(input) + " -> " + fuzz::Quoted(written));
    anyError = anyError || (i > 0 && !row.back().empty());  // the header's last field is "error"
  }
  if ((status == cli::kCalculationFailed) != anyError)
    fuzz::Fail("exit status 1 exactly when a row has an error",
               fuzz::Quoted(input) + " status " + std::to_string(status));
  return 0;
}
