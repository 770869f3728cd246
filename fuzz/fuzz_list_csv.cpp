// The quantity list's CSV import, and the CSV export of what it took, with arbitrary bytes.
// Properties checked:
// - a refused file names a line that exists; reported rows name lines that exist, in order;
// - reading from a stream in small pieces gives the same outcome as reading the whole text;
// - every row taken is a valid row input;
// - the export of the rows taken reads back with the importer's own record reader as one title
//   line and one 23-field line per row (the list's 15 columns, then the take-off's 8), and no text cell of it starts a formula.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_check.h"
#include "piece_buffer.h"
#include "takeoff/csv_records.h"
#include "takeoff/list_columns.h"
#include "takeoff/list_csv.h"

namespace {

// After the table's columns the export names each row's volume and area lines.
constexpr std::size_t kLineColumnCount = 2;

bool SameOutcome(const takeoff::TCsvImport& a, const takeoff::TCsvImport& b) {
  if (a.Error != b.Error || a.ErrorLine != b.ErrorLine || a.Rows != b.Rows ||
      a.ProblemCount != b.ProblemCount || a.Problems.size() != b.Problems.size())
    return false;
  for (std::size_t i = 0; i < a.Problems.size(); ++i)
    if (a.Problems[i].Line != b.Problems[i].Line || a.Problems[i].Message != b.Problems[i].Message)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::istringstream whole(input);
  const takeoff::TCsvImport read = takeoff::ReadListCsv(whole);

  const std::size_t lines =
      1 + static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n'));
  if (!read.Error.empty() && read.ErrorLine > lines)
    fuzz::Fail("a refused file names one of its lines", fuzz::Quoted(input) + " -> " + read.Error);
  std::size_t previous = 0;
  for (const takeoff::TCsvImportProblem& problem : read.Problems) {
    if (problem.Line < 1 || problem.Line > lines || problem.Line < previous ||
        problem.Message.rfind("第 " + std::to_string(problem.Line) + " 行：", 0) != 0)
      fuzz::Fail("reported rows name their lines, in order",
                 fuzz::Quoted(input) + " -> " + fuzz::Quoted(problem.Message));
    previous = problem.Line;
  }

  fuzz::TPieceBuffer buffer(input, size == 0 ? 1 : 1 + data[0] % 13);
  std::istream pieces(&buffer);
  if (!SameOutcome(takeoff::ReadListCsv(pieces), read))
    fuzz::Fail("reading does not depend on how the bytes arrive", fuzz::Quoted(input));

  takeoff::TQuantityList list;
  for (const takeoff::TRowInput& row : read.Rows) {
    if (const auto problem = takeoff::RowInputProblem(row))
      fuzz::Fail("every row taken is valid", fuzz::Quoted(input) + " -> " + *problem);
    list.Append(row);
  }

  std::ostringstream out;
  if (!takeoff::WriteListCsv(list, out)) fuzz::Fail("the export writes", fuzz::Quoted(input));
  std::istringstream exported(out.str());
  takeoff::TCsvRecords records(exported, 1u << 30);
  std::size_t count = 0;
  while (records.Next()) {
    if (!records.Problem().empty() ||
        records.Fields().size() !=
            takeoff::kListColumnCount + takeoff::kTakeOffColumnCount + kLineColumnCount)
      fuzz::Fail("the export is well-formed CSV of 25 columns", fuzz::Quoted(out.str()) + " line " +
                                                                    std::to_string(records.Line()) +
                                                                    ": " + records.Problem());
    if (count > 0) {
      for (const std::string& field : records.Fields()) {
        const bool number =
            !field.empty() && field.find_first_not_of("-0123456789.e+") == std::string::npos;
        if (!number && !field.empty() &&
            std::string_view("=+-@\t\r").find(field[0]) != std::string_view::npos)
          fuzz::Fail("no text cell of the export starts a formula", fuzz::Quoted(field));
      }
    }
    ++count;
  }
  if (count != list.size() + 1)
    fuzz::Fail("the export has a title line and a line per row", fuzz::Quoted(out.str()));
  return 0;
}
