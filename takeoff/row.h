// One row of the quantity list: what the user typed and chose, and what the core computed of it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "geometry/calc_frame.h"
#include "geometry/solid_catalog.h"
#include "takeoff/units.h"

namespace takeoff {

inline constexpr std::int64_t kMaxCount = 1'000'000'000;

// The inputs; the list file holds exactly these.
struct TRowInput {
  std::string Element;  // 构件名称/编号, e.g. "KZ-3"
  geometry::TSolidKind Solid = geometry::skCuboid;
  geometry::TSlotTexts Texts;  // exactly as typed, in the program's decimal separator
  TLengthUnit Unit = TLengthUnit::Millimetre;
  std::int64_t Count = 1;         // a whole number, 1..kMaxCount
  double LossFactor = 1.0;        // 损耗系数, finite, > 0 and at most kMaxLossFactor
  int VolumeLine = 0;             // one of the solid's volume lines (result_lines.h)
  std::optional<int> AreaLine;    // one of the solid's area lines, or none
  std::string Material;           // a material's name; "无" for none
  std::optional<double> Density;  // kg/m³, 0 to kMaxDensity; none: no weight
  std::string Note;               // 备注
  bool operator==(const TRowInput&) const = default;
};

// A row set up for `solid` with the defaults of a new row: count 1, loss factor 1, the first
// volume line, no area line, unit mm, material "无".
TRowInput NewRowInput(geometry::TSolidKind solid);

// What is wrong with `input` in Chinese (e.g. "数量必须是 1 以上的整数"), or nothing. A row
// whose texts would make its record in the list file longer than the file allows is wrong too
// (RowTooLongMessage), so a list never holds a row it could not save.
std::optional<std::string> RowInputProblem(const TRowInput& input);
std::string RowTooLongMessage();

enum class TRowStatus { Computed, MissingInput, Failed };

struct TRowResult {
  TRowStatus Status = TRowStatus::Failed;
  // The missing-input warning or the error box's text, as the main window shows it; empty when
  // computed.
  std::string FailureText;
  // The core's values by line index, at full precision; HasLine says which the solid wrote.
  std::array<double, geometry::kResultLineCount> LineValues{};
  std::uint8_t LineMask = 0;
  bool HasLine(int line) const { return line >= 0 && line < 8 && (LineMask >> line & 1) != 0; }

  long double UnitVolume = 0;           // m³
  std::optional<long double> UnitArea;  // m², when the row has an area line
  long double VolumeSubtotal = 0;       // Count × UnitVolume × LossFactor
  long double AreaSubtotal = 0;         // Count × UnitArea × LossFactor (0 without an area)
  std::optional<long double> Mass;  // t: VolumeSubtotal × Density / 1000, when a density is set
  bool Suspicious = false;          // computed with a volume of zero or less

  bool Computed() const { return Status == TRowStatus::Computed; }
};

// Computes the row with the core. Never throws for a calculation failure: it comes back as the
// status and its text. `input` must be valid (RowInputProblem gives nothing).
TRowResult ComputeRow(const TRowInput& input);

struct TRow {
  TRowInput Input;
  TRowResult Result;
};

}  // namespace takeoff
