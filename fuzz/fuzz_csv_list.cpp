// qelvaro-calc's list reading and writing with arbitrary bytes. Properties checked:
// - the reader gives the same records and separator, or the same fault at the same line, however
//   the input is split into reads, and a fault names a line that exists;
// - records written back with the program's own CSV writer and the separator found read back
//   unchanged;
// - the GB18030 decoder hands on the same text, or fails the same way, however the input is
//   split into reads;
// - a UTF-8 list that reads gives a well-formed output: a byte-order mark, the header and one
//   row per record that is not all empty, each with the input's columns plus line0..line6,
//   error, value0..value6, volume and area (and, for a take-off header with unit, count and
//   material or density columns, the five quantity columns after them) and 尺寸校核, in the
//   input's separator, and exit status 1 exactly when some row's error field is not empty; a
//   list that does not read is reported with its line, whatever its encoding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cli/csv_reader.h"
#include "cli/encoding.h"
#include "cli/text_output.h"
#include "fuzz_check.h"
#include "tests/support/csv_read_all.h"

namespace {

using TRecords = std::vector<std::vector<std::string>>;

std::string WriteAll(const TRecords& records, char separator) {
  cli::TStringSink sink;
  // As the program's output does: a byte-order mark first, so a first field that itself begins
  // with U+FEFF keeps it.
  sink.Write("\xEF\xBB\xBF");
  for (const std::vector<std::string>& record : records) {
    // A record of one empty field would be a blank line, which readers skip.
    if (record.size() == 1 && record[0].empty()) sink.Write("\"\"");
    for (std::size_t i = 0; i < record.size(); ++i) {
      if (i > 0) sink.Write(separator);
      cli::WriteCsvField(sink, record[i], separator);
    }
    sink.Write("\r\n");
  }
  return sink.Text();
}

bool AllEmpty(const std::vector<std::string>& record) {
  for (const std::string& field : record)
    if (!field.empty()) return false;
  return true;
}

struct TDecoded {
  std::string Text;
  bool Failed = false;
};

TDecoded DecodeAll(const std::string& input, std::size_t piece) {
  cli::TStringSource raw(input, piece);
  cli::TDecodingSource source(raw, cli::TEncoding::Gb18030);
  TDecoded decoded;
  char buffer[4096];
  try {
    for (std::size_t count; (count = source.Read(buffer, sizeof buffer)) != 0;)
      decoded.Text.append(buffer, count);
  } catch (const cli::TDecodeError&) {
    decoded.Failed = true;
  }
  return decoded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const testsupport::TCsvReading whole = testsupport::ReadAllCsv(input, 1 << 16, 0);

  const std::size_t piece = size == 0 ? 1 : 1 + data[0] % 7;
  const testsupport::TCsvReading split = testsupport::ReadAllCsv(input, piece, 0);
  if (split.Records != whole.Records || split.FaultLine != whole.FaultLine ||
      split.Separator != whole.Separator)
    fuzz::Fail("the records do not depend on how the input is split",
               fuzz::Quoted(input) + " in pieces of " + std::to_string(piece));

  long lines = 1;
  for (const char c : input) lines += c == '\n' || c == '\r';
  if (whole.FaultLine < 0 || whole.FaultLine > lines)
    fuzz::Fail("a fault names a line of the input",
               fuzz::Quoted(input) + " line " + std::to_string(whole.FaultLine));

  if (whole.FaultLine == 0) {
    const testsupport::TCsvReading again =
        testsupport::ReadAllCsv(WriteAll(whole.Records, whole.Separator), 1 << 16, whole.Separator);
    if (again.FaultLine != 0 || again.Records != whole.Records)
      fuzz::Fail("written records read back unchanged", fuzz::Quoted(input));
  }

  const TDecoded decoded = DecodeAll(input, 1 << 16);
  const TDecoded decodedSplit = DecodeAll(input, piece);
  if (decoded.Text != decodedSplit.Text || decoded.Failed != decodedSplit.Failed)
    fuzz::Fail("GB18030 decodes the same however the input is split",
               fuzz::Quoted(input) + " in pieces of " + std::to_string(piece));

  // Whatever the encoding decided, a list that does not read names its line.
  {
    cli::TStringSource source(input);
    cli::TStringSink out, err;
    if (cli::RunCsv({}, source, out, err, "fuzz") == cli::kUsageOrInputError &&
        err.Text().find("qelvaro-calc: fuzz: 第") == std::string::npos)
      fuzz::Fail("a list that cannot be read is reported with its line",
                 fuzz::Quoted(input) + " -> " + fuzz::Quoted(err.Text()));
  }

  cli::TStringSource source(input);
  cli::TStringSink out, err;
  const int status = cli::RunCsv({.Encoding = cli::TEncoding::Utf8}, source, out, err, "fuzz");
  if (status == cli::kUsageOrInputError) return 0;
  const std::string& written = out.Text();
  if (written.rfind("\xEF\xBB\xBF", 0) != 0)
    fuzz::Fail("the output begins with a byte-order mark", fuzz::Quoted(input));
  const testsupport::TCsvReading output =
      testsupport::ReadAllCsv(written, 1 << 16, whole.Separator);
  std::vector<const std::vector<std::string>*> records;
  for (const std::vector<std::string>& record : whole.Records)
    if (!AllEmpty(record)) records.push_back(&record);
  if (output.FaultLine != 0 || output.Records.size() != records.size())
    fuzz::Fail("one output row per record that is not all empty",
               fuzz::Quoted(input) + " -> " + fuzz::Quoted(written));
  const std::size_t inputColumns = records.front()->size();
  const std::size_t errorColumn = inputColumns + 7;
  // The header ends with 尺寸校核, after "area" or, in a take-off, after the quantity columns.
  const std::vector<std::string>* header = output.Records.empty() ? nullptr : &output.Records[0];
  const bool takeoff = header != nullptr && header->size() >= 2 &&
                       (*header)[header->size() - 2] == "质量 (t)";
  const std::size_t added = takeoff ? 23 : 18;
  bool anyError = false;
  for (std::size_t i = 0; i < output.Records.size(); ++i) {
    const std::vector<std::string>& row = output.Records[i];
    if (row.size() != inputColumns + added)
      fuzz::Fail(
          "every row has the input's columns, line0..line6, error, value0..value6, "
          "volume and area, in a take-off the five quantity columns, and 尺寸校核",
          fuzz::Quoted(input) + " -> " + fuzz::Quoted(written));
    if (i == 0 && (row[errorColumn] != "error" || row[inputColumns + 16] != "area" ||
                   row.back() != "尺寸校核"))
      fuzz::Fail("the header names the added columns", fuzz::Quoted(written));
    anyError = anyError || (i > 0 && !row[errorColumn].empty());
  }
  if ((status == cli::kCalculationFailed) != anyError)
    fuzz::Fail("exit status 1 exactly when a row has an error",
               fuzz::Quoted(input) + " status " + std::to_string(status));
  return 0;
}
