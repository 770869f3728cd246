/*
 * Builds formula trees from ordinary C++ expressions and picks the form of a line that fits given
 * dimensions. The functions and operators wrap their operands in a new immutable node through
 * Make, so a subtree can be shared between formulas without copying it. Nothing is computed or
 * simplified here; a tree only records what was written.
 */
#include "geometry/formula.h"

#include <string>

namespace geometry {
namespace {

// The extended value of π the calculators use.
constexpr long double kPiValue = 3.14159265358979323851L;

TExpr Make(TFormulaNodeKind kind, std::vector<TExpr> args, std::string text = {},
           long double value = 0, int index = 0) {
  return TExpr(std::make_shared<const TFormulaNode>(
      TFormulaNode{kind, std::move(text), value, index, std::move(args)}));
}

}  // namespace

TExpr::TExpr(int number)
    : node_(std::make_shared<const TFormulaNode>(TFormulaNode{TFormulaNodeKind::Number,
                                                              std::to_string(number),
                                                              static_cast<long double>(number),
                                                              0,
                                                              {}})) {}

TExpr Pi() {
  return Make(TFormulaNodeKind::Constant, {}, "π", kPiValue);
}
TExpr Sym(int slot) {
  return Make(TFormulaNodeKind::Slot, {}, {}, 0, slot);
}
// Intermediates are counted from 0, while the slots of Sym are counted from 1.
TExpr Ref(int intermediate) {
  return Make(TFormulaNodeKind::Intermediate, {}, {}, 0, intermediate);
}
TExpr Squared(TExpr x) {
  return Make(TFormulaNodeKind::Power, {std::move(x)}, {}, 0, 2);
}
TExpr Cubed(TExpr x) {
  return Make(TFormulaNodeKind::Power, {std::move(x)}, {}, 0, 3);
}
TExpr Root(TExpr x) {
  return Make(TFormulaNodeKind::Sqrt, {std::move(x)});
}
TExpr Call(std::string name, std::vector<TExpr> args) {
  return Make(TFormulaNodeKind::Function, std::move(args), std::move(name));
}
TExpr operator+(TExpr a, TExpr b) {
  return Make(TFormulaNodeKind::Add, {std::move(a), std::move(b)});
}
TExpr operator-(TExpr a, TExpr b) {
  return Make(TFormulaNodeKind::Subtract, {std::move(a), std::move(b)});
}
TExpr operator*(TExpr a, TExpr b) {
  return Make(TFormulaNodeKind::Multiply, {std::move(a), std::move(b)});
}
// One side must already be a TExpr: 4 / 3 * Pi() divides the ints first and becomes 1 * Pi().
TExpr operator/(TExpr a, TExpr b) {
  return Make(TFormulaNodeKind::Divide, {std::move(a), std::move(b)});
}
TExpr operator-(TExpr a) {
  return Make(TFormulaNodeKind::Negate, {std::move(a)});
}

const TFormulaCase* CaseFor(const TLineFormula& line, std::span<const long double> slots) {
  // The first match wins where conditions overlap; the pointer leads into line.Cases and is good
  // only while that vector lives unchanged.
  for (const TFormulaCase& c : line.Cases)
    if (c.Applies(slots)) return &c;
  return nullptr;
}

}  // namespace geometry
