#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <istream>
#include <set>
#include <utility>
#include <vector>

#include "geometry/calc_frame.h"
#include "takeoff/list_file.h"
#include "takeoff/list_file_syntax.h"
#include "takeoff/result_lines.h"

namespace takeoff {

namespace {

using namespace list_file;

constexpr std::size_t kLinesPerReport = 4096;
constexpr std::size_t kShownFieldBytes = 40;

// A fault of the file: the message the user sees and the line it names.
struct TFault {
  std::string Message;
  std::size_t Line;
};

std::string LinePrefix(std::size_t line) {
  return "第 " + std::to_string(line) + " 行：";
}

// At most kShownFieldBytes of the field, cut between characters, for a message: control
// characters and bytes that are not UTF-8 appear as \t, \r, \n or \xHH, so that a quoted value
// never carries a raw tab or line break into the message.
std::string Shown(std::string_view field) {
  std::string shown;
  std::size_t i = 0;
  while (i < field.size()) {
    std::size_t length = Utf8SequenceLength(field.substr(i));
    std::string piece;
    if (length == 0 || static_cast<unsigned char>(field[i]) < 0x20 || field[i] == 0x7F) {
      AppendEscaped(piece, field.substr(i, 1));
      length = 1;
    } else {
      piece.assign(field, i, length);
    }
    if (shown.size() + piece.size() > kShownFieldBytes) return shown + "…";
    shown += piece;
    i += length;
  }
  return shown;
}

void SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return;
    start = tab + 1;
  }
}

template <typename T>
bool WholeNumber(std::string_view text, T& value) {
  if (text.empty()) return false;
  const std::from_chars_result read =
      std::from_chars(text.data(), text.data() + text.size(), value);
  return read.ec == std::errc() && read.ptr == text.data() + text.size();
}

bool FiniteNumber(std::string_view text, double& value) {
  return WholeNumber(text, value) && std::isfinite(value);
}

// The text of a number that is read but beyond what a list takes.
std::string AboveMessage(double limit) {
  return "大于 " + LimitText(limit) + "，不是合理的值";
}

class TListParser {
 public:
  // Takes one line without its line end; false when the file is refused (see Fault()).
  bool Line(std::string_view line, std::size_t number);
  // The list, once every line is in; false when the file is refused. A missing closing record
  // is reported at endLine: the line after the last, or the last when it lacks its line end.
  bool Finish(std::size_t lines, std::size_t endLine);
  const TFault& Fault() const { return fault_; }
  TQuantityList& List() { return list_; }
  bool SawMagic() const { return sawMagic_; }
  // Whether a file of this version must end with the closing record.
  bool NeedsEndRecord() const { return version_ >= kFirstVersionWithEndRecord; }
  bool SawEnd() const { return sawEnd_; }
  // The file was refused as cut off (kTruncatedFile).
  bool Truncated() const { return truncated_; }
  void SetTruncated(std::size_t line) {
    fault_ = {std::string(kTruncatedFile), line};
    truncated_ = true;
  }
  // Puts what was read into the list, as Finish does, without asking for the closing record.
  bool FinishPart(std::size_t lines);
  // Appends a row read from the file (may throw, as TQuantityList::Append does).
  void AppendRow(TRowInput input);

 private:
  bool Refuse(std::size_t line, std::string message) {
    fault_ = {LinePrefix(line) + message, line};
    return false;
  }
  bool RefuseField(std::size_t line, std::size_t field, std::string_view name,
                   std::string message) {
    fault_ = {LinePrefix(line) + "第 " + std::to_string(field) + " 个字段（" + std::string(name) +
                  "）" + message,
              line};
    return false;
  }
  bool FirstLine(std::string_view line);
  bool HeaderField(std::string_view keyword, const std::vector<std::string>& fields,
                   std::size_t number);
  bool Material(const std::vector<std::string>& fields, std::size_t number);
  bool Row(std::vector<std::string>& fields, std::size_t number);
  bool End(const std::vector<std::string>& fields, std::size_t number);
  // Version 2.
  bool ListSetting(std::string_view keyword, std::vector<std::string>& fields, std::size_t number);
  bool ExpressionRow(std::vector<std::string>& fields, std::size_t number);
  bool FieldCount(std::string_view keyword, const std::vector<std::string>& fields,
                  std::size_t expected, std::size_t number);
  std::string TypedText(std::string& text) const;

  bool sawMagic_ = false;
  unsigned long version_ = 0;
  std::size_t records_ = 0;  // records after the first line, before the closing one
  bool sawEnd_ = false;
  bool truncated_ = false;
  bool sawSeparator_ = false, sawBillRounding_ = false;
  std::vector<TQuantityUnit> units_;
  std::set<std::string, std::less<>> unitNames_;
  bool sawProject_ = false, sawAuthor_ = false, sawNote_ = false;
  std::string separator_ = ".";
  std::vector<std::string_view> raw_;
  std::vector<std::string> fields_;
  std::vector<TMaterial> materials_;
  TListHeader header_;
  TQuantityList list_;
  TFault fault_;
};

bool TListParser::FirstLine(std::string_view line) {
  std::vector<std::string_view> fields;
  SplitFields(line, fields);
  if (fields[0] != kListFileMagic)
    return Refuse(
        1, "这不是 Qelvaro 工程量清单文件（第一行应以“" + std::string(kListFileMagic) + "”开头）");
  if (line.find('\r') != std::string_view::npos)
    return Refuse(1, "行尾是单独的回车符（CR）：请把文件存为以换行符（LF 或 CR LF）分行的文本");
  unsigned long version = 0;
  const std::string_view versionText =
      fields.size() >= 2 ? line.substr(kListFileMagic.size() + 1) : std::string_view();
  if (fields.size() != 2 || !WholeNumber(fields[1], version) || version == 0)
    return Refuse(1, "文件标识后的格式版本“" + Shown(versionText) + "”不是正整数");
  if (version > static_cast<unsigned long>(kListFileVersion)) {
    fault_ = {"这个工程量清单文件的格式版本是 " + std::to_string(version) +
                  "，本程序只能读取版本 " + std::to_string(kListFileVersion) +
                  "。请用较新版本的 Qelvaro 打开它。",
              1};
    return false;
  }
  sawMagic_ = true;
  version_ = version;
  // A list saved before quantities were rounded as bills write them opens as it was shown.
  list_.SetBillRounding(false);
  return true;
}

// The bytes a line may hold that are a whole character each: printable ASCII and the tab.
constexpr std::array<bool, 256> kPlainLineByte = [] {
  std::array<bool, 256> plain{};
  for (int byte = 0x20; byte < 0x7F; ++byte) plain[byte] = true;
  plain['\t'] = true;
  return plain;
}();

bool TListParser::Line(std::string_view line, std::size_t number) {
  if (!sawMagic_) return FirstLine(line);
  if (line.empty() || line.front() == '#') return true;
  for (std::size_t i = 0; i < line.size();) {
    // Printable ASCII and tabs, most of a line, are passed over a run at a time.
    while (i < line.size() && kPlainLineByte[static_cast<unsigned char>(line[i])]) ++i;
    if (i == line.size()) break;
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte == '\r') return Refuse(number, "行中有回车符");
    if (byte < 0x20 || byte == 0x7F)
      return Refuse(number, "第 " + std::to_string(i + 1) + " 个字节是控制字符");
    const std::size_t length = Utf8SequenceLength(line.substr(i));
    if (length == 0)
      return Refuse(number, "第 " + std::to_string(i + 1) + " 个字节起不是有效的 UTF-8 文字");
    i += length;
  }

  // Both vectors are kept from line to line, so a long list allocates little here.
  std::vector<std::string_view>& raw = raw_;
  SplitFields(line, raw);
  std::vector<std::string>& fields = fields_;
  fields.resize(raw.size() - 1);
  for (std::size_t i = 1; i < raw.size(); ++i) {
    if (!Unescape(raw[i], fields[i - 1]))
      return Refuse(number,
                    "第 " + std::to_string(i) + " 个字段中有无效的转义“" + Shown(raw[i]) + "”");
  }
  const std::string_view keyword = raw[0];
  if (sawEnd_) return Refuse(number, "结束记录“" + std::string(kEndRecord) + "”之后不能再有记录");
  if (keyword == kEndRecord) return End(fields, number);
  ++records_;
  if (keyword == kRow) return Row(fields, number);
  if (keyword == kMaterial) return Material(fields, number);
  if (keyword == kProject || keyword == kAuthor || keyword == kNote || keyword == kDecimalSeparator)
    return HeaderField(keyword, fields, number);
  if (version_ >= 2) {
    if (keyword == kExpressionRow) return ExpressionRow(fields, number);
    if (keyword == kBillRounding || keyword == kQuantityUnit || keyword == kSection ||
        keyword == kBillItem)
      return ListSetting(keyword, fields, number);
  }
  return Refuse(number, "不认识的记录“" + Shown(keyword) + "”");
}

bool TListParser::HeaderField(std::string_view keyword, const std::vector<std::string>& fields,
                              std::size_t number) {
  if (fields.size() != 1)
    return Refuse(number, "记录“" + std::string(keyword) + "”应有 1 个字段，却有 " +
                              std::to_string(fields.size()) + " 个");
  bool* seen = keyword == kProject  ? &sawProject_
               : keyword == kAuthor ? &sawAuthor_
               : keyword == kNote   ? &sawNote_
                                    : &sawSeparator_;
  if (*seen) return Refuse(number, "记录“" + std::string(keyword) + "”重复出现");
  *seen = true;
  const std::string& value = fields[0];
  if (keyword == kProject) {
    header_.Project = value;
  } else if (keyword == kAuthor) {
    header_.Author = value;
  } else if (keyword == kNote) {
    header_.Note = value;
  } else {
    const std::size_t length = Utf8SequenceLength(value);
    const bool oneCharacter = length > 0 && length == value.size();
    const bool usable = oneCharacter && static_cast<unsigned char>(value[0]) >= 0x20 &&
                        !(value[0] >= '0' && value[0] <= '9') && value[0] != '-' && value[0] != '+';
    if (!usable) return RefuseField(number, 1, "小数点", "“" + Shown(value) + "”不能作小数点");
    if (!list_.empty()) return Refuse(number, "小数点的记录必须写在各行之前");
    separator_ = value;
  }
  return true;
}

bool TListParser::Material(const std::vector<std::string>& fields, std::size_t number) {
  if (fields.size() != 2)
    return Refuse(number, "材料记录应有 2 个字段（名称、密度），却有 " +
                              std::to_string(fields.size()) + " 个");
  if (materials_.size() >= kMaxMaterials)
    return Refuse(number, "材料超过 " + std::to_string(kMaxMaterials) + " 种");
  TMaterial material{fields[0], std::nullopt};
  if (material.Name.empty()) return RefuseField(number, 1, "名称", "是空的");
  if (FindMaterial(materials_, material.Name))
    return RefuseField(number, 1, "名称", "：材料“" + Shown(material.Name) + "”重复出现");
  if (!fields[1].empty()) {
    double density = 0;
    if (!FiniteNumber(fields[1], density) || density < 0)
      return RefuseField(number, 2, "密度", "“" + Shown(fields[1]) + "”不是不小于 0 的数");
    if (density > kMaxDensity)
      return RefuseField(number, 2, "密度",
                         "“" + Shown(fields[1]) + "”" + AboveMessage(kMaxDensity));
    material.Density = density;
  }
  // Written back, a density may take a few bytes more than it was typed with ("1e5" is written
  // "1e+05"): a record the list could not save again is refused here.
  if (MaterialRecordBytes(material) > kMaxLineBytes)
    return Refuse(number, "这一行超过 " + std::to_string(kMaxLineBytes) + " 字节，文件已损坏");
  materials_.push_back(std::move(material));
  return true;
}

bool TListParser::Row(std::vector<std::string>& fields, std::size_t number) {
  const std::size_t firstSlot = version_ >= 2 ? rfFirstSlot : rfFirstSlotVersion1;
  const std::size_t maxFields = firstSlot + geometry::kSlotCount;
  if (fields.size() < firstSlot || fields.size() > maxFields)
    return Refuse(number, "行记录应有 " + std::to_string(firstSlot) + " 到 " +
                              std::to_string(maxFields) + " 个字段，却有 " +
                              std::to_string(fields.size()) + " 个");
  if (list_.size() >= kMaxRows)
    return Refuse(number, "清单超过 " + std::to_string(kMaxRows) + " 行");
  const auto refuse = [&](TRowField field, std::string message) {
    return RefuseField(number, field + 1, kRowFieldNames[field], std::move(message));
  };
  const auto quoted = [&](TRowField field) { return "“" + Shown(fields[field]) + "”"; };

  TRowInput input;
  input.Element = std::move(fields[rfElement]);
  const geometry::TSolidInfo* solid = geometry::SolidCatalog::FindByDisplayName(fields[rfSolid]);
  if (!solid) return refuse(rfSolid, quoted(rfSolid) + "不是十七种形体之一");
  input.Solid = solid->Kind;
  const std::optional<TLengthUnit> unit = UnitFromName(fields[rfUnit]);
  if (!unit) return refuse(rfUnit, quoted(rfUnit) + "不是 mm、cm 或 m");
  input.Unit = *unit;
  if (!WholeNumber(fields[rfCount], input.Count) || input.Count < 1 || input.Count > kMaxCount)
    return refuse(rfCount,
                  quoted(rfCount) + "不是 1 到 " + std::to_string(kMaxCount) + " 之间的整数");
  if (!FiniteNumber(fields[rfLossFactor], input.LossFactor) || input.LossFactor <= 0)
    return refuse(rfLossFactor, quoted(rfLossFactor) + "不是大于 0 的数");
  if (input.LossFactor > kMaxLossFactor)
    return refuse(rfLossFactor, quoted(rfLossFactor) + AboveMessage(kMaxLossFactor));
  if (!WholeNumber(fields[rfVolumeLine], input.VolumeLine) ||
      !IsVolumeLine(input.Solid, input.VolumeLine))
    return refuse(rfVolumeLine,
                  quoted(rfVolumeLine) + "不是" + solid->DisplayName + "的体积结果行号");
  if (!fields[rfAreaLine].empty()) {
    int line = 0;
    if (!WholeNumber(fields[rfAreaLine], line) || !IsAreaLine(input.Solid, line))
      return refuse(rfAreaLine,
                    quoted(rfAreaLine) + "不是" + solid->DisplayName + "的面积结果行号");
    input.AreaLine = line;
  }
  input.Material = std::move(fields[rfMaterial]);
  if (!fields[rfDensity].empty()) {
    double density = 0;
    if (!FiniteNumber(fields[rfDensity], density) || density < 0)
      return refuse(rfDensity, quoted(rfDensity) + "不是不小于 0 的数");
    if (density > kMaxDensity)
      return refuse(rfDensity, quoted(rfDensity) + AboveMessage(kMaxDensity));
    input.Density = density;
  }
  input.Note = std::move(fields[rfNote]);
  if (version_ >= 2) {
    input.QuantityUnit = std::move(fields[rfQuantityUnit]);
    if (fields[rfDeduction] != "" && fields[rfDeduction] != "1")
      return refuse(rfDeduction, quoted(rfDeduction) + "应为空或 1");
    input.Deduction = fields[rfDeduction] == "1";
    input.Section = std::move(fields[rfSection]);
    input.BillCode = std::move(fields[rfBillCode]);
  }
  for (std::size_t slot = 0; slot + firstSlot < fields.size(); ++slot)
    input.Texts[slot] = TypedText(fields[firstSlot + slot]);
  // Every field was checked above; what is left is the list's own bounds (a row that, written
  // back with its numbers in their usual form, would be too long). The row is computed as it
  // goes in.
  try {
    AppendRow(std::move(input));
  } catch (const std::exception& error) {
    return Refuse(number, error.what());
  }
  return true;
}

std::string TListParser::TypedText(std::string& text) const {
  const std::string& current = geometry::DecimalSeparator();
  return separator_ == current ? std::move(text) : WithSeparator(text, separator_, current);
}

bool TListParser::FieldCount(std::string_view keyword, const std::vector<std::string>& fields,
                             std::size_t expected, std::size_t number) {
  if (fields.size() == expected) return true;
  return Refuse(number, "记录“" + std::string(keyword) + "”应有 " + std::to_string(expected) +
                            " 个字段，却有 " + std::to_string(fields.size()) + " 个");
}

bool TListParser::ListSetting(std::string_view keyword, std::vector<std::string>& fields,
                              std::size_t number) {
  if (!list_.empty()) return Refuse(number, "记录“" + std::string(keyword) + "”必须写在各行之前");
  if (keyword == kBillRounding) {
    if (!FieldCount(keyword, fields, 1, number)) return false;
    if (sawBillRounding_) return Refuse(number, "记录“" + std::string(keyword) + "”重复出现");
    sawBillRounding_ = true;
    if (fields[0] != "0" && fields[0] != "1")
      return RefuseField(number, 1, "按清单取位", "“" + Shown(fields[0]) + "”应为 0 或 1");
    list_.SetBillRounding(fields[0] == "1");
    return true;
  }
  if (keyword == kQuantityUnit) {
    if (!FieldCount(keyword, fields, 2, number)) return false;
    if (units_.size() >= kMaxQuantityUnits)
      return Refuse(number, "计量单位超过 " + std::to_string(kMaxQuantityUnits) + " 种");
    int decimals = 0;
    if (!WholeNumber(fields[1], decimals) || decimals < 0 || decimals > kMaxUnitDecimals)
      return RefuseField(number, 2, "小数位数",
                         "“" + Shown(fields[1]) + "”不是 0 到 " + std::to_string(kMaxUnitDecimals) +
                             " 之间的整数");
    if (fields[0].empty()) return Refuse(number, "计量单位的名称不能为空");
    if (!unitNames_.insert(fields[0]).second)
      return Refuse(number, "计量单位“" + Shown(fields[0]) + "”出现了两次");
    units_.push_back({std::move(fields[0]), decimals});
    return true;
  }
  if (keyword == kSection) {
    if (!FieldCount(keyword, fields, 1, number)) return false;
    if (list_.Sections().size() >= kMaxSections)
      return Refuse(number, "分部超过 " + std::to_string(kMaxSections) + " 个");
    if (fields[0].empty()) return RefuseField(number, 1, "分部", "是空的");
    if (list_.SectionNameProblem(fields[0]))
      return RefuseField(number, 1, "分部", "“" + Shown(fields[0]) + "”重复出现");
    list_.AddSection(std::move(fields[0]));
    return true;
  }
  // A bill item: code, name, features, unit.
  if (!FieldCount(keyword, fields, 4, number)) return false;
  if (list_.BillItems().size() >= kMaxBillItems)
    return Refuse(number, "清单项超过 " + std::to_string(kMaxBillItems) + " 个");
  TBillItem item{std::move(fields[0]), std::move(fields[1]), std::move(fields[2]),
                 std::move(fields[3])};
  if (const std::optional<std::string> problem = BillItemProblem(item))
    return Refuse(number, *problem);
  if (list_.BillItemOf(item.Code))
    return RefuseField(number, 1, "项目编码", "“" + Shown(item.Code) + "”重复出现");
  list_.AddBillItem(std::move(item));
  return true;
}

bool TListParser::ExpressionRow(std::vector<std::string>& fields, std::size_t number) {
  if (!FieldCount(kExpressionRow, fields, efFieldCount, number)) return false;
  if (list_.size() >= kMaxRows)
    return Refuse(number, "清单超过 " + std::to_string(kMaxRows) + " 行");
  const auto refuse = [&](TExpressionField field, std::string message) {
    return RefuseField(number, field + 1, kExpressionFieldNames[field], std::move(message));
  };
  const auto quoted = [&](TExpressionField field) { return "“" + Shown(fields[field]) + "”"; };

  TRowInput input = NewExpressionRowInput(TypedText(fields[efExpression]));
  input.Element = std::move(fields[efElement]);
  input.QuantityUnit = std::move(fields[efQuantityUnit]);
  if (fields[efMillimetres] != "" && fields[efMillimetres] != "mm")
    return refuse(efMillimetres, quoted(efMillimetres) + "应为空或 mm");
  input.InMillimetres = fields[efMillimetres] == "mm";
  if (!WholeNumber(fields[efCount], input.Count) || input.Count < 1 || input.Count > kMaxCount)
    return refuse(efCount,
                  quoted(efCount) + "不是 1 到 " + std::to_string(kMaxCount) + " 之间的整数");
  if (!FiniteNumber(fields[efLossFactor], input.LossFactor) || input.LossFactor <= 0)
    return refuse(efLossFactor, quoted(efLossFactor) + "不是大于 0 的数");
  if (input.LossFactor > kMaxLossFactor)
    return refuse(efLossFactor, quoted(efLossFactor) + AboveMessage(kMaxLossFactor));
  input.Material = std::move(fields[efMaterial]);
  if (!fields[efDensity].empty()) {
    double density = 0;
    if (!FiniteNumber(fields[efDensity], density) || density < 0)
      return refuse(efDensity, quoted(efDensity) + "不是不小于 0 的数");
    if (density > kMaxDensity)
      return refuse(efDensity, quoted(efDensity) + AboveMessage(kMaxDensity));
    input.Density = density;
  }
  if (fields[efDeduction] != "" && fields[efDeduction] != "1")
    return refuse(efDeduction, quoted(efDeduction) + "应为空或 1");
  input.Deduction = fields[efDeduction] == "1";
  input.Section = std::move(fields[efSection]);
  input.BillCode = std::move(fields[efBillCode]);
  input.Note = std::move(fields[efNote]);
  try {
    AppendRow(std::move(input));
  } catch (const std::exception& error) {
    return Refuse(number, error.what());
  }
  return true;
}

bool TListParser::End(const std::vector<std::string>& fields, std::size_t number) {
  std::size_t count = 0;
  if (fields.size() != 1 || !WholeNumber(fields[0], count) || count != records_) {
    // Records lost between the start and the end read like a cut-off file: the same offer to
    // open what is there applies.
    fault_ = {std::string(kTruncatedFile), number};
    truncated_ = true;
    return false;
  }
  sawEnd_ = true;
  return true;
}

bool TListParser::Finish(std::size_t lines, std::size_t endLine) {
  if (!sawMagic_) {
    fault_ = {"文件是空的，不是 Qelvaro 工程量清单文件", 1};
    return false;
  }
  if (NeedsEndRecord() && !sawEnd_) {
    fault_ = {std::string(kTruncatedFile), endLine};
    truncated_ = true;
    return false;
  }
  return FinishPart(lines);
}

bool TListParser::FinishPart(std::size_t lines) {
  if (!sawMagic_) return false;
  if (const std::optional<std::string> problem = HeaderProblem(header_))
    return Refuse(lines, *problem);
  if (const std::optional<std::string> problem = MaterialTableProblem(materials_))
    return Refuse(lines, *problem);
  list_.SetMaterials(std::move(materials_));
  list_.SetHeader(std::move(header_));
  // A list without rows takes its unit table here; one with rows took it before its first row.
  if (!units_.empty()) list_.SetQuantityUnits(std::exchange(units_, {}));
  return true;
}

// The unit table's records come before the rows (a setting after a row is refused), so the table
// is complete at the first row: put in place then, every row is counted in with its own unit's
// decimals once, rather than with the default ones and then all over again at the end.
void TListParser::AppendRow(TRowInput input) {
  if (!units_.empty()) list_.SetQuantityUnits(std::exchange(units_, {}));
  list_.Append(std::move(input));
}

// Cuts the bytes into lines (LF or CR LF), keeps the limits and reports progress.
class TLineSplitter {
 public:
  TLineSplitter(std::uint64_t total, const TProgress& progress)
      : total_(total), progress_(progress) {}

  // False when the reading stops: refused or cancelled.
  bool Feed(std::string_view chunk) {
    if (bytes_ == 0 && pending_.empty()) {
      // A byte-order mark some editors put first.
      if (chunk.starts_with("\xEF\xBB\xBF")) {
        chunk.remove_prefix(3);
        bytes_ += 3;
      }
    }
    while (!chunk.empty()) {
      const std::size_t end = chunk.find('\n');
      const std::string_view piece = chunk.substr(0, end);
      if (pending_.size() + piece.size() > kMaxLineBytes)
        return TooLong(pending_.empty() ? piece : std::string_view(pending_));
      if (end == std::string_view::npos) {
        pending_ += piece;
        bytes_ += piece.size();
        return true;
      }
      bytes_ += end + 1;
      chunk.remove_prefix(end + 1);
      if (bytes_ > kMaxFileBytes) return TooBig();
      bool ok;
      if (pending_.empty()) {
        ok = Line(piece);
      } else {
        pending_ += piece;
        ok = Line(pending_);
        pending_.clear();
      }
      if (!ok) return false;
    }
    if (bytes_ > kMaxFileBytes) return TooBig();
    return true;
  }

  // Takes the last line, which may lack its line end: a file that must end with the closing
  // record and stops within a line is cut off, and that line is not read at all (its last
  // number may be cut short).
  bool Finish() {
    bool unterminated = false;
    if (!pending_.empty()) {
      if (parser_.SawMagic() && parser_.NeedsEndRecord()) {
        parser_.SetTruncated(lines_ + 1);
        pending_.clear();
        return false;
      }
      if (!Line(pending_)) return false;
      // The file stops within the line just read (only the first line is read so), so a
      // missing closing record is reported at that line, not at one the file does not have.
      unterminated = true;
    }
    pending_.clear();
    if (progress_ && !progress_(bytes_, total_)) {
      cancelled_ = true;
      return false;
    }
    return parser_.Finish(lines_, unterminated ? lines_ : lines_ + 1);
  }

  TReadOutcome Outcome(bool complete) {
    TReadOutcome outcome;
    if (complete) {
      if (!parser_.SawEnd())
        outcome.Note = "这个清单文件没有结束记录，无法确认它是完整的；另存后即有";
      outcome.List = std::move(parser_.List());
    } else if (cancelled_) {
      outcome.Cancelled = true;
    } else {
      outcome.Error = parser_.Fault().Message;
      outcome.ErrorLine = parser_.Fault().Line;
      if (!own_.Message.empty()) {
        outcome.Error = own_.Message;
        outcome.ErrorLine = own_.Line;
      } else if (parser_.Truncated()) {
        outcome.Truncated = true;
        if (parser_.FinishPart(lines_)) outcome.Partial = std::move(parser_.List());
      }
    }
    return outcome;
  }

 private:
  bool Line(std::string_view line) {
    ++lines_;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (progress_ && lines_ % kLinesPerReport == 0 && !progress_(bytes_, total_)) {
      cancelled_ = true;
      return false;
    }
    return parser_.Line(line, lines_);
  }
  bool TooLong(std::string_view start) {
    const std::size_t line = lines_ + 1;
    if (line == 1 && !start.starts_with(kListFileMagic))
      own_ = {LinePrefix(1) + "这不是 Qelvaro 工程量清单文件", 1};
    else
      own_ = {
          LinePrefix(line) + "这一行超过 " + std::to_string(kMaxLineBytes) + " 字节，文件已损坏",
          line};
    return false;
  }
  bool TooBig() {
    own_ = {LinePrefix(lines_) + "文件超过 " + std::to_string(kMaxFileBytes / (1024 * 1024)) +
                " MiB，不是本程序写的工程量清单",
            lines_};
    return false;
  }

  std::uint64_t total_;
  const TProgress& progress_;
  std::uint64_t bytes_ = 0;
  std::size_t lines_ = 0;
  std::string pending_;
  bool cancelled_ = false;
  TFault own_;
  TListParser parser_;
};

}  // namespace

TReadOutcome ParseListFile(std::string_view text, const TProgress& progress) {
  TLineSplitter splitter(text.size(), progress);
  const bool complete = splitter.Feed(text) && splitter.Finish();
  return splitter.Outcome(complete);
}

TReadOutcome ReadListFile(std::istream& in, std::uint64_t totalBytes, const TProgress& progress) {
  TLineSplitter splitter(totalBytes, progress);
  std::vector<char> buffer(64 * 1024);
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    if (got == 0) break;
    if (!splitter.Feed(std::string_view(buffer.data(), got))) return splitter.Outcome(false);
  }
  if (in.bad()) {
    TReadOutcome outcome;
    outcome.Error = "读取文件时出错";
    return outcome;
  }
  const bool complete = splitter.Finish();
  return splitter.Outcome(complete);
}

}  // namespace takeoff
