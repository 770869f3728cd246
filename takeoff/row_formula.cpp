#include "takeoff/row_formula.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "geometry/calc_frame.h"
#include "geometry/formula.h"
#include "geometry/formula_text.h"

namespace takeoff {
namespace {

// The slot's text as a number in metres (m² for an area), written as the shortest text that
// reads back as the same double, with the program's decimal separator.
std::optional<std::string> InMetres(const std::string& text, geometry::TSlotKind kind,
                                    TLengthUnit unit) {
  double value = 0;
  try {
    value = geometry::ParseNumber(text);
  } catch (const geometry::CalcError&) {
    return std::nullopt;
  }
  if (unit == TLengthUnit::Metre || kind == geometry::slCount || kind == geometry::slAngleRadians)
    return text;
  const long double perMetre = unit == TLengthUnit::Millimetre ? 1000.0L : 100.0L;
  const long double converted =
      kind == geometry::slArea ? value / (perMetre * perMetre) : value / perMetre;
  char buffer[64];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(converted)).ptr;
  std::string written(buffer, end);
  const std::size_t point = written.find('.');
  if (point != std::string::npos) written.replace(point, 1, geometry::DecimalSeparator());
  return written;
}

}  // namespace

std::string RowFormulaText(const TRowInput& input) {
  if (input.Kind == TRowKind::Expression) return input.Expression.str();
  const geometry::TSolidInfo& solid = geometry::SolidCatalog::InfoOf(input.Solid);
  const geometry::TSolidFormulas& formulas = solid.Formulas;
  const int line =
      input.QuantityUnit == kSquareMetre && input.AreaLine ? *input.AreaLine : input.VolumeLine;
  const auto formula =
      std::find_if(formulas.Lines.begin(), formulas.Lines.end(),
                   [&](const geometry::TLineFormula& f) { return f.LineIndex == line; });
  if (formula == formulas.Lines.end()) return "";

  std::vector<std::string> slots(input.Texts.size());
  for (std::size_t i = 0; i < solid.SlotCaptions.size() && i < slots.size(); ++i) {
    const geometry::TSlotKind kind =
        i < solid.SlotKinds.size() ? solid.SlotKinds[i] : geometry::slLength;
    const std::optional<std::string> text = InMetres(input.Texts[i].str(), kind, input.Unit);
    if (!text) return "";
    slots[i] = *text;
  }
  // A line written in cases (crossed cylinders that pass through each other or not) takes the
  // case its dimensions fall in, as the calculation sheet does; none that applies, no formula.
  const geometry::TExpr* expr = &formula->Expr;
  if (!formula->Cases.empty()) {
    std::vector<long double> values;
    try {
      for (std::size_t i = 0; i < solid.SlotCaptions.size() && i < input.Texts.size(); ++i)
        values.push_back(geometry::ParseNumber(input.Texts[i].str()));
    } catch (const geometry::CalcError&) {
      return "";
    }
    const geometry::TFormulaCase* applying = geometry::CaseFor(*formula, values);
    if (applying == nullptr) return "";
    expr = &applying->Expr;
  }
  const auto slotText = [&](int slot) { return slots.at(static_cast<std::size_t>(slot - 1)); };
  std::function<std::string(int)> intermediate = [&](int index) {
    return "(" +
           geometry::SubstitutedText(
               formulas.Intermediates.at(static_cast<std::size_t>(index)).Expr, slotText,
               intermediate) +
           ")";
  };
  return geometry::SubstitutedText(*expr, slotText, intermediate);
}

}  // namespace takeoff
