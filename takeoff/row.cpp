#include "takeoff/row.h"

#include <cmath>

#include "geometry/computation.h"
#include "geometry/failure_text.h"
#include "takeoff/materials.h"
#include "takeoff/result_lines.h"

namespace takeoff {

TRowInput NewRowInput(geometry::TSolidKind solid) {
  TRowInput input;
  input.Solid = solid;
  input.VolumeLine = DefaultVolumeLine(solid);
  input.Material = std::string(kNoMaterialName);
  return input;
}

std::optional<std::string> RowInputProblem(const TRowInput& input) {
  if (input.Solid < 0 || input.Solid >= geometry::kSolidCount) return "形体不是十七种形体之一";
  if (input.Unit != TLengthUnit::Millimetre && input.Unit != TLengthUnit::Centimetre &&
      input.Unit != TLengthUnit::Metre)
    return "单位必须是 mm、cm 或 m";
  if (input.Count < 1 || input.Count > kMaxCount) return "数量必须是 1 到 1000000000 之间的整数";
  if (!std::isfinite(input.LossFactor) || input.LossFactor <= 0) return "损耗系数必须是大于 0 的数";
  if (input.Density && (!std::isfinite(*input.Density) || *input.Density < 0))
    return "密度必须是不小于 0 的数";
  if (!IsVolumeLine(input.Solid, input.VolumeLine)) return "所选的体积行不是该形体的体积结果";
  if (input.AreaLine && !IsAreaLine(input.Solid, *input.AreaLine))
    return "所选的面积行不是该形体的面积结果";
  return std::nullopt;
}

TRowResult ComputeRow(const TRowInput& input) {
  TRowResult result;
  const geometry::TSolidInfo& solid = geometry::SolidCatalog::InfoOf(input.Solid);
  try {
    const geometry::TCalcOutcome outcome = geometry::ComputeSolid(solid, input.Texts);
    if (outcome.MissingInput) {
      result.Status = TRowStatus::MissingInput;
      result.FailureText = std::string(geometry::kMissingInputWarning);
      return result;
    }
    for (const geometry::TResultLine& line : outcome.ResultLines) {
      if (line.LineIndex < 0 || line.LineIndex >= geometry::kResultLineCount) continue;
      result.LineValues[static_cast<std::size_t>(line.LineIndex)] = line.Value;
      result.LineMask |= static_cast<std::uint8_t>(1u << line.LineIndex);
    }
  } catch (const geometry::CalcError& error) {
    result.Status = TRowStatus::Failed;
    result.FailureText = geometry::ErrorBoxMessage(error.what());
    return result;
  }
  if (!result.HasLine(input.VolumeLine) || (input.AreaLine && !result.HasLine(*input.AreaLine))) {
    result.Status = TRowStatus::Failed;
    result.FailureText = "所选的结果行没有算出";
    return result;
  }

  result.Status = TRowStatus::Computed;
  const long double times = static_cast<long double>(input.Count) * input.LossFactor;
  result.UnitVolume =
      CubicMetres(result.LineValues[static_cast<std::size_t>(input.VolumeLine)], input.Unit);
  result.VolumeSubtotal = result.UnitVolume * times;
  if (input.AreaLine) {
    result.UnitArea =
        SquareMetres(result.LineValues[static_cast<std::size_t>(*input.AreaLine)], input.Unit);
    result.AreaSubtotal = *result.UnitArea * times;
  }
  if (input.Density) result.Mass = result.VolumeSubtotal * *input.Density / 1000.0L;
  result.Suspicious = !(result.UnitVolume > 0);
  result.DimensionProblems = geometry::DisagreeingChecks(solid, input.Texts);
  return result;
}

}  // namespace takeoff
