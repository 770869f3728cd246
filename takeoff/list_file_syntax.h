// The list file's record keywords, row field order and escaping, shared by its reader and
// writer.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace takeoff::list_file {

inline constexpr std::string_view kDecimalSeparator = "decimal-separator";
inline constexpr std::string_view kProject = "project";
inline constexpr std::string_view kAuthor = "author";
inline constexpr std::string_view kNote = "note";
inline constexpr std::string_view kMaterial = "material";
inline constexpr std::string_view kRow = "row";
// Since version 2.
inline constexpr std::string_view kBillRounding = "bill-rounding";
inline constexpr std::string_view kQuantityUnit = "unit";
inline constexpr std::string_view kSection = "section";
inline constexpr std::string_view kBillItem = "bill";
inline constexpr std::string_view kExpressionRow = "expr";
// Since version 3: the closing record: the number of records before it (the first line, comments and empty lines
// not counted). A file cut off anywhere lacks it or has a count that does not match.
inline constexpr std::string_view kEndRecord = "end";

// A row record's fields after its keyword; the slot texts follow them, at most eight. Version 1
// has the first ten, version 2 four more before the slots.
enum TRowField : std::size_t {
  rfElement,
  rfSolid,
  rfUnit,
  rfCount,
  rfLossFactor,
  rfVolumeLine,
  rfAreaLine,
  rfMaterial,
  rfDensity,
  rfNote,
  rfFirstSlotVersion1,
  rfQuantityUnit = rfFirstSlotVersion1,
  rfDeduction,
  rfSection,
  rfBillCode,
  rfFirstSlot,
};
// The fields' names in messages.
inline constexpr std::array<std::string_view, rfFirstSlot> kRowFieldNames = {
    "构件", "形体", "单位", "数量",     "损耗系数", "体积行", "面积行",
    "材料", "密度", "备注", "计量单位", "扣减",     "分部",   "项目编码"};

// An expression row record's fields after its keyword.
enum TExpressionField : std::size_t {
  efElement,
  efExpression,
  efQuantityUnit,
  efMillimetres,  // "mm" or empty
  efCount,
  efLossFactor,
  efMaterial,
  efDensity,
  efDeduction,  // "1" or empty
  efSection,
  efBillCode,
  efNote,
  efFieldCount,
};
inline constexpr std::array<std::string_view, efFieldCount> kExpressionFieldNames = {
    "构件", "计算式", "计量单位", "mm",   "数量",     "损耗系数",
    "材料", "密度",   "扣减",     "分部", "项目编码", "备注"};

// The field with backslash, tab, line feed and carriage return written as \\, \t, \n and \r,
// every other control character and every byte that is not part of well-formed UTF-8 as \xHH,
// so that a field is one printable line whatever it holds.
void AppendEscaped(std::string& out, std::string_view field);

// The field's bytes with its escapes undone into `out`; false for a backslash that starts no
// escape.
bool Unescape(std::string_view field, std::string& out);

// The length of the well-formed UTF-8 sequence at the start of `text` (1 to 4), or 0.
std::size_t Utf8SequenceLength(std::string_view text);

// A number as the shortest text that reads back as the same double ("2500", "1.02").
std::string NumberText(double value);

// The text with every `from` separator written as `to` and every `to` as `from`: a text typed
// under one decimal separator, as the program reads under the other. The window lets only the
// separator in force into a slot, so swapping both ways keeps a text that did not read before
// from reading now.
std::string WithSeparator(std::string_view text, std::string_view from, std::string_view to);

}  // namespace takeoff::list_file
