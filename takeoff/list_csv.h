// The quantity list as CSV, for spreadsheets and scripts.
//
// Export: the list window's columns (list_columns.h), one header line of their titles and one
// line per row; UTF-8 with a byte-order mark and CR LF line ends, so that a spreadsheet opens it
// directly; fields quoted as RFC 4180 asks. Results carry three decimals; a failed row has its
// failure text in 单件体积 and no results. A text cell that begins with = + - @, a tab or a
// carriage return gets a leading ' so that no spreadsheet takes it for a formula; numbers are
// written as they are.
//
// Import: the lists qelvaro-calc --csv reads (a header naming the columns solid and s1..s8),
// with the list's own columns where the file has them. Pasted cells may give the dimensions
// as one 尺寸 column instead, as the list writes it ("R=400 r=350 t=50 h=4200"). doc/list-exports.md lists the columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "takeoff/list_file.h"
#include "takeoff/quantity_list.h"
#include "takeoff/replaced_file.h"

namespace takeoff {

// ---- Export ----

// The text cell as written to CSV: with a leading ' when it would start a formula.
std::string FormulaSafeText(std::string_view text);

// The row's 体积取值 (or 面积取值) cell as the export writes it and the import reads it back: the
// line as the result panel names it ("空心直圆柱的体积V"), "无" for a row without an area line,
// nothing for a 计算式 row.
std::string ChosenLineCell(const TRowInput& input, bool volume);

// Writes the list; progress counts rows. False when cancelled (the output is then incomplete)
// or when the stream fails.
bool WriteListCsv(const TQuantityList& list, std::ostream& out, const TProgress& progress = {});

// Writes the list to `target` through a temporary file beside it, which replaces the target
// only when complete; a failure or a cancel leaves an existing target as it was.
TExportOutcome ExportListCsv(const TQuantityList& list, const std::filesystem::path& target,
                             const TProgress& progress = {});

// ---- Import ----

struct TCsvImportProblem {
  std::size_t Line = 0;  // 1-based line where the record begins
  std::string Message;   // Chinese, beginning with "第 N 行："
};

inline constexpr std::size_t kMaxCsvRecordBytes = 64 * 1024;
inline constexpr std::size_t kMaxReportedProblems = 1000;

struct TCsvImport {
  std::vector<TRowInput> Rows;  // every row that could be taken, in file order
  // The rows that could not, in file order; at most kMaxReportedProblems of them are kept.
  std::vector<TCsvImportProblem> Problems;
  std::size_t ProblemCount = 0;  // all of them, also those not kept
  bool Cancelled = false;
  // Set when the file as a whole cannot be read as a list (no solid column, a column named
  // twice); nothing is taken then.
  std::string Error;
  std::size_t ErrorLine = 0;
  bool Succeeded() const { return !Cancelled && Error.empty(); }
};

struct TCsvImportOptions {
  // The decimal separator the file's slot texts are written with; qelvaro-calc's default.
  std::string DecimalSeparator = ".";
  // Where a row names a material but gives no density, the density comes from this table.
  std::vector<TMaterial> Materials = DefaultMaterials();
  // Rows the list holds already: the rows taken stop at kMaxRows in all.
  std::size_t RowsPresent = 0;
  // ',' for a CSV file; '\t' for the cells a spreadsheet copies to the clipboard.
  char Separator = ',';
  // Whether a 尺寸 column may stand for the slot columns s1..s8, as the list's own export and
  // copied cells write them; a row's slot columns, where given, come first.
  bool DimensionsColumn = false;
};

// Reads a CSV list. Memory stays bounded: a record may hold at most kMaxCsvRecordBytes, the
// input at most kMaxFileBytes, and at most kMaxRows rows are taken. Progress counts bytes read
// (of `totalBytes`), reported every 4096 records, and can cancel there.
TCsvImport ReadListCsv(std::istream& in, const TCsvImportOptions& options = {},
                       std::uint64_t totalBytes = 0, const TProgress& progress = {});

// Reads a CSV list and appends the rows it could take to `list` in one step (nothing when
// cancelled or refused). The outcome's Rows are moved into the list and left empty.
TCsvImport ImportListCsv(TQuantityList& list, std::istream& in, std::uint64_t totalBytes = 0,
                         const TProgress& progress = {});

}  // namespace takeoff
