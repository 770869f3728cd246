// Formulas written out as a calculation note writes them: π, ², ³, √, fractions as a/b, × for
// multiplication and parentheses only where they change the reading.
#pragma once

#include <functional>
#include <string>

#include "geometry/formula.h"

namespace geometry {

// The formula in symbols, e.g. "π × R² × h". Slots are named by `formulas.SlotSymbols`,
// intermediates by their own symbols.
std::string SymbolicText(const TExpr& expr, const TSolidFormulas& formulas);

// The formula with each slot replaced by `slotText(slot)` and each intermediate by
// `intermediateText(index)`, e.g. "π × 300² × 3000". A negative text is put in parentheses, as
// is a text in exponent form that is raised to a power.
std::string SubstitutedText(const TExpr& expr, const std::function<std::string(int)>& slotText,
                            const std::function<std::string(int)>& intermediateText);

}  // namespace geometry
