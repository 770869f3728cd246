#include <cerrno>
#include <fstream>
#include <ostream>

#include "geometry/solid_catalog.h"
#include "takeoff/list_columns.h"
#include "takeoff/list_csv.h"
#include "takeoff/list_file_syntax.h"

namespace takeoff {

namespace {

constexpr std::size_t kRowsPerReport = 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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

void AppendText(std::string& line, std::string_view text) {
  AppendField(line, FormulaSafeText(text));
}

void AppendRow(std::string& line, std::size_t number, const TRow& row) {
  const TRowInput& input = row.Input;
  const TRowResult& result = row.Result;
  const bool computed = result.Computed();
  for (const TListColumn column : ListColumns()) {
    if (column != TListColumn::Number) line += ',';
    switch (column) {
      case TListColumn::Number:
        line += std::to_string(number);
        break;
      case TListColumn::Element:
        AppendText(line, input.Element);
        break;
      case TListColumn::Solid:
        AppendText(line, geometry::SolidCatalog::InfoOf(input.Solid).DisplayName);
        break;
      case TListColumn::Dimensions:
        AppendText(line, DimensionCellText(input));
        break;
      case TListColumn::Unit:
        AppendText(line, UnitName(input.Unit));
        break;
      case TListColumn::Count:
        line += std::to_string(input.Count);
        break;
      case TListColumn::UnitVolume:
        if (computed)
          line += ThreeDecimals(result.UnitVolume);
        else
          AppendText(line, FailureCellText(result));
        break;
      case TListColumn::LossFactor:
        line += list_file::NumberText(input.LossFactor);
        break;
      case TListColumn::VolumeSubtotal:
        if (computed) line += ThreeDecimals(result.VolumeSubtotal);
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
  line += "\r\n";
}

}  // namespace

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
  line += "\r\n";
  out << line;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (progress && i % kRowsPerReport == 0 && !progress(i, list.size())) return false;
    line.clear();
    AppendRow(line, i + 1, list.Row(i));
    out << line;
    if (!out) return false;
  }
  if (progress && !progress(list.size(), list.size())) return false;
  out.flush();
  return static_cast<bool>(out);
}

TExportOutcome ExportListCsv(const TQuantityList& list, const std::filesystem::path& target,
                             const TProgress& progress) {
  TExportOutcome outcome;
  TReplacedFile file(target);
  if (!file.Create()) {
    outcome.Error = file.Error();
    return outcome;
  }
  errno = 0;
  std::ofstream out(file.TemporaryPath(), std::ios::binary | std::ios::trunc);
  bool written = out.is_open() && WriteListCsv(list, out, progress);
  if (!written && out && out.is_open()) {
    outcome.Cancelled = true;
    return outcome;  // the temporary file goes with `file`
  }
  if (written) {
    out.close();
    written = !out.fail();
  }
  if (!written) {
    const int code = errno != 0 ? errno : EIO;
    outcome.Error = CannotWriteMessage(target, FileErrorReason({code, std::generic_category()}));
    return outcome;
  }
  if (!file.Commit()) outcome.Error = file.Error();
  return outcome;
}

}  // namespace takeoff
