/*
 * Turns a quantity list into the tab-separated text of the list file and saves it. WriteListFile
 * builds one record at a time in a shared string through TRecordWriter, and its put step measures
 * the record, counts it and sends it to the stream. The header fields, materials, units, sections
 * and bill items go out before the rows, and a closing record carries the count. The byte-count
 * functions build records in the same way, so their sizes agree with what is written. A list that
 * breaks a size limit is refused with a message, since such a file could not be opened again.
 */
#include <cerrno>
#include <fstream>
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

// Builds one record in a string it does not own. Start must come before the first Field, because
// it drops what the record before left, including its line feed.
class TRecordWriter {
 public:
  explicit TRecordWriter(std::string& line) : line_(line) {}
  void Start(std::string_view keyword) {
    line_.clear();
    line_ += keyword;
  }
  // The tab goes in raw while a tab inside the field is escaped, so each raw tab in a record marks
  // the start of a field.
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
  // An empty field means no value here, which a reader can tell from 0.
  record.Field(input.AreaLine ? std::to_string(*input.AreaLine) : "");
  record.Field(input.Material);
  record.Field(input.Density ? NumberText(*input.Density) : "");
  record.Field(input.Note);
  // The solid's own slots always, further ones only up to the last that holds text.
  std::size_t slots = solid.SlotCaptions.size();
  // With three captions and text only in slot 5, `slots` becomes 6 and slots 3 and 4 are written
  // empty, so that the text keeps its position.
  for (std::size_t slot = slots; slot < input.Texts.size(); ++slot) {
    if (!input.Texts[slot].empty()) slots = slot + 1;
  }
  // The slots come last because their number varies from row to row, so every field before them
  // has a fixed place.
  record.Field(input.QuantityUnit);
  record.Field(input.Deduction ? "1" : "");
  record.Field(input.Section);
  record.Field(input.BillCode);
  for (std::size_t slot = 0; slot < slots; ++slot) record.Field(input.Texts[slot]);
}

void MaterialRecord(TRecordWriter& record, const TMaterial& material) {
  record.Start(kMaterial);
  record.Field(material.Name);
  record.Field(material.Density ? NumberText(*material.Density) : "");
}

std::string TooLongMessage(std::string_view what) {
  return std::string(what) + "的文字太长：写入清单文件后一行超过 " + std::to_string(kMaxLineBytes) +
         " 字节，保存后将无法打开";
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

std::size_t RowRecordBytes(const TRowInput& input) {
  std::string line;
  TRecordWriter record(line);
  if (input.Kind == TRowKind::Expression)
    ExpressionRowRecord(record, input);
  else
    RowRecord(record, input);
  // The extra byte is the line feed that WriteListFile adds before it measures a record.
  return line.size() + 1;
}

std::size_t HeaderRecordBytes(std::string_view keyword, std::string_view text) {
  std::string line;
  TRecordWriter record(line);
  record.Start(keyword);
  record.Field(text);
  return line.size() + 1;
}

std::size_t MaterialRecordBytes(const TMaterial& material) {
  std::string line;
  TRecordWriter record(line);
  MaterialRecord(record, material);
  return line.size() + 1;
}

bool WriteListFile(const TQuantityList& list, std::ostream& out, const TProgress& progress,
                   std::string* error) {
  std::string line;
  TRecordWriter record(line);
  std::size_t records = 0;
  std::uint64_t bytes = 0;
  std::string refusal;
  // Puts the record in `line` out, unless it breaks a limit the reader keeps.
  // `row` names the list's row (1-based) when the record is one; `what` names the record else.
  const auto put = [&](std::string_view what, std::size_t row = 0) {
    line += '\n';
    // The line feed counts towards the limit, and nothing of a refused record reaches the stream.
    if (line.size() > kMaxLineBytes) {
      refusal = TooLongMessage(row > 0 ? "第 " + std::to_string(row) + " 行" : std::string(what));
      return false;
    }
    bytes += line.size();
    if (bytes > kMaxFileBytes) {
      refusal = "清单写成文件后超过 " + std::to_string(kMaxFileBytes / (1024 * 1024)) +
                " MiB，保存后将无法打开";
      return false;
    }
    ++records;
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    return true;
  };
  const auto refused = [&] {
    if (error) *error = refusal;
    return false;
  };
  const auto comment = [&](std::string_view text) {
    // Comment lines add to `bytes` without a test of their own; the next record's test covers
    // them.
    bytes += text.size();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  };
  // Cleared at the start, so that a text in it afterwards means a refused list; a cancel or a
  // failed stream returns false and leaves it empty.
  if (error) error->clear();

  if (list.size() > kMaxRows) {
    refusal = "清单超过 " + std::to_string(kMaxRows) + " 行，保存后将无法打开";
    return refused();
  }
  comment(std::string(kListFileMagic) + '\t' + std::to_string(kListFileVersion) + '\n');
  comment(
      "# Qelvaro 工程量清单：每行一条记录，字段以制表符分隔，\\t \\n \\r \\\\ \\xHH 为转义。\n");
  record.Start(kDecimalSeparator);
  record.Field(geometry::DecimalSeparator());
  if (!put("小数点")) return refused();
  record.Start(kProject);
  record.Field(list.Header().Project);
  if (!put("工程名称")) return refused();
  record.Start(kAuthor);
  record.Field(list.Header().Author);
  if (!put("计算人")) return refused();
  record.Start(kNote);
  record.Field(list.Header().Note);
  if (!put("清单备注")) return refused();
  for (const TMaterial& material : list.Materials()) {
    MaterialRecord(record, material);
    if (!put("材料“" + material.Name + "”")) return refused();
  }
  record.Start(kBillRounding);
  record.Field(list.BillRounding() ? "1" : "0");
  if (!put("取整设置")) return refused();
  for (const TQuantityUnit& unit : list.QuantityUnits()) {
    record.Start(kQuantityUnit);
    record.Field(unit.Name);
    record.Field(std::to_string(unit.Decimals));
    if (!put("计量单位“" + unit.Name + "”")) return refused();
  }
  for (const std::string& section : list.Sections()) {
    record.Start(kSection);
    record.Field(section);
    if (!put("分部“" + section + "”")) return refused();
  }
  for (const TBillItem& item : list.BillItems()) {
    record.Start(kBillItem);
    record.Field(item.Code);
    record.Field(item.Name);
    record.Field(item.Features);
    record.Field(item.Unit);
    if (!put("清单项“" + item.Code + "”")) return refused();
  }
  comment(
      "# row 构件 形体 单位 数量 损耗系数 体积行 面积行 材料 密度 备注 计量单位 扣减 分部 项目编码 "
      "尺寸…\n"
      "# expr 构件 计算式 计量单位 mm 数量 损耗系数 材料 密度 扣减 分部 项目编码 备注\n");

  const std::size_t rows = list.size();
  for (std::size_t i = 0; i < rows; ++i) {
    if (progress && i % kRowsPerReport == 0 && !progress(i, rows)) return false;
    const TRowInput& input = list.Row(i).Input;
    if (input.Kind == TRowKind::Expression)
      ExpressionRowRecord(record, input);
    else
      RowRecord(record, input);
    if (!put({}, i + 1)) return refused();
    // A stream that has failed stays failed, so the remaining rows are not worth formatting.
    if (!out) return false;
  }
  if (progress && !progress(rows, rows)) return false;
  // The closing record counts the records before it, so that a reader knows the file is whole.
  record.Start(kEndRecord);
  // Read before put raises the count, so the closing record does not count itself: three records
  // before it give 3.
  record.Field(std::to_string(records));
  if (!put("结束记录")) return refused();
  // Flushed before the state is read, so that an error in writing buffered bytes shows in the
  // result.
  out.flush();
  return static_cast<bool>(out);
}

std::string ListFileText(const TQuantityList& list) {
  std::ostringstream out;
  WriteListFile(list, out);
  return std::move(out).str();
}

TExportOutcome SaveListFileAs(const TQuantityList& list, const std::filesystem::path& target) {
  return WriteReplacingFile(target, [&list](std::ostream& out) {
    TStreamWrite result;
    // An empty progress means no reports and no cancel here; a refusal's text travels out in the
    // result beside the flag.
    result.Written = WriteListFile(list, out, {}, &result.Refusal);
    return result;
  });
}

}  // namespace takeoff
