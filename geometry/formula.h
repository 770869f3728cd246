// Formula descriptions: each result line's formula as a small expression tree, kept in the
// solid's record beside its calculator. The calculators stay the only source of the results; a
// description says what a calculator computes, so a sheet can show the formula and the typed
// values put into it.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace geometry {

enum class TFormulaNodeKind {
  Number,        // a written number: Text "2", Value 2
  Constant,      // a named constant: Text "π", Value π
  Slot,          // a typed dimension: Index is the slot number, 1-based
  Intermediate,  // a named intermediate of the solid: Index into TSolidFormulas::Intermediates
  Add,
  Subtract,
  Multiply,
  Divide,
  Negate,
  Power,     // Args[0] to the power Index (2 or 3)
  Sqrt,      // square root of Args[0]
  Function,  // Text names it ("cos", "arctan", "abs", "R_F", ...), Args are its arguments
};

struct TFormulaNode;

// One node of a formula, shared and never changed once built. Written in the records with the
// ordinary operators: 2 * Pi() * Sym(1) * Sym(4).
class TExpr {
 public:
  TExpr(int number);  // NOLINT: small whole numbers read naturally in a formula
  explicit TExpr(std::shared_ptr<const TFormulaNode> node) : node_(std::move(node)) {}
  const TFormulaNode& Node() const { return *node_; }

 private:
  std::shared_ptr<const TFormulaNode> node_;
};

struct TFormulaNode {
  TFormulaNodeKind Kind;
  std::string Text;
  long double Value = 0;
  int Index = 0;
  std::vector<TExpr> Args;
};

TExpr Pi();
TExpr Sym(int slot);
TExpr Ref(int intermediate);
TExpr Squared(TExpr x);
TExpr Cubed(TExpr x);
TExpr Root(TExpr x);
TExpr Call(std::string name, std::vector<TExpr> args);
TExpr operator+(TExpr a, TExpr b);
TExpr operator-(TExpr a, TExpr b);
TExpr operator*(TExpr a, TExpr b);
TExpr operator/(TExpr a, TExpr b);
TExpr operator-(TExpr a);

// A named value a result line needs first, e.g. the slant height l = √(h² + r²).
struct TNamedFormula {
  std::string Symbol;
  TExpr Expr;
};

// One of the forms a line's formula takes for a range of dimensions, e.g. crossed cylinders
// that pass right through each other and those too short to.
struct TFormulaCase {
  std::string Condition;  // when it applies, as a reader checks it: "l ≥ 2r，l₁ ≥ 2r"
  bool (*Applies)(std::span<const long double> slots);  // slot values, slot 1 first
  TExpr Expr;
};

// The formula of one result line.
struct TLineFormula {
  int LineIndex;
  std::string Symbol;        // left-hand side, e.g. "V", "S1"
  TExpr Expr;                // the formula, unless Cases has one that applies
  bool Approximate = false;  // a classical approximation, not the exact value
  std::string Note = {};     // one line a checker should read beside it, or empty
  std::vector<TFormulaCase> Cases = {};  // tried in order; the first that applies is the formula
};

// The case of `line` that applies to `slots`: nullptr for a line written as one formula, and
// also for slots none of its cases covers (a negative dimension, for one).
const TFormulaCase* CaseFor(const TLineFormula& line, std::span<const long double> slots);

// A typed dimension that the others already fix: the value they imply, and whether the typed one
// must equal it or only reach it.
enum class TCheckKind { Equal, AtLeast, AtMost };
struct TDimensionRule {
  int Slot;       // the dimension checked, 1-based
  TExpr Implied;  // what the other dimensions give for it
  TCheckKind Kind = TCheckKind::Equal;
  std::string Note = {};  // why, in a few words
};

struct TSolidFormulas {
  std::vector<std::string> SlotSymbols = {};  // slot 1, 2, ... as the formulas name them
  std::vector<TNamedFormula> Intermediates = {};
  std::vector<TLineFormula> Lines = {};
  std::vector<TDimensionRule> Checks = {};
};

}  // namespace geometry
