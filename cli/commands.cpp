#include "cli/commands.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <vector>

#include "cli/calculation.h"
#include "cli/column_names.h"
#include "cli/csv_reader.h"
#include "cli/list_totals.h"
#include "takeoff/main_lines.h"
#include "takeoff/result_lines.h"
#include "cli/quantity_columns.h"
#include "cli/solid_names.h"
#include "cli/text_output.h"
#include "geometry/computation.h"
#include "takeoff/limits.h"

namespace cli {
namespace {

using geometry::kResultLineCount;
using takeoff::MainLinesOf;
using takeoff::TMainLines;
using geometry::kSlotCount;

std::size_t SlotCountOf(const geometry::TSolidInfo& solid) {
  return solid.SlotCaptions.size();
}

// "长方体只有3个输入框", the start of the messages for texts beyond a solid's slots.
std::string HasSlots(const geometry::TSolidInfo& solid) {
  return solid.DisplayName + "只有" + std::to_string(SlotCountOf(solid)) + "个输入框";
}

// The slot texts a report names: the solid's own, or for an unknown solid those up to the last
// non-empty one.
std::size_t ReportedSlots(const geometry::TSolidInfo* solid, const geometry::TSlotTexts& texts) {
  if (solid != nullptr) return SlotCountOf(*solid);
  std::size_t count = kSlotCount;
  while (count > 0 && texts[count - 1].empty()) --count;
  return count;
}

// The computation behind each line, so other programs can show the formula and the values put
// into it as the calculation sheet does.
std::vector<geometry::TLineComputation> LineComputations(std::string_view solidName,
                                                       const geometry::TSlotTexts& texts,
                                                       const TCalculation& result) {
  const geometry::TSolidInfo* solid = geometry::SolidCatalog::FindByDisplayName(solidName);
  if (solid == nullptr) return {};
  geometry::TCalcOutcome outcome;
  for (const TPanelLine& line : result.Lines())
    outcome.ResultLines.push_back({line.Index, line.Prefix, line.Number});
  return geometry::DescribeComputation(*solid, texts, outcome);
}

// ,"formula":"V = π × R² × h","substituted":"π × 300² × 3000" and, where the line needs them,
// the intermediates' steps and the mark of an approximation.
void WriteJsonComputation(TByteSink& out, const std::vector<geometry::TLineComputation>& lines,
                          int index) {
  for (const geometry::TLineComputation& line : lines) {
    if (line.LineIndex != index) continue;
    out.Write(",\"formula\":");
    WriteJsonString(out, line.Formula.Symbol + " = " + line.Formula.Symbolic);
    out.Write(",\"substituted\":");
    WriteJsonString(out, line.Formula.Substituted);
    if (!line.Intermediates.empty()) {
      out.Write(",\"intermediates\":[");
      for (std::size_t i = 0; i < line.Intermediates.size(); ++i) {
        if (i > 0) out.Write(',');
        WriteJsonString(out, geometry::StepText(line.Intermediates[i]));
      }
      out.Write(']');
    }
    if (line.Approximate) out.Write(",\"approximate\":true");
    if (!line.Case.empty()) {
      out.Write(",\"case\":");
      WriteJsonString(out, line.Case);
    }
  }
}

// ,"checks":[{"slot":"D=","typed":"99","derived":"20","formula":"D = 2 × R","verdict":"不一致",
// "difference":"差 395 %","note":"…"}]: the solid's redundant dimensions against the others.
void WriteJsonChecks(TByteSink& out, const geometry::TSolidInfo& solid,
                     const geometry::TSlotTexts& texts) {
  out.Write(",\"checks\":[");
  bool first = true;
  for (const geometry::TDimensionCheck& check : geometry::CheckDimensions(solid, texts)) {
    if (!first) out.Write(',');
    first = false;
    out.Write("{\"slot\":");
    WriteJsonString(out, check.Caption);
    out.Write(",\"typed\":");
    WriteJsonString(out, check.Typed);
    out.Write(",\"derived\":");
    WriteJsonString(out, check.Implied);
    out.Write(",\"formula\":");
    WriteJsonString(out, check.ImpliedFormula);
    out.Write(",\"verdict\":");
    WriteJsonString(out, geometry::VerdictText(check.Verdict));
    if (!check.Difference.empty()) {
      out.Write(",\"difference\":");
      WriteJsonString(out, check.Difference);
    }
    out.Write(",\"note\":");
    WriteJsonString(out, check.Note);
    out.Write('}');
  }
  out.Write(']');
}

// The 尺寸校核 cell of a computed row into `cell`: "一致" when every check agrees, the
// disagreeing ones joined by "；" otherwise, and nothing for a solid without redundant
// dimensions.
void CheckCell(const geometry::TSolidInfo& solid, const geometry::TSlotTexts& texts,
               std::string& cell) {
  cell.clear();
  if (solid.Formulas.Checks.empty()) return;
  if (!geometry::AppendDisagreeingChecks(solid, texts, cell, "；")) cell = "一致";
}

// The result line with the panel index `index`, or nullptr where there is none.
const TPanelLine* LineAt(const TCalculation& result, int index) {
  for (const TPanelLine& line : result.Lines())
    if (line.Index == index) return &line;
  return nullptr;
}

void WriteJsonNumberOrNull(TByteSink& out, const TPanelLine* line) {
  if (line != nullptr)
    WriteJsonNumber(out, line->Number);
  else
    out.Write("null");
}

// `lines`: the result lines that are the row's volume and area (the solid's own unless the list
// names others).
void WriteJsonCalculation(TByteSink& out, const geometry::TSolidInfo* solid,
                          std::string_view solidName, const geometry::TSlotTexts& texts,
                          std::size_t slotCount, const TCalculation& result,
                          const TMainLines& lines) {
  out.Write("\"solid\":");
  WriteJsonString(out, solidName);
  out.Write(",\"slots\":[");
  for (std::size_t i = 0; i < slotCount; ++i) {
    if (i > 0) out.Write(',');
    WriteJsonString(out, texts[i]);
  }
  out.Write(']');
  if (result.Failed()) {
    out.Write(",\"failure\":");
    WriteJsonString(out, FailureName(result.Failure));
    out.Write(",\"error\":");
    WriteJsonString(out, result.ErrorText);
    return;
  }
  out.Write(",\"lines\":[");
  const std::vector<geometry::TLineComputation> computation =
      LineComputations(solidName, texts, result);
  bool first = true;
  for (const TPanelLine& line : result.Lines()) {
    if (!first) out.Write(',');
    first = false;
    out.Write("{\"index\":");
    out.Write(std::to_string(line.Index));
    out.Write(",\"prefix\":");
    WriteJsonString(out, line.Prefix);
    out.Write(",\"value\":");
    WriteJsonString(out, line.Value);
    out.Write(",\"number\":");
    WriteJsonNumber(out, line.Number);
    out.Write(",\"text\":");
    WriteJsonString(out, LineText(line));
    WriteJsonComputation(out, computation, line.Index);
    out.Write('}');
  }
  out.Write(']');
  out.Write(",\"volume\":");
  WriteJsonNumberOrNull(out, LineAt(result, lines.Volume));
  out.Write(",\"area\":");
  WriteJsonNumberOrNull(out, LineAt(result, lines.Area));
  if (solid != nullptr) WriteJsonChecks(out, *solid, texts);
}

// A column named by a slot caption: for each row it gives the slot of that caption in the row's
// solid.
struct TCaptionColumn {
  std::string Caption;  // as CaptionKey gives it
  std::size_t Column = 0;
};

// The roles of the input's columns, found from its header.
struct TColumns {
  std::size_t Count = 0;
  long Solid = -1;
  std::array<long, kSlotCount> Slots{};  // -1 where the input has no such column
  std::vector<TCaptionColumn> Captions;
  std::vector<bool> PassedThrough;  // neither the solid nor a slot
  std::vector<std::string> Names;   // as written
  std::vector<std::string> Keys;    // without the blanks around them, for JSON
  TQuantityColumns Quantities;      // the quantity list's own columns
  long VolumeLine = -1;             // 体积取值: which result line is the row's volume
  long AreaLine = -1;               // 面积取值: which is its area ("无": none)
};

TColumns ReadHeader(const TCsvReader& reader, TByteSink& err, std::string_view inputName) {
  TColumns columns;
  columns.Count = reader.FieldCount();
  columns.Slots.fill(-1);
  std::vector<std::string> seen;  // the role of every column, to find one named twice
  std::string quantityTwice;      // a quantity column named twice, which matters in a take-off
  for (std::size_t i = 0; i < columns.Count; ++i) {
    const std::string& name = reader.Field(i);
    columns.Names.push_back(name);
    const std::string key(TrimBlanks(name));
    columns.Keys.push_back(key);
    const TColumnName role = ClassifyColumnName(key);
    std::string roleKey;
    switch (role.Kind) {
      case TColumnKind::Solid:
        columns.Solid = static_cast<long>(i);
        roleKey = "solid";
        break;
      case TColumnKind::Slot:
        columns.Slots[role.Slot] = static_cast<long>(i);
        roleKey = "s" + std::to_string(role.Slot + 1);
        break;
      case TColumnKind::Caption:
        columns.Captions.push_back({role.Caption, i});
        roleKey = "caption " + role.Caption;
        break;
      case TColumnKind::VolumeLine:
        columns.VolumeLine = static_cast<long>(i);
        roleKey = "volume-line";
        break;
      case TColumnKind::AreaLine:
        columns.AreaLine = static_cast<long>(i);
        roleKey = "area-line";
        break;
      case TColumnKind::PassedThrough:
        if (const std::optional<TQuantityField> field = QuantityFieldOf(key)) {
          long& column = columns.Quantities[*field];
          if (column == -1)
            column = static_cast<long>(i);
          else
            quantityTwice = key;
        }
        break;
      case TColumnKind::Unknown:
        err.Write("qelvaro-calc: ");
        err.Write(inputName);
        err.Write(": 第" + std::to_string(reader.Line()) + "行：不认识的列名“" + name +
                  "”，该列原样输出\n");
        break;
    }
    columns.PassedThrough.push_back(roleKey.empty());
    if (roleKey.empty()) continue;
    for (const std::string& other : seen)
      if (other == roleKey) throw TCsvError(reader.Line(), "列“" + key + "”出现了两次");
    seen.push_back(roleKey);
  }
  if (columns.Solid == -1) throw TCsvError(reader.Line(), "表头中没有形体列（solid或形体）");
  if (columns.Quantities.Present() && !quantityTwice.empty())
    throw TCsvError(reader.Line(), "列“" + quantityTwice + "”出现了两次");
  return columns;
}

std::string_view FieldOr(const TCsvReader& reader, long column) {
  if (column < 0 || static_cast<std::size_t>(column) >= reader.FieldCount()) return {};
  return reader.Field(static_cast<std::size_t>(column));
}

// A spreadsheet saves an empty row as separators only; such a row is a blank line.
bool AllFieldsEmpty(const TCsvReader& reader) {
  for (std::size_t i = 0; i < reader.FieldCount(); ++i)
    if (!reader.Field(i).empty()) return false;
  return true;
}

bool NextRecord(TCsvReader& reader) {
  while (reader.Next())
    if (!AllFieldsEmpty(reader)) return true;
  return false;
}

// Everything a row needs, kept from row to row so a long list allocates little.
struct TRowState {
  geometry::TSlotTexts Texts;
  TCalculation Result;
  std::string Scratch;
  std::array<std::string, kResultLineCount> Numbers;  // the number columns' texts
  // Per solid and line index, the prefix found to need neither quotes nor the formula guard.
  std::array<std::array<std::string, kResultLineCount>, geometry::kSolidCount> PlainPrefixes;
  TQuantities Quantities;                             // in a take-off, for a row that computed
  bool HasQuantities = false;
  TMainLines Lines;  // the row's volume and area lines
};

// The row's volume and area lines: the solid's own, or those its 体积取值 and 面积取值 cells
// name. False, with the row failed, when a cell names no such line of the solid.
bool TakeLineChoices(const TCsvReader& reader, const TColumns& columns,
                     const geometry::TSolidInfo& solid, TRowState& row) {
  row.Lines = takeoff::MainLinesFor(solid.Kind, row.Texts);
  const auto choose = [&](long column, bool volume, int& line) {
    const std::string_view text = TrimBlanks(FieldOr(reader, column));
    if (text.empty()) return true;
    if (!volume && (text == "无" || text == "none")) {
      line = -1;
      return true;
    }
    if (const std::optional<int> found = takeoff::FindResultLine(solid.Kind, text, volume)) {
      line = *found;
      return true;
    }
    row.Result.Fail(TFailure::InvalidQuantity,
                    std::string(volume ? "体积取值" : "面积取值") + "“" + std::string(text) +
                        "”不是" + solid.DisplayName + (volume ? "的体积结果行" : "的面积结果行"));
    return false;
  };
  return choose(columns.VolumeLine, true, row.Lines.Volume) &&
         choose(columns.AreaLine, false, row.Lines.Area);
}

// Adds the texts of the caption columns to the slots of the row's solid. False, with the row
// failed, when a caption column names no slot of the solid or contradicts an s-column.
bool TakeCaptionColumns(const TCsvReader& reader, const TColumns& columns,
                        const geometry::TSolidInfo& solid, TRowState& row) {
  for (const TCaptionColumn& column : columns.Captions) {
    const std::string_view text = FieldOr(reader, static_cast<long>(column.Column));
    if (text.empty()) continue;
    const int slot = SlotOfCaption(solid, column.Caption);
    if (slot < 0) {
      row.Result.Fail(TFailure::UnknownSlot, solid.DisplayName + "没有输入框" + column.Caption +
                                                 "，列“" + columns.Keys[column.Column] + "”应为空");
      return false;
    }
    std::string& slotText = row.Texts[static_cast<std::size_t>(slot)];
    if (!slotText.empty() && slotText != text) {
      row.Result.Fail(TFailure::SlotTwice, "列“" + columns.Keys[column.Column] + "”和列s" +
                                               std::to_string(slot + 1) + "给同一输入框不同的文字");
      return false;
    }
    slotText.assign(text);
  }
  return true;
}

const geometry::TSolidInfo* CalculateRow(const TCsvReader& reader, const TColumns& columns,
                                         TRowState& row) {
  TCalculation& result = row.Result;
  row.HasQuantities = false;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    // Most rows leave some slots empty; clearing is cheaper than assigning nothing.
    const std::string_view text = FieldOr(reader, columns.Slots[slot]);
    if (text.empty())
      row.Texts[slot].clear();
    else
      row.Texts[slot].assign(text);
  }
  const std::string_view name = FieldOr(reader, columns.Solid);
  const geometry::TSolidInfo* solid = FindSolid(name);

  if (reader.FieldCount() > columns.Count) {
    result.Fail(TFailure::TooManyFields, "这一行有" + std::to_string(reader.FieldCount()) +
                                             "个字段，表头只有" + std::to_string(columns.Count) +
                                             "个");
    return solid;
  }
  if (solid == nullptr) {
    result.Fail(TFailure::UnknownSolid, "不认识的形体“" + std::string(name) + "”");
    return solid;
  }
  if (!TakeCaptionColumns(reader, columns, *solid, row)) return solid;
  if (!TakeLineChoices(reader, columns, *solid, row)) return solid;
  for (std::size_t slot = SlotCountOf(*solid); slot < kSlotCount; ++slot) {
    if (row.Texts[slot].empty()) continue;
    result.Fail(TFailure::TooManySlots,
                HasSlots(*solid) + "，s" + std::to_string(slot + 1) + "应为空");
    return solid;
  }
  if (columns.Quantities.Present()) {
    std::array<std::string_view, kQuantityFieldCount> fields;
    for (std::size_t i = 0; i < kQuantityFieldCount; ++i)
      fields[i] = FieldOr(reader, columns.Quantities.Column[i]);
    if (std::optional<std::string> problem = ReadQuantityFields(fields, row.Quantities)) {
      result.Fail(TFailure::InvalidQuantity, std::move(*problem));
      return solid;
    }
  }
  Calculate(*solid, row.Texts, result);
  if (columns.Quantities.Present() && !result.Failed()) {
    const TPanelLine* volume = LineAt(result, row.Lines.Volume);
    const TPanelLine* area = LineAt(result, row.Lines.Area);
    if (!ComputeQuantities(volume != nullptr ? volume->Number : 0,
                           area != nullptr ? std::optional<double>(area->Number) : std::nullopt,
                           row.Quantities)) {
      result.Fail(TFailure::InvalidQuantity, takeoff::kQuantityOutOfRange);
      return solid;
    }
    row.HasQuantities = true;
  }
  return solid;
}

// The columns the output adds after the input's own.
void WriteCsvHeader(TByteSink& out, const TColumns& columns, char separator) {
  out.Write("\xEF\xBB\xBF");  // spreadsheets then read the Chinese texts as UTF-8
  for (std::size_t i = 0; i < columns.Count; ++i) {
    WriteCsvTextCell(out, columns.Names[i], separator);
    out.Write(separator);
  }
  for (int line = 0; line < kResultLineCount; ++line) {
    out.Write("line");
    out.Write(std::to_string(line));
    out.Write(separator);
  }
  out.Write("error");
  for (int line = 0; line < kResultLineCount; ++line) {
    out.Write(separator);
    out.Write("value");
    out.Write(std::to_string(line));
  }
  out.Write(separator);
  out.Write("volume");
  out.Write(separator);
  out.Write("area");
  if (columns.Quantities.Present()) WriteQuantityTitles(out, separator);
  out.Write(separator);
  out.Write("尺寸校核");
  out.Write("\r\n");
}

void WriteCsvRow(TByteSink& out, const TCsvReader& reader, const TColumns& columns,
                 const geometry::TSolidInfo* solid, TRowState& row, char separator) {
  for (std::size_t i = 0; i < columns.Count; ++i) {
    if (i < reader.FieldCount()) {
      // A field read outside quotes holds none of the bytes that need them: the reader's
      // separator is the output's.
      if (reader.FieldQuoted(i))
        WriteCsvTextCell(out, reader.Field(i), separator);
      else
        WriteUnquotedCsvTextCell(out, reader.Field(i), separator);
    }
    out.Write(separator);
  }
  std::array<const TPanelLine*, kResultLineCount> byIndex{};
  std::array<std::size_t, kResultLineCount> position{};  // in Lines(), for its number's text
  const std::span<const TPanelLine> lines = row.Result.Lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TPanelLine& line = lines[i];
    if (line.Index < 0 || line.Index >= kResultLineCount) continue;
    byIndex[line.Index] = &line;
    position[line.Index] = i;
  }
  // A number's text, and a result's value text, hold digits, '-', '+', blanks, "e", "E", "NAN",
  // "INF" and the decimal separator only, so they need no look for quotes unless the separator
  // does.
  const std::string& decimal = geometry::DecimalSeparator();
  const bool plainNumbers =
      !NeedsCsvQuotes(decimal, separator) &&
      std::string_view("0123456789-+ eE.NAIF").find(separator) == std::string_view::npos;
  for (int index = 0; index < kResultLineCount; ++index) {
    const TPanelLine* line = byIndex[index];
    if (line != nullptr) {
      // A line's prefix is the same from row to row of a solid: once it is known to need
      // neither quotes nor the guard against formulas, the cell is written as it stands.
      std::string* plainPrefix = solid != nullptr ? &row.PlainPrefixes[solid->Kind][index] : nullptr;
      if (plainNumbers && plainPrefix != nullptr && !line->Prefix.empty() &&
          line->Prefix == *plainPrefix) {
        out.Write(line->Prefix);
        out.Write(line->Value);
      } else {
        row.Scratch.assign(line->Prefix);
        row.Scratch.append(line->Value);
        WriteCsvTextCell(out, row.Scratch, separator);
        const std::string_view formulaStarts = "=+-@\t\r";
        if (plainPrefix != nullptr && !line->Prefix.empty() &&
            formulaStarts.find(line->Prefix.front()) == std::string_view::npos &&
            !NeedsCsvQuotes(line->Prefix, separator))
          *plainPrefix = line->Prefix;
      }
    }
    out.Write(separator);
  }
  WriteCsvTextCell(out, row.Result.ErrorText, separator);
  // The numbers in full precision, with the results' decimal separator; each is formatted once.
  std::array<std::string_view, kResultLineCount> numbers{};
  for (int line = 0; line < kResultLineCount; ++line) {
    if (byIndex[line] == nullptr) continue;
    const std::string& shortest = row.Result.ShortestNumber(position[line]);
    if (decimal == ".") {
      numbers[line] = shortest;
      continue;
    }
    std::string& text = row.Numbers[line];
    text = shortest;
    if (const std::size_t point = text.find('.'); point != std::string::npos)
      text.replace(point, 1, decimal);
    numbers[line] = text;
  }
  auto writeNumber = [&](std::string_view number) {
    out.Write(separator);
    if (plainNumbers)
      out.Write(number);
    else if (!number.empty())
      WriteCsvField(out, number, separator);
  };
  for (const std::string_view number : numbers) writeNumber(number);
  const bool computed = solid != nullptr && !row.Result.Failed();
  const TMainLines main = computed ? row.Lines : TMainLines{};
  writeNumber(main.Volume >= 0 ? numbers[main.Volume] : std::string_view());
  writeNumber(main.Area >= 0 ? numbers[main.Area] : std::string_view());
  if (columns.Quantities.Present())
    WriteQuantityCells(out, row.HasQuantities ? &row.Quantities : nullptr, separator);
  out.Write(separator);
  if (computed) {
    CheckCell(*solid, row.Texts, row.Scratch);
    WriteCsvTextCell(out, row.Scratch, separator);
  }
  out.Write("\r\n");
}

void WriteJsonRow(TByteSink& out, const TCsvReader& reader, const TColumns& columns,
                  const geometry::TSolidInfo* solid, TRowState& row) {
  out.Write("{\"line\":");
  out.Write(std::to_string(reader.Line()));
  out.Write(",\"columns\":{");
  bool first = true;
  for (std::size_t i = 0; i < columns.Count; ++i) {
    if (!columns.PassedThrough[i]) continue;
    if (!first) out.Write(',');
    first = false;
    WriteJsonString(out, columns.Keys[i]);
    out.Write(':');
    WriteJsonString(out, FieldOr(reader, static_cast<long>(i)));
  }
  out.Write("},");
  WriteJsonCalculation(out, solid,
                       solid != nullptr ? solid->DisplayName : FieldOr(reader, columns.Solid),
                       row.Texts, ReportedSlots(solid, row.Texts), row.Result, row.Lines);
  WriteQuantityJson(out, row.HasQuantities ? &row.Quantities : nullptr);
  out.Write("}\n");
}

}  // namespace

int RunList(bool json, TByteSink& out) {
  if (json) out.Write('[');
  for (const geometry::TSolidInfo& solid : geometry::SolidCatalog::All()) {
    if (json) {
      if (solid.Kind != 0) out.Write(',');
      out.Write("{\"solid\":");
      WriteJsonString(out, solid.DisplayName);
      out.Write(",\"alias\":");
      WriteJsonString(out, AliasOf(solid.Kind));
      out.Write(",\"slots\":[");
      for (std::size_t i = 0; i < solid.SlotCaptions.size(); ++i) {
        if (i > 0) out.Write(',');
        WriteJsonString(out, geometry::ShownText(solid.SlotCaptions[i]));
      }
      out.Write("]}");
      continue;
    }
    out.Write(solid.DisplayName);
    out.Write('\t');
    out.Write(AliasOf(solid.Kind));
    for (const std::string& caption : solid.SlotCaptions) {
      out.Write('\t');
      out.Write(geometry::ShownText(caption));
    }
    out.Write('\n');
  }
  if (json) out.Write("]\n");
  return kSucceeded;
}

int RunSingle(const TCommand& command, TByteSink& out, TByteSink& err) {
  const geometry::TSolidInfo* solid = FindSolid(command.Solid);
  if (solid == nullptr)
    throw TUnknownSolidError("不认识的形体“" + command.Solid + "”（qelvaro-calc --list 列出全部形体）");
  if (command.SlotTexts.size() > SlotCountOf(*solid))
    throw TUsageError(HasSlots(*solid) + "，给出了" + std::to_string(command.SlotTexts.size()) +
                      "个文字");
  geometry::TSlotTexts texts;
  for (std::size_t i = 0; i < command.SlotTexts.size(); ++i) texts[i] = command.SlotTexts[i];

  TCalculation result;
  Calculate(*solid, texts, result);
  if (command.Json) {
    out.Write('{');
    WriteJsonCalculation(out, solid, solid->DisplayName, texts, SlotCountOf(*solid), result,
                         takeoff::MainLinesFor(solid->Kind, texts));
    out.Write("}\n");
  } else if (result.Failed()) {
    err.Write(result.ErrorText);
    err.Write('\n');
  } else {
    for (const TPanelLine& line : result.Lines()) {
      out.Write(line.Prefix);
      out.Write(line.Value);
      out.Write('\n');
    }
    // The results stand as computed and standard output keeps exactly the window's lines; a
    // dimension that disagrees with the others is said on standard error.
    for (const std::string& summary : geometry::DisagreeingChecks(*solid, texts)) {
      err.Write("尺寸校核：");
      err.Write(summary);
      err.Write('\n');
    }
  }
  return result.Failed() ? kCalculationFailed : kSucceeded;
}

int RunCsv(const TCsvOptions& options, TByteSource& in, TByteSink& out, TByteSink& err,
           std::string_view inputName, const TTotalsOutput& totals) {
  bool anyFailed = false;
  try {
    TDecodingSource decoded(in, options.Encoding);
    TCsvReader reader(decoded, options.Separator);
    if (!NextRecord(reader)) throw TCsvError(1, "输入中没有表头行");
    const TColumns columns = ReadHeader(reader, err, inputName);
    const bool takeoff = columns.Quantities.Present();
    if (totals.Sink != nullptr && !takeoff)
      throw TCsvError(reader.Line(), "表头没有单位、数量和材料（或密度）列，算不出合计");
    const char separator = reader.Separator();
    if (!options.Json) WriteCsvHeader(out, columns, separator);
    TRowState row;
    TTotalsTally tally;
    while (NextRecord(reader)) {
      const geometry::TSolidInfo* solid = CalculateRow(reader, columns, row);
      anyFailed = anyFailed || row.Result.Failed();
      if (takeoff) {
        if (row.HasQuantities)
          tally.AddComputed(row.Quantities);
        else
          tally.AddFailed();
      }
      if (options.Json)
        WriteJsonRow(out, reader, columns, solid, row);
      else
        WriteCsvRow(out, reader, columns, solid, row, separator);
    }
    WriteTotals(totals, tally.Totals());
  } catch (const TCsvError& error) {
    out.Flush();
    err.Write("qelvaro-calc: ");
    err.Write(inputName);
    err.Write(": ");
    err.Write(error.what());
    err.Write('\n');
    return kUsageOrInputError;
  }
  return anyFailed ? kCalculationFailed : kSucceeded;
}

}  // namespace cli
