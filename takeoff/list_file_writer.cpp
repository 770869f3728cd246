#include <ostream>
#include <sstream>

#include "geometry/calc_frame.h"
#include "takeoff/list_file.h"
#include "takeoff/list_file_syntax.h"

namespace takeoff {

namespace {

using namespace list_file;

// Lines between progress reports; each report also checks for a cancel.
constexpr std::size_t kRowsPerReport = 4096;

class TRecordWriter {
 public:
  explicit TRecordWriter(std::string& line) : line_(line) {}
  void Start(std::string_view keyword) {
    line_.clear();
    line_ += keyword;
  }
  void Field(std::string_view field) {
    line_ += '\t';
    AppendEscaped(line_, field);
  }

 private:
  std::string& line_;
};

void RowRecord(TRecordWriter& record, const TRowInput& input) {
  const geometry::TSolidInfo& solid = geometry::SolidCatalog::InfoOf(input.Solid);
  record.Start(kRow);
  record.Field(input.Element);
  record.Field(solid.DisplayName);
  record.Field(UnitName(input.Unit));
  record.Field(std::to_string(input.Count));
  record.Field(NumberText(input.LossFactor));
  record.Field(std::to_string(input.VolumeLine));
  record.Field(input.AreaLine ? std::to_string(*input.AreaLine) : "");
  record.Field(input.Material);
  record.Field(input.Density ? NumberText(*input.Density) : "");
  record.Field(input.Note);
  // The solid's own slots always, further ones only up to the last that holds text.
  std::size_t slots = solid.SlotCaptions.size();
  for (std::size_t slot = slots; slot < input.Texts.size(); ++slot) {
    if (!input.Texts[slot].empty()) slots = slot + 1;
  }
  record.Field(input.QuantityUnit);
  record.Field(input.Deduction ? "1" : "");
  record.Field(input.Section);
  record.Field(input.BillCode);
  for (std::size_t slot = 0; slot < slots; ++slot) record.Field(input.Texts[slot]);
}

void ExpressionRowRecord(TRecordWriter& record, const TRowInput& input) {
  record.Start(kExpressionRow);
  record.Field(input.Element);
  record.Field(input.Expression);
  record.Field(input.QuantityUnit);
  record.Field(input.InMillimetres ? "mm" : "");
  record.Field(std::to_string(input.Count));
  record.Field(NumberText(input.LossFactor));
  record.Field(input.Material);
  record.Field(input.Density ? NumberText(*input.Density) : "");
  record.Field(input.Deduction ? "1" : "");
  record.Field(input.Section);
  record.Field(input.BillCode);
  record.Field(input.Note);
}

}  // namespace

bool WriteListFile(const TQuantityList& list, std::ostream& out, const TProgress& progress) {
  std::string line;
  TRecordWriter record(line);
  const auto put = [&] {
    line += '\n';
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
  };

  line = std::string(kListFileMagic) + '\t' + std::to_string(kListFileVersion) + '\n';
  line += "# Qelvaro 工程量清单：每行一条记录，字段以制表符分隔，\\t \\n \\r \\\\ \\xHH 为转义。\n";
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
  record.Start(kDecimalSeparator);
  record.Field(geometry::DecimalSeparator());
  put();
  record.Start(kProject);
  record.Field(list.Header().Project);
  put();
  record.Start(kAuthor);
  record.Field(list.Header().Author);
  put();
  record.Start(kNote);
  record.Field(list.Header().Note);
  put();
  for (const TMaterial& material : list.Materials()) {
    record.Start(kMaterial);
    record.Field(material.Name);
    record.Field(material.Density ? NumberText(*material.Density) : "");
    put();
  }
  record.Start(kBillRounding);
  record.Field(list.BillRounding() ? "1" : "0");
  put();
  for (const TQuantityUnit& unit : list.QuantityUnits()) {
    record.Start(kQuantityUnit);
    record.Field(unit.Name);
    record.Field(std::to_string(unit.Decimals));
    put();
  }
  for (const std::string& section : list.Sections()) {
    record.Start(kSection);
    record.Field(section);
    put();
  }
  for (const TBillItem& item : list.BillItems()) {
    record.Start(kBillItem);
    record.Field(item.Code);
    record.Field(item.Name);
    record.Field(item.Features);
    record.Field(item.Unit);
    put();
  }
  line =
      "# row 构件 形体 单位 数量 损耗系数 体积行 面积行 材料 密度 备注 计量单位 扣减 分部 项目编码 "
      "尺寸…\n"
      "# expr 构件 计算式 计量单位 mm 数量 损耗系数 材料 密度 扣减 分部 项目编码 备注\n";
  out.write(line.data(), static_cast<std::streamsize>(line.size()));

  const std::size_t rows = list.size();
  for (std::size_t i = 0; i < rows; ++i) {
    if (progress && i % kRowsPerReport == 0 && !progress(i, rows)) return false;
    const TRowInput& input = list.Row(i).Input;
    if (input.Kind == TRowKind::Expression)
      ExpressionRowRecord(record, input);
    else
      RowRecord(record, input);
    put();
    if (!out) return false;
  }
  if (progress && !progress(rows, rows)) return false;
  out.flush();
  return static_cast<bool>(out);
}

std::string ListFileText(const TQuantityList& list) {
  std::ostringstream out;
  WriteListFile(list, out);
  return std::move(out).str();
}

}  // namespace takeoff
