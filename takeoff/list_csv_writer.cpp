/*
 * Writes the quantity list as CSV. WriteListCsv puts out the header line and then one line per
 * row, which AppendRow builds in a string reused from row to row. Header and rows walk the same
 * sequence, window columns, take-off columns, then the two result-line columns, and must stay in
 * step. Text cells go through AppendText, which guards and quotes them, while numbers are appended
 * as they are. ExportListCsv runs the same writer against a file that is replaced only as a whole.
 */
#include <cerrno>
#include <fstream>
#include <ostream>

#include "geometry/shown_text.h"
#include "geometry/solid_catalog.h"
#include "takeoff/list_columns.h"
#include "takeoff/list_csv.h"
#include "takeoff/list_file_syntax.h"
#include "takeoff/result_lines.h"
#include "takeoff/row_formula.h"

namespace takeoff {

namespace {

constexpr std::size_t kRowsPerReport = 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Only a field with a comma, quote or line break is quoted, and quotes inside it are doubled: a"b
// is written as "a""b".
void AppendField(std::string& line, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    line += field;
    return;
  }
  line += '"';
  for (const char c : field) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

// The guard goes on before the quoting, so the apostrophe ends up inside the quotes: =A1,B1
// becomes "'=A1,B1".
void AppendText(std::string& line, std::string_view text) {
  AppendField(line, FormulaSafeText(text));
}

// Appends nothing for an empty cell. The caller has already written the comma, so a missing value
// cannot shift the columns after it.
void AppendTakeOffCell(std::string& line, TTakeOffColumn column, const TQuantityList& list,
                       const TRow& row) {
  const TRowInput& input = row.Input;
  switch (column) {
    case TTakeOffColumn::Formula:
      AppendText(line, geometry::ShownText(RowFormulaText(input)));
      break;
    case TTakeOffColumn::QuantityUnit:
      AppendText(line, input.QuantityUnit);
      break;
    case TTakeOffColumn::Quantity:
      // Appended without the formula guard, so a deduction such as -2.5 stays a number instead of
      // becoming text.
      if (row.Result.Computed())
        line += QuantityText(row.Result.Quantity, list.Decimals(input.QuantityUnit));
      break;
    case TTakeOffColumn::Section:
      AppendText(line, input.Section);
      break;
    case TTakeOffColumn::BillCode:
      AppendText(line, input.BillCode);
      break;
    case TTakeOffColumn::BillName:
    case TTakeOffColumn::BillFeatures:
      if (const TBillItem* item = list.BillItemOf(input.BillCode))
        AppendText(line, column == TTakeOffColumn::BillName ? item->Name : item->Features);
      break;
    case TTakeOffColumn::Deduction:
      if (row.Result.IsDeduction || input.Deduction) AppendText(line, "扣减");
      break;
  }
}

void AppendRow(std::string& line, std::size_t number, const TQuantityList& list, const TRow& row) {
  const TRowInput& input = row.Input;
  const TRowResult& result = row.Result;
  const bool computed = result.Computed();
  const bool volume = computed && result.HasVolume;
  for (const TListColumn column : ListColumns()) {
    // Number must stay first in ListColumns(), as it is the one column written without a comma in
    // front; the header loop in WriteListCsv relies on the same.
    if (column != TListColumn::Number) line += ',';
    switch (column) {
      case TListColumn::Number:
        line += std::to_string(number);
        break;
      case TListColumn::Element:
        AppendText(line, input.Element);
        break;
      case TListColumn::Solid:
        AppendText(line, SolidCellText(input));
        break;
      case TListColumn::Dimensions:
        AppendText(line, DimensionCellText(input));
        break;
      case TListColumn::Unit:
        AppendText(line, LengthUnitCellText(input));
        break;
      case TListColumn::Count:
        line += std::to_string(input.Count);
        break;
      case TListColumn::UnitVolume:
        // Three cases: a computed row with a volume gets the number, a failed row its failure
        // text, and a computed row without a volume an empty cell.
        if (volume)
          line += ThreeDecimals(result.UnitVolume);
        else if (!computed)
          AppendText(line, FailureCellText(result));
        break;
      case TListColumn::LossFactor:
        line += list_file::NumberText(input.LossFactor);
        break;
      case TListColumn::VolumeSubtotal:
        if (volume) line += ThreeDecimals(result.VolumeSubtotal);
        break;
      case TListColumn::UnitArea:
        if (computed && result.UnitArea) line += ThreeDecimals(*result.UnitArea);
        break;
      case TListColumn::AreaSubtotal:
        if (computed && result.UnitArea) line += ThreeDecimals(result.AreaSubtotal);
        break;
      case TListColumn::Material:
        AppendText(line, input.Material);
        break;
      case TListColumn::Density:
        if (input.Density) line += list_file::NumberText(*input.Density);
        break;
      case TListColumn::Mass:
        if (computed && result.Mass) line += ThreeDecimals(*result.Mass);
        break;
      case TListColumn::Note:
        AppendText(line, input.Note);
        break;
    }
  }
  for (const TTakeOffColumn column : TakeOffColumns()) {
    line += ',';
    AppendTakeOffCell(line, column, list, row);
  }
  // Volume before area, the order of kLineColumnTitles.
  for (const bool volume : {true, false}) {
    line += ',';
    AppendText(line, ChosenLineCell(input, volume));
  }
  line += "\r\n";
}

// After the table's columns the export names each row's volume and area lines, so that a row
// whose lines are not its solid's defaults reads back with the same lines.
constexpr std::string_view kLineColumnTitles[] = {"体积取值", "面积取值"};

}  // namespace

std::string ChosenLineCell(const TRowInput& input, bool volume) {
  if (input.Kind != TRowKind::Solid) return {};
  if (!volume && !input.AreaLine) return "无";
  const int chosen = volume ? input.VolumeLine : *input.AreaLine;
  for (const TResultLineChoice& choice : ResultLineChoices(input.Solid)) {
    if (choice.LineIndex != chosen) continue;
    // A prefix that ends in " = " loses the blanks and the sign, leaving the bare name for the
    // import to look up.
    std::string_view name = choice.Prefix;
    while (!name.empty() && (name.back() == ' ' || name.back() == '=')) name.remove_suffix(1);
    return std::string(name);
  }
  // Reached when no choice has the chosen index; the index itself is written then.
  return std::to_string(chosen);
}

// Looks at the first character only: -3 层 becomes '-3 层, while 3-4 层 is unchanged.
std::string FormulaSafeText(std::string_view text) {
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
    return "'" + std::string(text);
  return std::string(text);
}

bool WriteListCsv(const TQuantityList& list, std::ostream& out, const TProgress& progress) {
  std::string line(kByteOrderMark);
  for (const TListColumn column : ListColumns()) {
    if (column != TListColumn::Number) line += ',';
    AppendField(line, ColumnTitle(column));
  }
  for (const TTakeOffColumn column : TakeOffColumns()) {
    line += ',';
    AppendField(line, TakeOffColumnTitle(column));
  }
  for (const std::string_view title : kLineColumnTitles) {
    line += ',';
    AppendField(line, title);
  }
  line += "\r\n";
  out << line;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Asked before row 0, row 1024 and so on, with the number of rows already written.
    if (progress && i % kRowsPerReport == 0 && !progress(i, list.size())) return false;
    line.clear();
    AppendRow(line, i + 1, list, list.Row(i));
    out << line;
    // Stops at the first failed write rather than formatting the remaining rows for nothing.
    if (!out) return false;
  }
  if (progress && !progress(list.size(), list.size())) return false;
  // Pushes buffered bytes out first, so that a write failing only now still makes the result
  // false.
  out.flush();
  return static_cast<bool>(out);
}

TExportOutcome ExportListCsv(const TQuantityList& list, const std::filesystem::path& target,
                             const TProgress& progress) {
  return WriteReplacingFile(target, [&](std::ostream& out) {
    return TStreamWrite{WriteListCsv(list, out, progress), {}};
  });
}

}  // namespace takeoff
