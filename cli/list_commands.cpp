/*
 * Loads a saved quantity list through a stream adapter and writes it again as an aligned text
 * table, as CSV, or as one JSON object per row with a totals object after them. The text table is
 * built from functions that turn a row and a column into a string, while the JSON writer takes the
 * row's fields directly and the CSV is left to the list library. Nothing goes to `out` until the
 * list has been read successfully. The separate totals target is served after the chosen format,
 * and the exit status comes last, from the number of failed rows.
 */
#include "cli/list_commands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "cli/byte_streambuf.h"
#include "cli/commands.h"
#include "cli/display_width.h"
#include "cli/text_output.h"
#include "geometry/calc_frame.h"
#include "takeoff/list_columns.h"
#include "takeoff/list_csv.h"
#include "takeoff/list_file.h"
#include "takeoff/list_file_syntax.h"
#include "takeoff/row_formula.h"

namespace cli {

namespace {

using takeoff::TListColumn;

// Takes long double so that results can be passed as they are; digits beyond a double's precision
// are dropped before formatting.
std::string Number(long double value) {
  return geometry::FormatResult(static_cast<double>(value));
}

// A text as one table cell: line breaks, tabs and other control characters become blanks, so
// that every row stays on one line.
std::string CellText(std::string_view text) {
  std::string cell(text);
  // The cast matters where char is signed: the bytes of a Chinese character would be negative
  // there, so below 0x20, and would be blanked.
  for (char& c : cell)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return cell;
}

// These columns are set flush right in the text table so that their digits line up; a column not
// named here is set flush left.
bool IsNumberColumn(TListColumn column) {
  switch (column) {
    case TListColumn::Number:
    case TListColumn::Count:
    case TListColumn::UnitVolume:
    case TListColumn::LossFactor:
    case TListColumn::VolumeSubtotal:
    case TListColumn::UnitArea:
    case TListColumn::AreaSubtotal:
    case TListColumn::Density:
    case TListColumn::Mass:
      return true;
    default:
      return false;
  }
}

// A quantity with the decimals the list shows it with and the results' decimal separator.
std::string Quantity(const takeoff::TQuantityList& list, long double value, std::string_view unit) {
  std::string text = takeoff::QuantityText(value, list.Decimals(unit));
  // A quantity shown without decimals has no point and stays as it is. The separator is a text
  // rather than a char, hence replace and not an assignment.
  const std::size_t point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, geometry::DecimalSeparator());
  return text;
}

// The text of one cell as the list window shows it; results per piece with three decimals,
// subtotals with the list's decimals, in the results' decimal separator. A failed row shows
// "不能计算" where its volume would be; the failure itself is told below the table.
std::string CellOf(const takeoff::TQuantityList& list, const takeoff::TRow& row, std::size_t number,
                   TListColumn column) {
  const takeoff::TRowInput& input = row.Input;
  const takeoff::TRowResult& result = row.Result;
  const bool computed = result.Computed();
  // A row can be computed and still have no volume. Its volume cells are then blank, which keeps
  // "不能计算" for rows that really failed.
  const bool volume = computed && result.HasVolume;
  switch (column) {
    case TListColumn::Number:
      return std::to_string(number);
    case TListColumn::Element:
      return CellText(input.Element);
    case TListColumn::Solid:
      return takeoff::SolidCellText(input);
    case TListColumn::Dimensions:
      return CellText(takeoff::DimensionCellText(input));
    case TListColumn::Unit:
      return takeoff::LengthUnitCellText(input);
    case TListColumn::Count:
      return std::to_string(input.Count);
    case TListColumn::UnitVolume:
      return volume ? Number(result.UnitVolume) : computed ? "" : "不能计算";
    case TListColumn::LossFactor:
      return takeoff::list_file::NumberText(input.LossFactor);
    case TListColumn::VolumeSubtotal:
      return volume ? Quantity(list, result.VolumeSubtotal, takeoff::kCubicMetre) : "";
    case TListColumn::UnitArea:
      return computed && result.UnitArea ? Number(*result.UnitArea) : "";
    // AreaSubtotal has no presence mark of its own; whether UnitArea holds a value decides for
    // both cells.
    case TListColumn::AreaSubtotal:
      return computed && result.UnitArea
                 ? Quantity(list, result.AreaSubtotal, takeoff::kSquareMetre)
                 : "";
    case TListColumn::Material:
      return CellText(input.Material);
    case TListColumn::Density:
      return input.Density ? takeoff::list_file::NumberText(*input.Density) : "";
    case TListColumn::Mass:
      return computed && result.Mass ? Quantity(list, *result.Mass, takeoff::kTonne) : "";
    case TListColumn::Note:
      return CellText(input.Note);
  }
  return {};
}

// The take-off columns the table adds for a list that has expression rows, deductions,
// sections or bill items: 计量单位, 工程量, 分部, 项目编码, 扣减.
constexpr std::array<takeoff::TTakeOffColumn, 5> kTextTakeOffColumns = {
    takeoff::TTakeOffColumn::QuantityUnit, takeoff::TTakeOffColumn::Quantity,
    takeoff::TTakeOffColumn::Section, takeoff::TTakeOffColumn::BillCode,
    takeoff::TTakeOffColumn::Deduction};

// One such row or entry widens the table for the whole list. A quantity unit other than the cubic
// metre counts too, because the ordinary columns show the length unit but not the quantity's unit.
bool IsTakeOff(const takeoff::TQuantityList& list) {
  if (!list.Sections().empty() || !list.BillItems().empty()) return true;
  for (std::size_t r = 0; r < list.size(); ++r) {
    const takeoff::TRowInput& input = list.Row(r).Input;
    if (input.Kind == takeoff::TRowKind::Expression || input.Deduction ||
        input.QuantityUnit != takeoff::kCubicMetre)
      return true;
  }
  return false;
}

std::string TakeOffCellOf(const takeoff::TQuantityList& list, const takeoff::TRow& row,
                          takeoff::TTakeOffColumn column) {
  switch (column) {
    case takeoff::TTakeOffColumn::QuantityUnit:
      return CellText(row.Input.QuantityUnit);
    case takeoff::TTakeOffColumn::Quantity:
      // The decimals follow the row's own quantity unit, so two rows with different units may be
      // rounded differently within this one column.
      return row.Result.Computed() ? Quantity(list, row.Result.Quantity, row.Input.QuantityUnit)
                                   : "";
    case takeoff::TTakeOffColumn::Section:
      return CellText(row.Input.Section);
    case takeoff::TTakeOffColumn::BillCode:
      return row.Input.BillCode.str();
    case takeoff::TTakeOffColumn::Deduction:
      // Either flag is enough, so a row entered as a deduction is marked even if its result does
      // not say so, for instance after a failure.
      return row.Result.IsDeduction || row.Input.Deduction ? "扣减" : "";
    default:
      return "";
  }
}

// One running index over two column sets: below kListColumnCount it picks from ListColumns(), and
// from there on from kTextTakeOffColumns with that count subtracted, so index kListColumnCount is
// 计量单位 and the next one 工程量. TakeOff changes only Count(); the other methods do not check it and
// rely on the caller to keep the index below Count().
struct TTextColumns {
  bool TakeOff = false;
  std::size_t Count() const {
    return takeoff::kListColumnCount + (TakeOff ? kTextTakeOffColumns.size() : 0);
  }
  bool IsNumber(std::size_t i) const {
    if (i < takeoff::kListColumnCount) return IsNumberColumn(takeoff::ListColumns()[i]);
    return kTextTakeOffColumns[i - takeoff::kListColumnCount] == takeoff::TTakeOffColumn::Quantity;
  }
  std::string Title(std::size_t i) const {
    if (i < takeoff::kListColumnCount)
      return std::string(takeoff::ColumnTitle(takeoff::ListColumns()[i]));
    return std::string(
        takeoff::TakeOffColumnTitle(kTextTakeOffColumns[i - takeoff::kListColumnCount]));
  }
  std::string Cell(const takeoff::TQuantityList& list, std::size_t r, std::size_t i) const {
    const takeoff::TRow& row = list.Row(r);
    if (i < takeoff::kListColumnCount) return CellOf(list, row, r + 1, takeoff::ListColumns()[i]);
    return TakeOffCellOf(list, row, kTextTakeOffColumns[i - takeoff::kListColumnCount]);
  }
};

void WriteTableLine(TByteSink& out, const TTextColumns& columns,
                    const std::vector<std::string>& cells, const std::vector<std::size_t>& widths) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += "  ";
    // Widths are terminal columns, not bytes: 材料 is six bytes but four columns, so a width of 6
    // leaves a pad of 2. widths[i] must be at least the cell's own width, since this unsigned
    // subtraction would otherwise wrap round to a huge pad.
    const std::size_t pad = widths[i] - DisplayWidth(cells[i]);
    if (columns.IsNumber(i)) line.append(pad, ' ');
    line += cells[i];
    // The blanks this adds after the last filled cell are cut off again before writing, so rows
    // with empty closing cells carry no trailing blanks.
    if (!columns.IsNumber(i)) line.append(pad, ' ');
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  out.Write(line);
  out.Write('\n');
}

// Writes the header fields that are filled in, the table, the remarks on single rows, and the
// totals, in that order. A blank line goes with the header and the remarks only if they have
// something to show; the table has its title line even for an empty list.
void WriteText(TByteSink& out, const takeoff::TQuantityList& list) {
  const takeoff::TListHeader& header = list.Header();
  bool anyHeader = false;
  struct TField {
    std::string_view Title;
    // Points into `header`, which outlives the loop, so a long note is not copied just to test
    // whether it is empty.
    const std::string* Value;
  };
  for (const TField field : {TField{"工程名称", &header.Project}, TField{"计算人", &header.Author},
                             TField{"备注", &header.Note}}) {
    if (field.Value->empty()) continue;
    out.Write(std::string(field.Title) + "：" + CellText(*field.Value) + "\n");
    anyHeader = true;
  }
  if (anyHeader) out.Write('\n');

  // The widths first, then the lines: the cells are made twice rather than kept, so a long
  // list takes no more memory than the list itself.
  const TTextColumns columns{IsTakeOff(list)};
  std::vector<std::string> cells(columns.Count());
  std::vector<std::size_t> widths(columns.Count());
  // Starting from the titles makes each column at least as wide as its heading.
  for (std::size_t i = 0; i < cells.size(); ++i) {
    cells[i] = columns.Title(i);
    widths[i] = DisplayWidth(cells[i]);
  }
  // Must make the cells exactly as the writing pass does, because the padding relies on these
  // maxima. With a title of width 4 and cells of 7 and 3 the column becomes 7, and the pads are 3,
  // 0 and 4.
  for (std::size_t r = 0; r < list.size(); ++r)
    for (std::size_t i = 0; i < cells.size(); ++i)
      widths[i] = std::max(widths[i], DisplayWidth(columns.Cell(list, r, i)));
  // `cells` still holds the titles at this point; the row loop below reuses it for the data.
  WriteTableLine(out, columns, cells, widths);
  for (std::size_t r = 0; r < list.size(); ++r) {
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = columns.Cell(list, r, i);
    WriteTableLine(out, columns, cells, widths);
  }

  // What the window marks in its rows: failures, suspicious quantities and typed dimensions
  // the others contradict.
  bool anyNote = false;
  // A second walk over the rows, so that remarks stand together under the table instead of
  // breaking its lines.
  for (std::size_t r = 0; r < list.size(); ++r) {
    const takeoff::TRow& row = list.Row(r);
    std::string note;
    if (!row.Result.Computed())
      note = "不能计算：" + CellText(takeoff::FailureCellText(row.Result));
    else if (row.Result.Suspicious)
      note = row.Result.SuspicionReason;
    // Suspicion and contradicting dimensions can both apply to one row and then share a line,
    // joined by "；". A failed row shows its failure alone, whatever its dimension flag says.
    if (row.Result.Computed() && row.Result.HasDimensionProblems) {
      note += note.empty() ? "尺寸不一致：" : "；尺寸不一致：";
      const std::vector<std::string> problems = takeoff::DimensionProblems(row.Input, row.Result);
      for (std::size_t i = 0; i < problems.size(); ++i) note += (i > 0 ? "；" : "") + problems[i];
    }
    if (note.empty()) continue;
    // Written before the first remark only, so a list with none gets no extra blank line here.
    if (!anyNote) out.Write('\n');
    anyNote = true;
    std::string element =
        row.Input.Element.empty() ? "" : "（" + CellText(row.Input.Element) + "）";
    // r + 1 is the number the table shows for the same row, so a remark can be traced back to it.
    out.Write("第 " + std::to_string(r + 1) + " 行" + element + note + "\n");
  }
  out.Write('\n');
  WriteTotalsText(out, list.Totals());
}

// JSON has no NaN or infinity, so such a value becomes null just like an absent one. The test is
// made on the double that would be written, which also catches a long double too large for a
// double.
void WriteJsonNumberOrNull(TByteSink& out, bool present, long double value) {
  if (present && std::isfinite(static_cast<double>(value)))
    WriteJsonNumber(out, static_cast<double>(value));
  else
    out.Write("null");
}

// Writes one object on one line, so the output can be read line by line. The input's keys come
// first in every row; after them stand either the results or "failure" and "error", never both,
// which is how a reader tells a failed row.
void WriteJsonRow(TByteSink& out, const takeoff::TRow& row, std::size_t number) {
  const takeoff::TRowInput& input = row.Input;
  const takeoff::TRowResult& result = row.Result;
  // Looked up for an expression row as well, so "solid" and "slots" are present whatever the row's
  // kind; "kind" tells them apart.
  const geometry::TSolidInfo& solid = geometry::SolidCatalog::InfoOf(input.Solid);
  out.Write("{\"row\":" + std::to_string(number) + ",\"element\":");
  // Passed on as stored, without CellText: blanking control characters serves the table's layout
  // only.
  WriteJsonString(out, input.Element);
  out.Write(",\"solid\":");
  WriteJsonString(out, solid.DisplayName);
  out.Write(",\"slots\":[");
  // Every captioned slot is written, even when empty, followed by further texts up to the first
  // empty one. With 3 captions and the texts a, b, empty, d, empty, the count goes from 3 to 4 and
  // stops, giving four entries. Texts must hold at least as many entries as there are captions.
  std::size_t slots = solid.SlotCaptions.size();
  while (slots < input.Texts.size() && !input.Texts[slots].empty()) ++slots;
  for (std::size_t i = 0; i < slots; ++i) {
    if (i > 0) out.Write(',');
    WriteJsonString(out, input.Texts[i]);
  }
  out.Write("],\"dimensions\":");
  WriteJsonString(out, takeoff::DimensionCellText(input));
  out.Write(",\"unit\":");
  WriteJsonString(out, takeoff::UnitName(input.Unit));
  out.Write(",\"count\":" + std::to_string(input.Count) + ",\"lossFactor\":");
  WriteJsonNumber(out, input.LossFactor);
  out.Write(",\"material\":");
  WriteJsonString(out, input.Material);
  out.Write(",\"density\":");
  // The 0 only fills the argument; without a density the first condition fails and null is
  // written.
  WriteJsonNumberOrNull(out, input.Density.has_value(), input.Density.value_or(0));
  out.Write(",\"note\":");
  WriteJsonString(out, input.Note);
  out.Write(input.Kind == takeoff::TRowKind::Expression ? ",\"kind\":\"expression\""
                                                        : ",\"kind\":\"solid\"");
  out.Write(",\"expression\":");
  WriteJsonString(out, takeoff::RowFormulaText(input));
  out.Write(",\"quantityUnit\":");
  WriteJsonString(out, input.QuantityUnit);
  out.Write(input.InMillimetres ? ",\"millimetres\":true" : ",\"millimetres\":false");
  out.Write(",\"section\":");
  WriteJsonString(out, input.Section);
  out.Write(",\"billCode\":");
  WriteJsonString(out, input.BillCode);
  out.Write(result.IsDeduction || input.Deduction ? ",\"deduction\":true" : ",\"deduction\":false");
  if (result.Computed()) {
    out.Write(",\"quantity\":");
    WriteJsonNumberOrNull(out, true, result.Quantity);
    out.Write(",\"unitVolume\":");
    WriteJsonNumberOrNull(out, true, result.UnitVolume);
    out.Write(",\"volumeSubtotal\":");
    WriteJsonNumberOrNull(out, true, result.VolumeSubtotal);
    out.Write(",\"unitArea\":");
    WriteJsonNumberOrNull(out, result.UnitArea.has_value(), result.UnitArea.value_or(0));
    out.Write(",\"areaSubtotal\":");
    WriteJsonNumberOrNull(out, result.UnitArea.has_value(), result.AreaSubtotal);
    out.Write(",\"mass\":");
    WriteJsonNumberOrNull(out, result.Mass.has_value(), result.Mass.value_or(0));
    out.Write(result.Suspicious ? ",\"suspicious\":true" : ",\"suspicious\":false");
    // Unlike the absent numbers above, which are null, this key is left out altogether when no
    // dimensions contradict each other.
    if (result.HasDimensionProblems) {
      out.Write(",\"dimensionProblems\":[");
      const std::vector<std::string> problems = takeoff::DimensionProblems(input, result);
      for (std::size_t i = 0; i < problems.size(); ++i) {
        if (i > 0) out.Write(',');
        WriteJsonString(out, problems[i]);
      }
      out.Write(']');
    }
  } else {
    // A fixed word for programs to test, with every status except MissingInput told as "failed";
    // the explanation for people follows in "error".
    out.Write(",\"failure\":");
    WriteJsonString(
        out, result.Status == takeoff::TRowStatus::MissingInput ? "missing-input" : "failed");
    out.Write(",\"error\":");
    WriteJsonString(out, takeoff::FailureCellText(result));
  }
  out.Write("}\n");
}

}  // namespace

// Returns kUsageOrInputError if the list cannot be read, and kCalculationFailed if it was written
// but holds failed rows. Exceptions from the source or the sinks are not caught here.
int RunListFile(const TListFileOptions& options, TByteSource& in, TByteSink& out, TByteSink& err,
                std::string_view inputName) {
  TSourceStreamBuf buffer(in);
  std::istream stream(&buffer);
  // Without this the stream would swallow an exception thrown by its buffer and merely set badbit,
  // losing the reason.
  stream.exceptions(std::ios::badbit);  // a read failure reaches the caller with its reason
  takeoff::TReadOutcome outcome = takeoff::ReadListFile(stream);
  if (!outcome.Succeeded()) {
    err.Write("qelvaro-calc: ");
    err.Write(inputName);
    err.Write(": ");
    // The general sentence stands in when the reader failed without giving a reason, so the
    // message never ends after the colon.
    err.Write(outcome.Error.empty() ? std::string("无法读取工程量清单") : outcome.Error);
    err.Write('\n');
    return kUsageOrInputError;
  }
  const takeoff::TQuantityList& list = *outcome.List;

  switch (options.Format) {
    case TListFileFormat::Text:
      WriteText(out, list);
      break;
    case TListFileFormat::Csv: {
      // Declared before the stream that writes to it, so that it is destroyed after that stream.
      TSinkStreamBuf sinkBuffer(out);
      std::ostream csv(&sinkBuffer);
      csv.exceptions(std::ios::badbit);  // a write failure reaches the caller with its reason
      takeoff::WriteListCsv(list, csv);
      break;
    }
    case TListFileFormat::Json:
      // An empty list leaves just the totals line, which a reader recognises by its "totals" key.
      for (std::size_t r = 0; r < list.size(); ++r) WriteJsonRow(out, list.Row(r), r + 1);
      out.Write("{\"totals\":");
      WriteTotalsJson(out, list.Totals());
      out.Write("}\n");
      break;
  }
  // Independent of the format, and reached only when the list itself was written without an
  // exception.
  WriteTotals(options.Totals, list.Totals());
  // A single failed row is enough for kCalculationFailed, although the whole list and its totals
  // have been written by then.
  return list.Totals().FailedRows > 0 ? kCalculationFailed : kSucceeded;
}

}  // namespace cli
