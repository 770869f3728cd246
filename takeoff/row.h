// One row of the quantity list: what the user typed and chose, and what the core computed of it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "geometry/calc_frame.h"
#include "geometry/solid_catalog.h"
#include "takeoff/compact_text.h"
#include "takeoff/packed_value.h"
#include "takeoff/quantity_units.h"
#include "takeoff/units.h"

namespace takeoff {

inline constexpr std::int64_t kMaxCount = 1'000'000'000;

// Where a row's quantity comes from: one of the seventeen solids, or an arithmetic expression
// (计算式) typed by the engineer, e.g. "(3.6+0.24)*2*4.5*0.24".
enum class TRowKind : std::uint8_t { Solid, Expression };

// The inputs; the list file holds exactly these. A list of 10⁵ rows keeps 10⁵ of them, so the
// texts are compact (most take 8 bytes, and a text repeated in many rows is held once) and the
// members stand in an order that leaves no gaps between them.
struct TRowInput {
  TCompactText Element;  // 构件名称/编号, e.g. "KZ-3"
  // A solid row's slot texts, exactly as typed, in the program's decimal separator.
  TRowSlotTexts Texts;
  TCompactText Material;  // a material's name; "无" for none
  TCompactText Note;      // 备注
  // An expression row: the expression as typed, in the program's decimal separator, giving the
  // quantity of one piece in QuantityUnit, or in mm, mm² or mm³ when InMillimetres.
  TCompactText Expression;
  // 计量单位: what the row's quantity (工程量) is measured in. A solid row's is "m³" (its volume),
  // "m²" (its area line) or "t" (its mass); an expression row's any unit, "m³" by default.
  TCompactText QuantityUnit = kCubicMetre;
  TCompactText Section;   // 分部, e.g. "基础"; empty: none
  TCompactText BillCode;  // 项目编码 of the row's bill item; empty: none
  std::int64_t Count = 1;   // a whole number, 1..kMaxCount
  double LossFactor = 1.0;  // 损耗系数, finite, > 0 and at most kMaxLossFactor
  // A solid row: the solid, the length unit of its slot texts, its chosen result lines.
  geometry::TSolidKind Solid = geometry::skCuboid;
  int VolumeLine = 0;           // one of the solid's volume lines (result_lines.h)
  std::optional<int> AreaLine;  // one of the solid's area lines, or none
  TPackedOptional<double> Density;  // kg/m³, 0 to kMaxDensity; none: no weight
  TRowKind Kind = TRowKind::Solid;
  TLengthUnit Unit = TLengthUnit::Millimetre;
  bool InMillimetres = false;  // an expression row in m³, m² or m only
  // 扣减: the row subtracts in every total. An expression beginning with a minus sign marks a
  // deduction too.
  bool Deduction = false;
  bool operator==(const TRowInput&) const = default;
};

// A row set up for `solid` with the defaults of a new row: count 1, loss factor 1, the first
// volume line, no area line, unit mm, material "无".
TRowInput NewRowInput(geometry::TSolidKind solid);
// An expression row with the defaults of a new row: count 1, loss factor 1, unit m³, material
// "无".
TRowInput NewExpressionRowInput(std::string expression);

// What is wrong with `input` in Chinese (e.g. "数量必须是 1 以上的整数"), or nothing. A row
// whose texts would make its record in the list file longer than the file allows is wrong too
// (RowTooLongMessage), so a list never holds a row it could not save.
std::optional<std::string> RowInputProblem(const TRowInput& input);
std::string RowTooLongMessage();

enum class TRowStatus : std::uint8_t { Computed, MissingInput, Failed };

struct TRowResult {
  // The texts first, then the values at extended precision (TPacked: 10 bytes each on x86, no
  // padding), then the flags, so that the result has no gaps.

  // The missing-input warning or the error box's text, as the main window shows it; empty when
  // computed.
  TCompactText FailureText;
  // Why the row is suspicious (see Suspicious), in Chinese; empty when not suspicious.
  TCompactText SuspicionReason;

  TPacked<long double> UnitVolume;           // m³
  TPackedOptional<long double> UnitArea;     // m², when the row has an area line
  TPacked<long double> VolumeSubtotal;       // Count × UnitVolume × LossFactor
  TPacked<long double> AreaSubtotal;         // Count × UnitArea × LossFactor (0 without an area)
  TPackedOptional<long double> Mass;  // t: VolumeSubtotal × Density / 1000, when a density is set
  // The quantity (工程量) in the row's QuantityUnit with its sign: a solid row's volume, area or
  // mass subtotal; an expression row's value × Count × LossFactor (scaled from mm).
  TPacked<long double> Quantity;

  TRowStatus Status = TRowStatus::Failed;
  // Computed, but with a volume a take-off should not hold as it is: zero or less, or one piece
  // so small or so large that the dimensions' unit was likely the wrong one (VolumeSuspicion).
  bool Suspicious = false;
  // Whether the row counts in the volume totals: every solid row, an expression row in m³.
  bool HasVolume = true;
  // The row's deduction mark or its expression's leading minus: every subtotal above and the
  // quantity are then negative.
  bool IsDeduction = false;
  // Computed with typed dimensions the others contradict (a tube's wall that is not R − r, a
  // torus's D that is not 2R); DimensionProblems gives their summaries.
  bool HasDimensionProblems = false;

  bool Computed() const { return Status == TRowStatus::Computed; }
};

// Why a computed row with this volume of one piece (m³) and dimensions in `unit` is suspicious,
// or "" when it is not. Zero or negative volumes, and pieces below 1 cm³ (10⁻⁶ m³: a column typed
// in m but marked mm comes out around 10⁻⁹ m³) or above 10 000 m³ (a footing typed in mm but
// marked m, around 10⁹ m³): no single element of a building is that small or that large.
std::string VolumeSuspicion(long double unitVolume, TLengthUnit unit);

// Computes the row with the core. Never throws for a calculation failure: it comes back as the
// status and its text. `input` must be valid (RowInputProblem gives nothing).
TRowResult ComputeRow(const TRowInput& input);

// A computed row's summaries of the typed dimensions the others contradict, one each:
// "D=99 不一致（D = 2 × R：20，差 395 %）"; none when they agree or the row did not compute. A row
// keeps only whether it has any (HasDimensionProblems): the summaries are worked out again from
// its inputs, as ComputeRow found them, when they are shown.
std::vector<std::string> DimensionProblems(const TRowInput& input, const TRowResult& result);

struct TRow {
  TRowInput Input;
  TRowResult Result;
};

}  // namespace takeoff
