/*
 * Sets up, checks and computes rows of the quantity list. RowInputProblem must find nothing before
 * ComputeRow is called, since the computation relies on a valid solid, unit and line choice.
 * ComputeRow hands expressions to ComputeExpressionRow; for a solid it gets the core's line
 * values, picks the chosen ones, converts them to metres, multiplies by count and loss factor, and
 * applies the deduction sign last. Calculation errors end up as a status and a text in the result.
 * DimensionProblems later works out from the same inputs the details that the result only flags.
 */
#include "takeoff/row.h"

#include <cmath>

#include "geometry/expression.h"
#include "geometry/computation.h"
#include "geometry/failure_text.h"
#include "geometry/shown_text.h"
#include "takeoff/bill_items.h"
#include "takeoff/limits.h"
#include "takeoff/list_file.h"
#include "takeoff/list_file_syntax.h"
#include "takeoff/materials.h"
#include "takeoff/result_lines.h"

namespace takeoff {

namespace {

// The list has no input boxes: a row that lacks a dimension names the ones it lacks by their
// captions ("缺少尺寸 b、h"), in the order the solid checks them.
std::string MissingDimensionsText(const geometry::TSolidInfo& solid,
                                  const geometry::TSlotTexts& texts) {
  std::string names;
  for (const int slot : solid.RequiredSlots) {
    // RequiredSlots counts from 1, the texts and captions from 0.
    const std::size_t index = static_cast<std::size_t>(slot - 1);
    if (index >= texts.size() || !texts[index].empty() || index >= solid.SlotCaptions.size())
      continue;
    std::string caption = geometry::ShownText(solid.SlotCaptions[index]);
    while (!caption.empty() && (caption.back() == '=' || caption.back() == ' ')) caption.pop_back();
    while (!caption.empty() && caption.front() == ' ') caption.erase(0, 1);
    if (!names.empty()) names += "、";
    names += caption;
  }
  // The bare text remains for the case that no empty slot with a caption was found.
  return names.empty() ? "缺少尺寸" : "缺少尺寸 " + names;
}

}  // namespace

TRowInput NewRowInput(geometry::TSolidKind solid) {
  TRowInput input;
  input.Solid = solid;
  input.VolumeLine = DefaultVolumeLine(solid);
  input.Material = std::string(kNoMaterialName);
  return input;
}

std::string RowTooLongMessage() {
  return "这一行的文字太长：写入清单文件后超过 " + std::to_string(kMaxLineBytes) +
         " 字节，请缩短备注或其他文字";
}

TRowInput NewExpressionRowInput(std::string expression) {
  // An expression row still carries a cuboid and its default volume line, because RowInputProblem
  // checks the solid and its lines for both kinds of row.
  TRowInput input = NewRowInput(geometry::skCuboid);
  input.Kind = TRowKind::Expression;
  input.Expression = std::move(expression);
  return input;
}

namespace {

std::optional<std::string> QuantityUnitProblem(const TRowInput& input) {
  if (input.QuantityUnit.empty()) return "计量单位不能为空";
  if (input.Kind == TRowKind::Expression) {
    // MillimetreScale has a factor for just these three units. ComputeExpressionRow dereferences
    // that factor without a test, so this check must stay ahead of it.
    if (input.InMillimetres && !MillimetreScale(input.QuantityUnit))
      return "只有以 m³、m² 或 m 计量的计算式可以按 mm 输入";
    return std::nullopt;
  }
  if (input.InMillimetres) return "形体行的尺寸单位在“单位”中选择";
  if (input.QuantityUnit == kCubicMetre) return std::nullopt;
  if (input.QuantityUnit == kSquareMetre)
    return input.AreaLine ? std::nullopt
                          : std::optional<std::string>("以 m² 计量的形体行须选择面积行");
  // A mass is computed only when a density is given. A density of 0 is accepted here and gives a
  // mass of 0.
  if (input.QuantityUnit == kTonne)
    return input.Density ? std::nullopt : std::optional<std::string>("以 t 计量的形体行须有密度");
  return "形体行的计量单位只能是 m³、m² 或 t";
}

}  // namespace

std::optional<std::string> RowInputProblem(const TRowInput& input) {
  if (input.Kind != TRowKind::Solid && input.Kind != TRowKind::Expression)
    return "行的种类不是形体或计算式";
  // Must come before the line checks below, which look the solid up in a table and would throw for
  // a kind outside it.
  if (input.Solid < 0 || input.Solid >= geometry::kSolidCount) return "形体不是十七种形体之一";
  if (input.Unit != TLengthUnit::Millimetre && input.Unit != TLengthUnit::Centimetre &&
      input.Unit != TLengthUnit::Metre)
    return "单位必须是 mm、cm 或 m";
  if (input.Count < 1 || input.Count > kMaxCount) return "数量必须是 1 到 1000000000 之间的整数";
  // The finiteness test is needed for NaN, which compares false with everything and would slip
  // past both this limit and the upper one.
  if (!std::isfinite(input.LossFactor) || input.LossFactor <= 0) return "损耗系数必须是大于 0 的数";
  if (input.LossFactor > kMaxLossFactor) return "损耗系数不能大于 " + LimitText(kMaxLossFactor);
  if (input.Density && (!std::isfinite(*input.Density) || *input.Density < 0))
    return "密度必须是不小于 0 的数";
  if (input.Density && *input.Density > kMaxDensity)
    return "密度不能大于 " + LimitText(kMaxDensity) + " kg/m³";
  if (!IsVolumeLine(input.Solid, input.VolumeLine)) return "所选的体积行不是该形体的体积结果";
  if (input.AreaLine && !IsAreaLine(input.Solid, *input.AreaLine))
    return "所选的面积行不是该形体的面积结果";
  if (std::optional<std::string> problem = QuantityUnitProblem(input)) return problem;
  if (!input.BillCode.empty() && !IsBillCode(input.BillCode))
    return "项目编码“" + input.BillCode + "”不是 12 位数字（补充项目如 01B001）";
  // Checked last, as the record needs a valid solid. Escaping at most quadruples a text (a byte
  // becomes \xHH) and the fixed fields take well under 256 bytes, so most rows need no count.
  std::size_t texts = input.Element.size() + input.Material.size() + input.Note.size() +
                      input.Expression.size() + input.Section.size() + input.BillCode.size() +
                      input.QuantityUnit.size();
  for (const TCompactText& text : input.Texts) texts += text.size();
  // The cheap bound is tried first: 100 bytes of text count as at most 4 × 100 + 256 = 656.
  // RowRecordBytes gives the real size only when the bound exceeds the limit.
  if (4 * texts + 256 > kMaxLineBytes && RowRecordBytes(input) > kMaxLineBytes)
    return RowTooLongMessage();
  return std::nullopt;
}

namespace {

// Why a computed row is suspicious: one of a few texts, each made once and shared by the rows
// that give it (a list typed in the wrong unit gives one in every row).
const TCompactText& SharedVolumeSuspicion(long double unitVolume, TLengthUnit unit) {
  static constexpr long double kSmallest = 1e-6L, kLargest = 1e4L;
  static const TCompactText none, zero("体积为零或负数");
  const auto asked = [](std::string_view what, TLengthUnit unit) {
    return TCompactText(std::string(what) + "，尺寸单位“" + std::string(UnitName(unit)) +
                        "”是否选错？");
  };
  // The entries stand in the order of the unit's numeric value, which is the index used below. A
  // new length unit needs an entry in both arrays, or the index would run past their end.
  static const TCompactText small[] = {asked("单件体积不到 1 cm³", TLengthUnit::Millimetre),
                                       asked("单件体积不到 1 cm³", TLengthUnit::Centimetre),
                                       asked("单件体积不到 1 cm³", TLengthUnit::Metre)};
  static const TCompactText large[] = {asked("单件体积超过 10000 m³", TLengthUnit::Millimetre),
                                       asked("单件体积超过 10000 m³", TLengthUnit::Centimetre),
                                       asked("单件体积超过 10000 m³", TLengthUnit::Metre)};
  // Written as a negation so that NaN lands here too instead of passing as unsuspicious.
  if (!(unitVolume > 0)) return zero;
  const auto index = static_cast<std::size_t>(unit);
  // Both limits are exclusive: a piece of exactly 10000 m³ is not suspicious.
  if (unitVolume < kSmallest) return small[index];
  if (unitVolume > kLargest) return large[index];
  return none;
}

TRowResult ComputeExpressionRow(const TRowInput& input) {
  TRowResult result;
  // The default is true, for solid rows. Clearing it first keeps failed expressions and those in
  // other units out of the volume totals; only the m³ branch sets it again.
  result.HasVolume = false;
  long double value = 0;
  try {
    value = geometry::EvaluateExpression(input.Expression);
  } catch (const geometry::ExpressionError& error) {
    // An empty expression is reported as missing input, like a solid without its dimensions; any
    // other fault is a failure.
    const bool empty = error.Fault() == geometry::TExpressionFault::Empty;
    result.Status = empty ? TRowStatus::MissingInput : TRowStatus::Failed;
    result.FailureText = error.Message();
    return result;
  }
  // With m² as the unit, "3000*2000" gives 6000000 mm², which times 10⁻⁶ is 6 m².
  if (input.InMillimetres) value *= *MillimetreScale(input.QuantityUnit);

  // A leading minus gives a negative value already; the mark alone turns a positive one.
  const bool leadingMinus = geometry::StartsWithMinus(input.Expression);
  // The leading minus counts whatever the value turns out to be: "-2+5" is a deduction worth 3,
  // and the sign check below marks it as suspicious.
  result.IsDeduction = input.Deduction || leadingMinus;
  // "5" with the mark gets the factor -1 and becomes -5. "-5" with the mark keeps the factor 1, as
  // a second negation would turn the deduction into an addition.
  const long double sign = input.Deduction && !leadingMinus ? -1.0L : 1.0L;
  const long double times = static_cast<long double>(input.Count) * input.LossFactor;
  result.Quantity = sign * value * times;
  result.Status = TRowStatus::Computed;

  const std::string_view unit = input.QuantityUnit;
  if (unit == kCubicMetre) {
    result.HasVolume = true;
    // The volume of one piece stays as the expression gave it; count, loss factor and the mark's
    // sign enter only the subtotal. A marked "5" with count 2 and loss factor 1 has a unit volume
    // of 5 and a subtotal of -10.
    result.UnitVolume = value;
    result.VolumeSubtotal = result.Quantity;
    if (input.Density) result.Mass = result.VolumeSubtotal * *input.Density / 1000.0L;
  } else if (unit == kSquareMetre) {
    result.UnitArea = value;
    result.AreaSubtotal = result.Quantity;
  } else if (unit == kTonne) {
    result.Mass = result.Quantity;
  } else if (unit == kKilogram) {
    // Quantity stays in kg while Mass is held in tonnes: 250 kg gives a mass of 0.25. Units
    // outside these branches, such as counted pieces, set neither a mass nor a subtotal.
    result.Mass = result.Quantity / 1000.0L;
  }
  // A quantity whose sign contradicts the row's mark: zero, or a deduction that adds.
  result.Suspicious = result.IsDeduction ? !(result.Quantity < 0) : !(result.Quantity > 0);
  static const TCompactText signReason("工程量为零，或正负与扣减标记不符");
  if (result.Suspicious) result.SuspicionReason = signReason;
  return result;
}

}  // namespace

TRowResult ComputeRow(const TRowInput& input) {
  if (input.Kind == TRowKind::Expression) return ComputeExpressionRow(input);
  TRowResult result;
  const geometry::TSolidInfo& solid = geometry::SolidCatalog::InfoOf(input.Solid);
  const geometry::TSlotTexts texts = input.Texts.Slots();
  // The core's values by line index; the row keeps only what it makes of the chosen lines.
  std::array<double, geometry::kResultLineCount> lineValues{};
  unsigned lineMask = 0;
  try {
    // The lines as the calculator gives them: a row needs their values, not their texts.
    const geometry::TCalcLines outcome = geometry::ComputeSolidLines(solid, texts);
    if (outcome.MissingInput) {
      result.Status = TRowStatus::MissingInput;
      result.FailureText = MissingDimensionsText(solid, texts);
      return result;
    }
    for (const geometry::TCalculatorLine& line : outcome.Lines.Lines()) {
      // An index outside the array is skipped, as it would write past the end or shift by an
      // invalid amount.
      if (line.LineIndex < 0 || line.LineIndex >= geometry::kResultLineCount) continue;
      lineValues[static_cast<std::size_t>(line.LineIndex)] = line.Value;
      lineMask |= 1u << line.LineIndex;
    }
  } catch (const geometry::CalcError& error) {
    result.Status = TRowStatus::Failed;
    result.FailureText = geometry::ChineseFailureText(error);
    return result;
  }
  const auto hasLine = [&](int line) {
    return line >= 0 && line < geometry::kResultLineCount && (lineMask >> line & 1) != 0;
  };
  // RowInputProblem compared the choice with the lines of a sample computation; this tests it
  // against the lines these dimensions actually gave.
  if (!hasLine(input.VolumeLine) || (input.AreaLine && !hasLine(*input.AreaLine))) {
    result.Status = TRowStatus::Failed;
    result.FailureText = "所选的结果行没有算出";
    return result;
  }

  result.Status = TRowStatus::Computed;
  // Three pieces of 2 m³ with a loss factor of 1.05 make 2 × 3.15 = 6.3 m³. Volume and area share
  // this factor.
  const long double times = static_cast<long double>(input.Count) * input.LossFactor;
  result.UnitVolume =
      CubicMetres(lineValues[static_cast<std::size_t>(input.VolumeLine)], input.Unit);
  result.VolumeSubtotal = result.UnitVolume * times;
  if (input.AreaLine) {
    result.UnitArea =
        SquareMetres(lineValues[static_cast<std::size_t>(*input.AreaLine)], input.Unit);
    result.AreaSubtotal = *result.UnitArea * times;
  }
  // Density is in kg/m³ and the mass in tonnes, hence the division: 2 m³ at 2500 kg/m³ is 5 t.
  if (input.Density) result.Mass = result.VolumeSubtotal * *input.Density / 1000.0L;
  // A quantity the totals could not hold fails the row, as the core fails an overflow, rather
  // than reaching the totals and the exports as an infinity.
  const auto outOfRange = [](long double value) { return !(std::fabs(value) <= kMaxQuantity); };
  // Subtotals are checked as well as unit values, since the count can carry an acceptable piece
  // over the limit. NaN fails too, because the comparison inside the negation is false for it.
  if (outOfRange(result.UnitVolume) || outOfRange(result.VolumeSubtotal) ||
      (result.UnitArea && (outOfRange(*result.UnitArea) || outOfRange(result.AreaSubtotal))) ||
      (result.Mass && outOfRange(*result.Mass))) {
    // A fresh result is returned so that none of the values computed so far stay in a failed row.
    TRowResult failed;
    failed.Status = TRowStatus::Failed;
    failed.FailureText = kQuantityOutOfRange;
    return failed;
  }
  // Judged by one piece and before the deduction changes any sign; a deducted opening of normal
  // size is therefore not reported as negative.
  result.SuspicionReason = SharedVolumeSuspicion(result.UnitVolume, input.Unit);
  result.Suspicious = !result.SuspicionReason.empty();

  // Only the subtotals and the mass change sign; UnitVolume and UnitArea still describe the piece
  // itself. A deducted 6.3 m³ enters the totals as -6.3.
  if (input.Deduction) {
    result.IsDeduction = true;
    result.VolumeSubtotal = -result.VolumeSubtotal;
    result.AreaSubtotal = -result.AreaSubtotal;
    if (result.Mass) result.Mass = -*result.Mass;
  }
  // Taken after the sign change, so the quantity carries the deduction's minus. RowInputProblem
  // lets a solid row use only m², t or m³, which leaves m³ for the last branch.
  if (input.QuantityUnit == kSquareMetre)
    result.Quantity = result.AreaSubtotal;
  else if (input.QuantityUnit == kTonne)
    result.Quantity = result.Mass.value_or(0);
  else
    result.Quantity = result.VolumeSubtotal;
  // Reached only by a computed row, so a failed one keeps the default of false. The flag is
  // independent of Suspicious, and a row can have both.
  result.HasDimensionProblems = geometry::HasDisagreeingCheck(solid, texts);
  return result;
}

std::vector<std::string> DimensionProblems(const TRowInput& input, const TRowResult& result) {
  // The flag spares rows without a disagreement the work of checking again. The kind is tested
  // because an expression row also holds a solid, which says nothing about its quantity.
  if (!result.Computed() || !result.HasDimensionProblems || input.Kind != TRowKind::Solid)
    return {};
  return geometry::DisagreeingChecks(geometry::SolidCatalog::InfoOf(input.Solid),
                                     input.Texts.Slots());
}

std::string VolumeSuspicion(long double unitVolume, TLengthUnit unit) {
  // Returns a copy of the shared text, so the caller's string does not depend on the cached one.
  return SharedVolumeSuspicion(unitVolume, unit).str();
}

}  // namespace takeoff
