#include "cli/commands.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "cli/calculation.h"
#include "cli/csv_reader.h"
#include "cli/solid_names.h"
#include "cli/text_output.h"
#include "geometry/computation.h"

namespace cli {
namespace {

using geometry::kResultLineCount;
using geometry::kSlotCount;

std::size_t SlotCountOf(const geometry::TSolidInfo& solid) {
  return solid.SlotCaptions.size();
}

// "长方体 takes 3 slot texts", the start of the messages for texts beyond a solid's slots.
std::string TakesSlots(const geometry::TSolidInfo& solid) {
  const std::size_t count = SlotCountOf(solid);
  return solid.DisplayName + " takes " + std::to_string(count) +
         (count == 1 ? " slot text" : " slot texts");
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
std::vector<geometry::TLineComputation> DescribedLines(std::string_view solidName,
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
  }
}

void WriteJsonCalculation(TByteSink& out, std::string_view solidName,
                          const geometry::TSlotTexts& texts, std::size_t slotCount,
                          const TCalculation& result) {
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
      DescribedLines(solidName, texts, result);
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
}

// The roles of the input's columns, found from its header.
struct TColumns {
  std::size_t Count = 0;
  long Solid = -1;
  std::array<long, kSlotCount> Slots{};  // -1 where the input has no such column
  std::vector<bool> PassedThrough;       // neither the solid nor a slot
  std::vector<std::string> Names;
};

TColumns ReadHeader(const TCsvReader& reader) {
  TColumns columns;
  columns.Count = reader.FieldCount();
  columns.Slots.fill(-1);
  for (std::size_t i = 0; i < columns.Count; ++i) {
    const std::string& name = reader.Field(i);
    columns.Names.push_back(name);
    long* role = nullptr;
    if (EqualsIgnoringAsciiCase(name, "solid")) role = &columns.Solid;
    for (int slot = 1; slot <= kSlotCount; ++slot)
      if (EqualsIgnoringAsciiCase(name, "s" + std::to_string(slot)))
        role = &columns.Slots[slot - 1];
    columns.PassedThrough.push_back(role == nullptr);
    if (role == nullptr) continue;
    if (*role != -1) throw TCsvError(reader.Line(), "the column " + name + " appears twice");
    *role = static_cast<long>(i);
  }
  if (columns.Solid == -1) throw TCsvError(reader.Line(), "the header names no column solid");
  return columns;
}

std::string_view FieldOr(const TCsvReader& reader, long column) {
  if (column < 0 || static_cast<std::size_t>(column) >= reader.FieldCount()) return {};
  return reader.Field(static_cast<std::size_t>(column));
}

// Everything a row needs, kept from row to row so a long list allocates little.
struct TRowState {
  geometry::TSlotTexts Texts;
  TCalculation Result;
  std::string Scratch;
};

const geometry::TSolidInfo* CalculateRow(const TCsvReader& reader, const TColumns& columns,
                                         TRowState& row) {
  TCalculation& result = row.Result;
  for (int slot = 0; slot < kSlotCount; ++slot)
    row.Texts[slot].assign(FieldOr(reader, columns.Slots[slot]));
  const std::string_view name = FieldOr(reader, columns.Solid);
  const geometry::TSolidInfo* solid = FindSolid(name);

  if (reader.FieldCount() > columns.Count) {
    result.Fail(TFailure::TooManyFields, "the row has " + std::to_string(reader.FieldCount()) +
                                             " fields; the header has " +
                                             std::to_string(columns.Count));
    return solid;
  }
  if (solid == nullptr) {
    result.Fail(TFailure::UnknownSolid, "unknown solid \"" + std::string(name) + "\"");
    return solid;
  }
  for (std::size_t slot = SlotCountOf(*solid); slot < kSlotCount; ++slot) {
    if (row.Texts[slot].empty()) continue;
    result.Fail(TFailure::TooManySlots,
                TakesSlots(*solid) + "; s" + std::to_string(slot + 1) + " is not empty");
    return solid;
  }
  Calculate(*solid, row.Texts, result);
  return solid;
}

void WriteCsvRow(TByteSink& out, const TCsvReader& reader, const TColumns& columns,
                 TRowState& row) {
  for (std::size_t i = 0; i < columns.Count; ++i) {
    if (i < reader.FieldCount()) WriteCsvField(out, reader.Field(i));
    out.Write(',');
  }
  std::array<const TPanelLine*, kResultLineCount> byIndex{};
  for (const TPanelLine& line : row.Result.Lines())
    if (line.Index >= 0 && line.Index < kResultLineCount) byIndex[line.Index] = &line;
  for (const TPanelLine* line : byIndex) {
    if (line != nullptr) {
      row.Scratch.assign(line->Prefix);
      row.Scratch.append(line->Value);
      WriteCsvField(out, row.Scratch);
    }
    out.Write(',');
  }
  WriteCsvField(out, row.Result.ErrorText);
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
    WriteJsonString(out, columns.Names[i]);
    out.Write(':');
    WriteJsonString(out, FieldOr(reader, static_cast<long>(i)));
  }
  out.Write("},");
  WriteJsonCalculation(out, solid != nullptr ? solid->DisplayName : FieldOr(reader, columns.Solid),
                       row.Texts, ReportedSlots(solid, row.Texts), row.Result);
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
        WriteJsonString(out, geometry::ToCompositeText(solid.SlotCaptions[i]));
      }
      out.Write("]}");
      continue;
    }
    out.Write(solid.DisplayName);
    out.Write('\t');
    out.Write(AliasOf(solid.Kind));
    for (const std::string& caption : solid.SlotCaptions) {
      out.Write('\t');
      out.Write(geometry::ToCompositeText(caption));
    }
    out.Write('\n');
  }
  if (json) out.Write("]\n");
  return kSucceeded;
}

int RunSingle(const TCommand& command, TByteSink& out, TByteSink& err) {
  const geometry::TSolidInfo* solid = FindSolid(command.Solid);
  if (solid == nullptr) throw TUsageError("unknown solid \"" + command.Solid + "\"");
  if (command.SlotTexts.size() > SlotCountOf(*solid))
    throw TUsageError(TakesSlots(*solid) + "; " + std::to_string(command.SlotTexts.size()) +
                      " given");
  geometry::TSlotTexts texts;
  for (std::size_t i = 0; i < command.SlotTexts.size(); ++i) texts[i] = command.SlotTexts[i];

  TCalculation result;
  Calculate(*solid, texts, result);
  if (command.Json) {
    out.Write('{');
    WriteJsonCalculation(out, solid->DisplayName, texts, SlotCountOf(*solid), result);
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
  }
  return result.Failed() ? kCalculationFailed : kSucceeded;
}

int RunCsv(bool json, TByteSource& in, TByteSink& out, TByteSink& err, std::string_view inputName) {
  bool anyFailed = false;
  try {
    TCsvReader reader(in);
    if (!reader.Next()) throw TCsvError(1, "the input has no header line");
    const TColumns columns = ReadHeader(reader);
    if (!json) {
      out.Write("\xEF\xBB\xBF");  // spreadsheets then read the Chinese texts as UTF-8
      for (std::size_t i = 0; i < columns.Count; ++i) {
        WriteCsvField(out, columns.Names[i]);
        out.Write(',');
      }
      for (int line = 0; line < kResultLineCount; ++line) {
        out.Write("line");
        out.Write(std::to_string(line));
        out.Write(',');
      }
      out.Write("error\r\n");
    }
    TRowState row;
    while (reader.Next()) {
      const geometry::TSolidInfo* solid = CalculateRow(reader, columns, row);
      anyFailed = anyFailed || row.Result.Failed();
      if (json)
        WriteJsonRow(out, reader, columns, solid, row);
      else
        WriteCsvRow(out, reader, columns, row);
    }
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
