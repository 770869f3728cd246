/*
 * Turns a formula tree into text in one recursive walk. Each node returns its text with its
 * binding strength, and the parent compares that strength with what it needs to decide on
 * parentheses, so brackets follow from the shape of the tree. The two public functions share the
 * walk and differ only in the leaf callback that names or fills in slots and intermediates.
 */
#include "geometry/formula_text.h"

#include <stdexcept>

#include "geometry/calc_frame.h"

namespace geometry {
namespace {

// Binding strength, loosest first; a leaf or a bracketed form binds tightest.
enum TPrecedence { kSum = 1, kProduct = 2, kSign = 3, kPower = 4, kAtom = 5 };

struct TLeafText {
  std::string Text;
  bool Signed;       // starts with a sign: needs parentheses after an operator
  bool Exponential;  // "1e3": needs parentheses under a power
};

class TRenderer {
 public:
  using TLeaf = std::function<TLeafText(const TFormulaNode&)>;
  explicit TRenderer(TLeaf leaf) : leaf_(std::move(leaf)) {}

  std::string Render(const TExpr& expr) { return Written(expr.Node()).Text; }

 private:
  struct TWritten {
    std::string Text;
    int Precedence;
    bool Exponential = false;
  };

  static std::string Bracketed(const std::string& text) { return "(" + text + ")"; }

  // The operand's text, bracketed when it binds more loosely than `needed`.
  std::string Operand(const TExpr& expr, int needed) {
    const TWritten w = Written(expr.Node());
    // Equal strength stays bare: under a product, which needs kProduct, a + b becomes (a + b) but
    // a/b stays a/b.
    return w.Precedence < needed ? Bracketed(w.Text) : w.Text;
  }

  TWritten Binary(const TFormulaNode& n, const char* sign, int own, int leftNeeds, int rightNeeds) {
    return {Operand(n.Args.at(0), leftNeeds) + sign + Operand(n.Args.at(1), rightNeeds), own};
  }

  TWritten Written(const TFormulaNode& n) {
    switch (n.Kind) {
      case TFormulaNodeKind::Number:
      case TFormulaNodeKind::Constant:
        return {n.Text, kAtom};
      case TFormulaNodeKind::Slot:
      case TFormulaNodeKind::Intermediate: {
        const TLeafText leaf = leaf_(n);
        // Once bracketed the text is an atom and its exponent mark can be dropped: -1e3 squared
        // gives (-1e3)², with one pair.
        if (leaf.Signed) return {Bracketed(leaf.Text), kAtom};
        return {leaf.Text, kAtom, leaf.Exponential};
      }
      case TFormulaNodeKind::Add:
        return Binary(n, " + ", kSum, kSum, kSum);
      case TFormulaNodeKind::Subtract:
        // The right side needs more than a sum, so a − (b − c) keeps its brackets while (a − b) −
        // c becomes a − b − c.
        return Binary(n, " − ", kSum, kSum, kProduct);
      case TFormulaNodeKind::Multiply:
        return Binary(n, " × ", kProduct, kProduct, kProduct);
      case TFormulaNodeKind::Divide:
        // A product or quotient as divisor must be bracketed: a/(b × c) would otherwise read as
        // a/b × c.
        return Binary(n, "/", kProduct, kProduct, kSign);
      case TFormulaNodeKind::Negate:
        return {"−" + Operand(n.Args.at(0), kPower), kSign};
      case TFormulaNodeKind::Power: {
        const TWritten base = Written(n.Args.at(0).Node());
        // Roots and functions are atoms, yet they are bracketed here: √x² would read as the root
        // of x², so the square of √x is (√x)².
        const bool plainBase = base.Precedence == kAtom && !base.Exponential &&
                               n.Args.at(0).Node().Kind != TFormulaNodeKind::Sqrt &&
                               n.Args.at(0).Node().Kind != TFormulaNodeKind::Function;
        const std::string exponent = n.Index == 2   ? "²"
                                     : n.Index == 3 ? "³"
                                                    : "^" + std::to_string(n.Index);
        return {(plainBase ? base.Text : Bracketed(base.Text)) + exponent, kPower};
      }
      case TFormulaNodeKind::Sqrt: {
        const TWritten radicand = Written(n.Args.at(0).Node());
        // A power is not an atom, so the root of x² becomes √(x²).
        const bool plain =
            radicand.Precedence == kAtom && n.Args.at(0).Node().Kind != TFormulaNodeKind::Sqrt;
        return {"√" + (plain ? radicand.Text : Bracketed(radicand.Text)), kAtom};
      }
      case TFormulaNodeKind::Function: {
        // The bars already group, so the argument goes in without brackets.
        if (n.Text == "abs") return {"|" + Written(n.Args.at(0).Node()).Text + "|", kAtom};
        // With a decimal comma, "R_F(2,778, 1,235, 1)" would not say where an argument ends.
        const char* between = DecimalSeparator() == "," ? "；" : ", ";
        std::string text = n.Text + "(";
        for (std::size_t i = 0; i < n.Args.size(); ++i) {
          if (i > 0) text += between;
          text += Written(n.Args[i].Node()).Text;
        }
        return {text + ")", kAtom};
      }
    }
    // Reached by a kind without a case above, so a new node kind needs one.
    throw std::logic_error("unknown formula node");
  }

  TLeaf leaf_;
};

// A typed text as it goes into a formula: negative (or explicitly signed) texts are bracketed.
TLeafText TypedLeaf(std::string text) {
  const std::size_t first = text.find_first_not_of(' ');
  const bool isSigned = first != std::string::npos && (text[first] == '-' || text[first] == '+');
  const bool exponential = text.find_first_of("eE") != std::string::npos;
  return {std::move(text), isSigned, exponential};
}

}  // namespace

std::string SymbolicText(const TExpr& expr, const TSolidFormulas& formulas) {
  return TRenderer([&formulas](const TFormulaNode& n) {
           // The renderer calls this for slots and intermediates only, so anything not a slot is
           // an intermediate; at() throws std::out_of_range for an index the record lacks.
           if (n.Kind == TFormulaNodeKind::Slot)
             return TLeafText{formulas.SlotSymbols.at(n.Index - 1), false, false};
           return TLeafText{formulas.Intermediates.at(n.Index).Symbol, false, false};
         })
      .Render(expr);
}

std::string SubstitutedText(const TExpr& expr, const std::function<std::string(int)>& slotText,
                            const std::function<std::string(int)>& intermediateText) {
  return TRenderer([&](const TFormulaNode& n) {
           return TypedLeaf(n.Kind == TFormulaNodeKind::Slot ? slotText(n.Index)
                                                             : intermediateText(n.Index));
         })
      .Render(expr);
}

}  // namespace geometry
