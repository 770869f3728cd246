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

namespace cli {

namespace {

using takeoff::TListColumn;

std::string Number(long double value) {
  return geometry::FormatResult(static_cast<double>(value));
}

// A text as one table cell: line breaks, tabs and other control characters become blanks, so
// that every row stays on one line.
std::string CellText(std::string_view text) {
  std::string cell(text);
  for (char& c : cell)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return cell;
}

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

// The text of one cell as the list window shows it; results with three decimals and the
// results' decimal separator. A failed row shows "不能计算" where its volume would be; the
// failure itself is told below the table.
std::string CellOf(const takeoff::TRow& row, std::size_t number, TListColumn column) {
  const takeoff::TRowInput& input = row.Input;
  const takeoff::TRowResult& result = row.Result;
  const bool computed = result.Computed();
  switch (column) {
    case TListColumn::Number:
      return std::to_string(number);
    case TListColumn::Element:
      return CellText(input.Element);
    case TListColumn::Solid:
      return geometry::SolidCatalog::InfoOf(input.Solid).DisplayName;
    case TListColumn::Dimensions:
      return CellText(takeoff::DimensionCellText(input));
    case TListColumn::Unit:
      return std::string(takeoff::UnitName(input.Unit));
    case TListColumn::Count:
      return std::to_string(input.Count);
    case TListColumn::UnitVolume:
      return computed ? Number(result.UnitVolume) : "不能计算";
    case TListColumn::LossFactor:
      return takeoff::list_file::NumberText(input.LossFactor);
    case TListColumn::VolumeSubtotal:
      return computed ? Number(result.VolumeSubtotal) : "";
    case TListColumn::UnitArea:
      return computed && result.UnitArea ? Number(*result.UnitArea) : "";
    case TListColumn::AreaSubtotal:
      return computed && result.UnitArea ? Number(result.AreaSubtotal) : "";
    case TListColumn::Material:
      return CellText(input.Material);
    case TListColumn::Density:
      return input.Density ? takeoff::list_file::NumberText(*input.Density) : "";
    case TListColumn::Mass:
      return computed && result.Mass ? Number(*result.Mass) : "";
    case TListColumn::Note:
      return CellText(input.Note);
  }
  return {};
}

void WriteTableLine(TByteSink& out, const std::array<std::string, takeoff::kListColumnCount>& cells,
                    const std::array<std::size_t, takeoff::kListColumnCount>& widths) {
  std::string line;
  const auto& columns = takeoff::ListColumns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) line += "  ";
    const std::size_t pad = widths[i] - DisplayWidth(cells[i]);
    if (IsNumberColumn(columns[i])) line.append(pad, ' ');
    line += cells[i];
    if (!IsNumberColumn(columns[i])) line.append(pad, ' ');
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  out.Write(line);
  out.Write('\n');
}

void WriteText(TByteSink& out, const takeoff::TQuantityList& list) {
  const takeoff::TListHeader& header = list.Header();
  bool anyHeader = false;
  struct TField {
    std::string_view Title;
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
  const auto& columns = takeoff::ListColumns();
  std::array<std::string, takeoff::kListColumnCount> cells;
  std::array<std::size_t, takeoff::kListColumnCount> widths{};
  for (std::size_t i = 0; i < columns.size(); ++i) {
    cells[i] = std::string(takeoff::ColumnTitle(columns[i]));
    widths[i] = DisplayWidth(cells[i]);
  }
  for (std::size_t r = 0; r < list.size(); ++r)
    for (std::size_t i = 0; i < columns.size(); ++i)
      widths[i] = std::max(widths[i], DisplayWidth(CellOf(list.Row(r), r + 1, columns[i])));
  WriteTableLine(out, cells, widths);
  for (std::size_t r = 0; r < list.size(); ++r) {
    for (std::size_t i = 0; i < columns.size(); ++i)
      cells[i] = CellOf(list.Row(r), r + 1, columns[i]);
    WriteTableLine(out, cells, widths);
  }

  // What the window marks in its rows: failures, volumes of zero or less and typed dimensions
  // the others contradict.
  bool anyNote = false;
  for (std::size_t r = 0; r < list.size(); ++r) {
    const takeoff::TRow& row = list.Row(r);
    std::string note;
    if (!row.Result.Computed())
      note = "不能计算：" + CellText(takeoff::FailureCellText(row.Result));
    else if (row.Result.Suspicious)
      note = "体积为零或负数";
    if (row.Result.Computed() && !row.Result.DimensionProblems.empty()) {
      note += note.empty() ? "尺寸不一致：" : "；尺寸不一致：";
      for (std::size_t i = 0; i < row.Result.DimensionProblems.size(); ++i)
        note += (i > 0 ? "；" : "") + row.Result.DimensionProblems[i];
    }
    if (note.empty()) continue;
    if (!anyNote) out.Write('\n');
    anyNote = true;
    std::string element =
        row.Input.Element.empty() ? "" : "（" + CellText(row.Input.Element) + "）";
    out.Write("第 " + std::to_string(r + 1) + " 行" + element + note + "\n");
  }
  out.Write('\n');
  WriteTotalsText(out, list.Totals());
}

void WriteJsonNumberOrNull(TByteSink& out, bool present, long double value) {
  if (present && std::isfinite(static_cast<double>(value)))
    WriteJsonNumber(out, static_cast<double>(value));
  else
    out.Write("null");
}

void WriteJsonRow(TByteSink& out, const takeoff::TRow& row, std::size_t number) {
  const takeoff::TRowInput& input = row.Input;
  const takeoff::TRowResult& result = row.Result;
  const geometry::TSolidInfo& solid = geometry::SolidCatalog::InfoOf(input.Solid);
  out.Write("{\"row\":" + std::to_string(number) + ",\"element\":");
  WriteJsonString(out, input.Element);
  out.Write(",\"solid\":");
  WriteJsonString(out, solid.DisplayName);
  out.Write(",\"slots\":[");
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
  WriteJsonNumberOrNull(out, input.Density.has_value(), input.Density.value_or(0));
  out.Write(",\"note\":");
  WriteJsonString(out, input.Note);
  if (result.Computed()) {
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
    if (!result.DimensionProblems.empty()) {
      out.Write(",\"dimensionProblems\":[");
      for (std::size_t i = 0; i < result.DimensionProblems.size(); ++i) {
        if (i > 0) out.Write(',');
        WriteJsonString(out, result.DimensionProblems[i]);
      }
      out.Write(']');
    }
  } else {
    out.Write(",\"failure\":");
    WriteJsonString(
        out, result.Status == takeoff::TRowStatus::MissingInput ? "missing-input" : "failed");
    out.Write(",\"error\":");
    WriteJsonString(out, takeoff::FailureCellText(result));
  }
  out.Write("}\n");
}

}  // namespace

int RunListFile(const TListFileOptions& options, TByteSource& in, TByteSink& out, TByteSink& err,
                std::string_view inputName) {
  TSourceStreamBuf buffer(in);
  std::istream stream(&buffer);
  stream.exceptions(std::ios::badbit);  // a read failure reaches the caller with its reason
  takeoff::TReadOutcome outcome = takeoff::ReadListFile(stream);
  if (!outcome.Succeeded()) {
    err.Write("qelvaro-calc: ");
    err.Write(inputName);
    err.Write(": ");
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
      TSinkStreamBuf sinkBuffer(out);
      std::ostream csv(&sinkBuffer);
      csv.exceptions(std::ios::badbit);  // a write failure reaches the caller with its reason
      takeoff::WriteListCsv(list, csv);
      break;
    }
    case TListFileFormat::Json:
      for (std::size_t r = 0; r < list.size(); ++r) WriteJsonRow(out, list.Row(r), r + 1);
      out.Write("{\"totals\":");
      WriteTotalsJson(out, list.Totals());
      out.Write("}\n");
      break;
  }
  WriteTotals(options.Totals, list.Totals());
  return list.Totals().FailedRows > 0 ? kCalculationFailed : kSucceeded;
}

}  // namespace cli
