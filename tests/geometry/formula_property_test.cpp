// Every result line's formula description against its calculator: evaluated here, with an
// evaluator of the test's own, for a few hundred generated inputs per solid, a description must
// give the calculator's result within 1e-12 relative. A description that drifts from what its
// calculator computes fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>

#include "geometry/calc_frame.h"
#include "geometry/computation.h"
#include "geometry/solid_catalog.h"

namespace geometry {
namespace {

// Carlson's symmetric integrals by duplication, to full long double precision.
long double CarlsonRF(long double x, long double y, long double z) {
  // One duplication step leaves R_F unchanged and brings the three arguments closer together,
  // shrinking their spread about fourfold, so few rounds are needed. The cap of 200 ends the loop
  // for input that never meets the test below, such as NaN or three zeros.
  for (int i = 0; i < 200; ++i) {
    const long double mean = (x + y + z) / 3;
    const long double spread =
        std::max({std::fabs(x - mean), std::fabs(y - mean), std::fabs(z - mean)});
    // The strict comparison is relative to the mean. At a spread of 1e-9 the terms dropped from
    // the series further down are far below long double precision.
    if (spread < 1e-9L * std::fabs(mean)) break;
    // lambda must be taken from the old x, y and z, before any of them is overwritten.
    const long double lambda = std::sqrt(x * y) + std::sqrt(y * z) + std::sqrt(z * x);
    x = (x + lambda) / 4;
    y = (y + lambda) / 4;
    z = (z + lambda) / 4;
  }
  const long double mean = (x + y + z) / 3;
  // The three deviations add up to zero, which is why E2 can be written as X * Y - Z * Z instead
  // of the sum of all three pairwise products.
  const long double X = 1 - x / mean, Y = 1 - y / mean, Z = 1 - z / mean;
  const long double E2 = X * Y - Z * Z, E3 = X * Y * Z;
  return (1 - E2 / 10 + E3 / 14 + E2 * E2 / 24 - 3 * E2 * E3 / 44) / std::sqrt(mean);
}

// Unlike R_F, this integral is not symmetric in all its arguments: x and y may be swapped, but z
// has a weight of three in the mean and must not be zero, because the loop divides by its root.
// The order of arguments in a formula therefore matters.
long double CarlsonRD(long double x, long double y, long double z) {
  long double sum = 0, factor = 1;
  for (int i = 0; i < 200; ++i) {
    const long double mean = (x + y + 3 * z) / 5;
    const long double spread =
        std::max({std::fabs(x - mean), std::fabs(y - mean), std::fabs(z - mean)});
    if (spread < 1e-9L * std::fabs(mean)) break;
    const long double lambda = std::sqrt(x * y) + std::sqrt(y * z) + std::sqrt(z * x);
    // Each duplication of R_D splits off a term, which is collected here with weights 1, 1/4, 1/16
    // and so on. It needs the z and lambda of this round, so it comes before the updates.
    sum += factor / (std::sqrt(z) * (z + lambda));
    factor /= 4;
    x = (x + lambda) / 4;
    y = (y + lambda) / 4;
    z = (z + lambda) / 4;
  }
  const long double mean = (x + y + 3 * z) / 5;
  const long double X = 1 - x / mean, Y = 1 - y / mean, Z = 1 - z / mean;
  // Here X + Y + 3 * Z is zero, and the series is written in combinations that rely on it.
  // Changing the weights of the mean would invalidate the coefficients.
  const long double EA = X * Y, EB = Z * Z, EC = EA - EB, ED = EA - 6 * EB, EE = ED + EC + EC;
  const long double series = 1 + ED * (-3.0L / 14 + 9.0L / 88 * ED - 9.0L / 52 * Z * EE) +
                             Z * (EE / 6 + Z * (-9.0L / 22 * EC + Z * 3.0L / 26 * EA));
  // The collected terms count three times; the series stands for the remaining integral, scaled by
  // the factor reached when the loop ended.
  return 3 * sum + factor * series / (mean * std::sqrt(mean));
}

// A plain recursive evaluation in long double: no ordering, no checks, just the mathematics.
long double Evaluate(const TExpr& expr, const TSolidFormulas& formulas,
                     const std::vector<double>& slots) {
  const TFormulaNode& n = expr.Node();
  // Children are evaluated only when asked for, so a node needs just as many as its kind uses. A
  // missing one throws std::out_of_range instead of reading past the end.
  const auto arg = [&](std::size_t i) { return Evaluate(n.Args.at(i), formulas, slots); };
  switch (n.Kind) {
    case TFormulaNodeKind::Number:
    case TFormulaNodeKind::Constant:
      return n.Value;
    case TFormulaNodeKind::Slot:
      // Slot numbers count from 1, so Index 1 reads slots[0], and an Index of 0 ends in the
      // exception of at().
      return slots.at(n.Index - 1);
    case TFormulaNodeKind::Intermediate:
      // Intermediates are counted from 0, unlike slots, and evaluated anew at each reference. The
      // recursion ends only if no intermediate refers back to itself, directly or through others.
      return Evaluate(formulas.Intermediates.at(n.Index).Expr, formulas, slots);
    case TFormulaNodeKind::Add:
      return arg(0) + arg(1);
    case TFormulaNodeKind::Subtract:
      return arg(0) - arg(1);
    case TFormulaNodeKind::Multiply:
      return arg(0) * arg(1);
    case TFormulaNodeKind::Divide:
      return arg(0) / arg(1);
    case TFormulaNodeKind::Negate:
      return -arg(0);
    case TFormulaNodeKind::Power:
      // For a power, Index is the exponent itself, not a position.
      return std::pow(arg(0), static_cast<long double>(n.Index));
    case TFormulaNodeKind::Sqrt:
      return std::sqrt(arg(0));
    case TFormulaNodeKind::Function:
      if (n.Text == "cos") return std::cos(arg(0));
      if (n.Text == "arctan") return std::atan(arg(0));
      if (n.Text == "arccos") return std::acos(arg(0));
      if (n.Text == "abs") return std::fabs(arg(0));
      if (n.Text == "R_F") return CarlsonRF(arg(0), arg(1), arg(2));
      if (n.Text == "R_D") return CarlsonRD(arg(0), arg(1), arg(2));
      // A description using a function this evaluator lacks fails the test, so a new function
      // needs a branch here too.
      throw std::invalid_argument("unknown function " + n.Text);
  }
  throw std::invalid_argument("unknown node");
}

// Without a precision, to_chars writes the shortest text that reads back as the same double, so
// the calculator is given the same dimensions as the formula.
std::string ShortestText(double value) {
  char buffer[40];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

// Dimensions of a real body of the solid: positive lengths; a tube's inner radius below its
// outer one; a cut of less than 80°; crossed cylinders of any length up to six diameters.
std::vector<double> GeneratedDimensions(TSolidKind kind, std::mt19937_64& random) {
  std::uniform_real_distribution<double> length(0.01, 1000);
  std::uniform_real_distribution<double> fraction(0.05, 0.95);
  std::uniform_int_distribution<int> count(3, 12);
  const TSolidInfo& solid = SolidCatalog::InfoOf(kind);
  std::vector<double> slots(solid.SlotCaptions.size());
  // Every slot gets a length first and some are then replaced below. Each draw advances the
  // generator, so adding or dropping one changes all later bodies of that solid.
  for (double& slot : slots) slot = length(random);
  switch (kind) {
    case skCylinderAndTube:
      // The third slot is the difference of the first two, so the three agree: 100 with a fraction
      // of 0.4 gives 40 and 60.
      slots[1] = slots[0] * fraction(random);
      slots[2] = slots[0] - slots[1];
      break;
    case skTruncatedCylinder:
      // At most 1.4 * 0.95 = 1.33 radians, about 76°, which keeps the cosine well away from zero.
      slots[3] = 1.4 * fraction(random);
      break;
    case skPyramid:
      // This slot holds a whole number from 3 to 12, not a length.
      slots[0] = count(random);
      break;
    case skPyramidFrustum:
      slots[4] = count(random);
      break;
    case skCrossedCylinders:  // from no length to six diameters
      // The fraction runs from 0.05 to 0.95, so both values lie between 0.6 and 11.4 times the
      // first slot.
      slots[1] = slots[0] * 12 * fraction(random);
      slots[2] = slots[0] * 12 * fraction(random);
      break;
    default:
      break;
  }
  return slots;
}

// The parameter is a TSolidKind as an int, so the kinds must run from 0 to kSolidCount - 1 without
// gaps.
class FormulaDescriptionTest : public ::testing::TestWithParam<int> {};

// The same numbers go two ways: as text through ComputeSolid, and as doubles through Evaluate on
// the description. The results are matched line by line.
TEST_P(FormulaDescriptionTest, EveryLineEvaluatesToTheCalculatorsResult) {
  const TSolidInfo& solid = SolidCatalog::InfoOf(static_cast<TSolidKind>(GetParam()));
  const TSolidFormulas& formulas = solid.Formulas;
  ASSERT_EQ(formulas.SlotSymbols.size(), solid.SlotCaptions.size());
  // A fixed seed per kind makes a failure repeatable. The standard leaves the algorithm of the
  // distributions open, so another standard library may generate other bodies.
  std::mt19937_64 random(20261217 + GetParam());
  for (int round = 0; round < 300; ++round) {
    const std::vector<double> slots = GeneratedDimensions(solid.Kind, random);
    TSlotTexts texts;
    for (std::size_t i = 0; i < slots.size(); ++i) texts[i] = ShortestText(slots[i]);
    const TCalcOutcome outcome = ComputeSolid(solid, texts);
    ASSERT_EQ(outcome.ResultLines.size(), formulas.Lines.size()) << solid.DisplayName;
    for (const TResultLine& line : outcome.ResultLines) {
      // Formulas are looked up by LineIndex, so the two lists need not have the same order.
      const auto formula =
          std::find_if(formulas.Lines.begin(), formulas.Lines.end(),
                       [&](const TLineFormula& f) { return f.LineIndex == line.LineIndex; });
      ASSERT_NE(formula, formulas.Lines.end()) << solid.DisplayName << " line " << line.LineIndex;
      const std::vector<long double> values(slots.begin(), slots.end());
      const TFormulaCase* chosen = CaseFor(*formula, values);
      // A formula with cases must have one that applies to these dimensions; only a formula
      // without cases falls back to its own Expr.
      ASSERT_TRUE(formula->Cases.empty() || chosen != nullptr) << solid.DisplayName;
      const long double fromFormula =
          Evaluate(chosen != nullptr ? chosen->Expr : formula->Expr, formulas, slots);
      // The tolerance is purely relative, so a computed result of exactly zero would demand
      // exactly zero from the formula.
      const long double scale = std::fabs(static_cast<long double>(line.Value));
      EXPECT_LE(std::fabs(fromFormula - line.Value), 1e-12L * scale)
          << solid.DisplayName << " line " << line.LineIndex << line.Prefix << " inputs "
          << texts[0] << ", " << texts[1] << ", " << texts[2] << ", " << texts[3] << ", "
          << texts[4] << ": from the formula " << static_cast<double>(fromFormula) << ", computed "
          << line.Value;
    }
  }
}

// Test names may hold only ASCII letters, digits and underscores, hence the number of the kind
// instead of its display name.
INSTANTIATE_TEST_SUITE_P(AllSolids, FormulaDescriptionTest, ::testing::Range(0, kSolidCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Kind" + std::to_string(info.param);
                         });

// A reader of the steps as printed: numbers ("583.0951895", "1.5E20"), π, + − × /, a leading
// minus, ² and ³, √, |x|, brackets and the functions cos, arctan, arccos, R_F and R_D. It knows
// nothing of the formula trees; it reads the text a checker would redo by hand.
class TPrintedExpression {
 public:
  explicit TPrintedExpression(std::string text) : text_(std::move(text)) {}

  // Precedence comes from the call chain Sum, Product, Signed, Powered, Primary, each level
  // reading the tighter one first. Text left at the end is an error, otherwise "2 3" would pass as
  // 2. The position is not reset, so call this once per object.
  long double Value() {
    const long double value = Sum();
    SkipBlanks();
    if (pos_ != text_.size()) Fail("text left over");
    return value;
  }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  // On a mismatch only blanks are consumed, so callers can try one token after another. Symbols
  // such as "π" take several bytes in UTF-8 and are compared and skipped as a whole.
  bool Take(std::string_view token) {
    SkipBlanks();
    if (text_.compare(pos_, token.size(), token) != 0) return false;
    pos_ += token.size();
    return true;
  }
  [[noreturn]] void Fail(const std::string& why) const {
    throw std::invalid_argument(why + " at " + std::to_string(pos_) + " in " + text_);
  }

  // Works from left to right: 10 − 3 − 2 is 5. Only the typographic minus subtracts; an ASCII
  // hyphen after a value ends the sum and is reported as text left over.
  long double Sum() {
    long double value = Product();
    for (;;) {
      if (Take("+"))
        value += Product();
      else if (Take("−"))
        value -= Product();
      else
        return value;
    }
  }
  // Multiplication and division have equal rank and run from left to right, so 12 / 2 × 3 is 18.
  long double Product() {
    long double value = Signed();
    for (;;) {
      if (Take("×"))
        value *= Signed();
      else if (Take("/"))
        value /= Signed();
      else
        return value;
    }
  }
  // The sign is applied after the powers, so −3² is −9. As each factor is read here, 2 × −3 needs
  // no brackets.
  long double Signed() {
    if (Take("−") || Take("-")) return -Signed();
    if (Take("+")) return Signed();
    return Powered();
  }
  long double Powered() {
    long double value = Primary();
    for (;;) {
      if (Take("²"))
        value = value * value;
      else if (Take("³"))
        value = value * value * value;
      else
        return value;
    }
  }
  // A root takes just the next primary: √4 + 5 is 7, √(4 + 5) is 3. A bar opens where a value is
  // expected and closes after one, so nested bars such as |2 − |5|| read correctly as 3.
  long double Primary() {
    if (Take("π")) return std::numbers::pi_v<long double>;
    if (Take("√")) return std::sqrt(Primary());
    if (Take("(")) {
      const long double value = Sum();
      if (!Take(")")) Fail("missing )");
      return value;
    }
    if (Take("|")) {
      const long double value = Sum();
      if (!Take("|")) Fail("missing |");
      return std::fabs(value);
    }
    // No name is the beginning of another, so their order does not matter. Too few arguments throw
    // through at(). The last return serves R_D, so a further name needs its own branch before it.
    for (const char* name : {"cos", "arctan", "arccos", "R_F", "R_D"}) {
      if (!Take(name)) continue;
      if (!Take("(")) Fail("missing ( after a function");
      std::vector<long double> args = {Sum()};
      while (Take(",") || Take("；")) args.push_back(Sum());
      if (!Take(")")) Fail("missing )");
      const std::string_view f = name;
      if (f == "cos") return std::cos(args.at(0));
      if (f == "arctan") return std::atan(args.at(0));
      if (f == "arccos") return std::acos(args.at(0));
      if (f == "R_F") return CarlsonRF(args.at(0), args.at(1), args.at(2));
      return CarlsonRD(args.at(0), args.at(1), args.at(2));
    }
    return Number();
  }
  // stold follows the C library's locale and so relies on "." being its decimal point.
  long double Number() {
    SkipBlanks();
    const std::size_t start = pos_;
    // Bytes of multi-byte symbols may be negative as plain char, which isdigit does not allow,
    // hence the cast.
    while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) ||
                                   text_[pos_] == '.'))
      ++pos_;
    if (pos_ < text_.size() && text_[pos_] == 'E') {
      ++pos_;
      if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
      while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }
    if (pos_ == start) Fail("no number");
    return std::stold(text_.substr(start, pos_ - start));
  }

  std::string text_;
  std::size_t pos_ = 0;
};

// How close a value must come to a printed number to give it: half a unit of its last printed
// digit. A result is the double the panel shows, computed from the typed values as doubles (terms
// larger than the result may cancel) and rounded to a double again, so it may also be off by a
// few units of the double's precision (4e-15 of it); in exponent form that is all its digits
// promise.
long double PrintedValue(const std::string& printed) {
  return TPrintedExpression(printed).Value();
}
// For example, an intermediate "583.0951895" has seven decimals and allows 0.5e-7; a result
// "141.372" allows 0.0005. An intermediate "1.5E20" has one decimal and exponent 20, so half a
// unit is 0.5e19. The precision term is added on top.
long double HalfUnit(const std::string& printed, bool result) {
  const long double value = std::fabs(PrintedValue(printed));
  const long double doublePrecision = result ? 4e-15L * value : 1e-18L * value;
  const std::size_t e = printed.find('E');
  if (result && e != std::string::npos) return doublePrecision;
  const std::size_t point = printed.find('.');
  int decimals = 0;
  // Without an exponent e is npos, and the smaller of it and the length marks the end of the
  // digits either way.
  if (point != std::string::npos)
    decimals = static_cast<int>(std::min(e, printed.size()) - point - 1);
  const int exponent = e != std::string::npos ? std::stoi(printed.substr(e + 1)) : 0;
  return 0.5L * std::pow(10.0L, static_cast<long double>(exponent - decimals)) + doublePrecision;
}

struct TStepsCase {
  TSolidKind Kind;
  std::vector<std::string> Typed;
};

// Realistic dimensions in millimetres with up to three decimals, some bodies of each solid.
std::vector<TStepsCase> RealisticBodies() {
  std::mt19937_64 random(31);
  std::uniform_real_distribution<double> size(5, 20000);
  std::uniform_real_distribution<double> fraction(0.02, 0.98);
  std::uniform_int_distribution<int> decimals(0, 3);
  // Each value draws its own number of decimals, so the typed texts are rounded separately and a
  // tube's wall need not be exactly the difference of its typed radii.
  const auto typed = [&](double value) {
    char buffer[40];
    const int d = decimals(random);
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value,
                                             std::chars_format::fixed, d)
                                   .ptr);
  };
  std::vector<TStepsCase> cases;
  for (int kind = 0; kind < kSolidCount; ++kind) {
    const TSolidInfo& solid = SolidCatalog::InfoOf(static_cast<TSolidKind>(kind));
    for (int body = 0; body < 40; ++body) {
      std::vector<double> values(solid.SlotCaptions.size());
      for (double& value : values) value = size(random);
      switch (solid.Kind) {
        case skCylinderAndTube:
          values[1] = values[0] * fraction(random);
          values[2] = values[0] - values[1];
          break;
        case skTruncatedCylinder:
          values[3] = 1.4 * fraction(random);
          break;
        case skPyramid:
          // Runs through 3 to 12, so the 40 bodies use each number four times.
          values[0] = 3 + body % 10;
          break;
        case skPyramidFrustum:
          values[4] = 3 + body % 10;
          break;
        case skCrossedCylinders:
          values[1] = values[0] * 8 * fraction(random);
          values[2] = values[0] * 8 * fraction(random);
          break;
        case skEllipsoid:  // from flat plates to needles
          // The exponent lies between -2.92 and 0.92, which makes the third value about 0.0012 to
          // 8.3 times the first.
          values[2] = values[0] * std::pow(10.0, -3 + 4 * fraction(random));
          break;
        default:
          break;
      }
      TStepsCase c{solid.Kind, {}};
      for (double value : values) c.Typed.push_back(typed(value));
      // With no decimals the angle would be typed as "0" or "1"; to_string keeps six.
      if (solid.Kind == skTruncatedCylinder) c.Typed[3] = std::to_string(values[3]);
      cases.push_back(std::move(c));
    }
  }
  // The bodies whose steps were found not to give their results, and typed texts that are
  // numbers in an unusual form.
  const std::vector<TStepsCase> worked = {
      {skRightCone, {"300", "500"}},
      {skEllipsoid, {"3000", "2000", "1000"}},
      {skEllipsoid, {"2000", "1500", "30"}},
      {skEllipsoid, {"0", "1500", "30"}},
      {skEllipsoid, {"2000", "0", "30"}},
      {skEllipsoid, {"-2000", "1500", "0"}},
      {skCylinderAndTube, {"271", "176.805", "94.195", "1567.8"}},
      {skCrossedCylinders, {"100", "1000", "150"}},
      {skCrossedCylinders, {"1", "1", "1"}},
      {skCrossedCylinders, {"1", "0", "0"}},
      {skCrossedCylinders, {"100", "199.999", "200"}},
      {skSphere, {" 7"}},
      {skSphere, {"5."}},
      {skSphere, {"."}},
      {skSphere, {"1e"}},
      {skSphere, {"00012"}},
      {skSphere, {"0.0004"}},
      {skSphere, {"1e7"}},
      {skRightCone, {"0.001", "0.002"}},
      {skRightCone, {"3e-7", "4e-7"}},
      {skRightCone, {"1e8", "3e9"}},
      {skCylinderAndTube, {"0.0021", "0.0003", "0.0018", "0.5"}},
      {skTorus, {"10", "99", "2", "77"}},
      {skTruncatedCylinder, {"1", "3", "1", "0.4636476090008061"}},
  };
  cases.insert(cases.end(), worked.begin(), worked.end());
  return cases;
}

// Every printed step, redone from its printed numbers, gives its printed result to the last
// digit; a step that cannot is written with "≈", which no realistic body needs.
TEST(PrintedSteps, SubstitutedNumbersGiveThePrintedResults) {
  // Counts the steps really compared; the minimum at the end keeps the test from passing on empty
  // descriptions.
  int checked = 0;
  for (const TStepsCase& c : RealisticBodies()) {
    const TSolidInfo& solid = SolidCatalog::InfoOf(c.Kind);
    TSlotTexts texts;
    for (std::size_t i = 0; i < c.Typed.size(); ++i) texts[i] = c.Typed[i];
    std::string name = solid.DisplayName;
    for (const std::string& t : c.Typed) name += " \"" + t + "\"";
    SCOPED_TRACE(name);
    const TCalcOutcome outcome = ComputeSolid(solid, texts);
    const std::vector<TLineComputation> lines = DescribeComputation(solid, texts, outcome);
    EXPECT_EQ(lines.size(), outcome.ResultLines.size());
    for (const TLineComputation& line : lines) {
      std::vector<TComputationStep> steps = line.Intermediates;
      steps.push_back(line.Formula);
      for (std::size_t i = 0; i < steps.size(); ++i) {
        const TComputationStep& step = steps[i];
        // The formula is appended after its intermediates, so the last step is the line's result
        // and gets the wider tolerance for double rounding.
        const bool isResult = i + 1 == steps.size();
        SCOPED_TRACE(StepText(step));
        EXPECT_FALSE(step.Rounded);
        // This is the em dash, not the minus sign "−" that the reader accepts.
        EXPECT_EQ(step.Substituted.find("—"), std::string::npos);
        long double redone = 0;
        try {
          redone = TPrintedExpression(step.Substituted).Value();
        } catch (const std::exception& e) {
          // An unreadable step is a failure of its own, and the remaining steps are still checked.
          ADD_FAILURE() << e.what();
          continue;
        }
        const long double printed = PrintedValue(step.Result);
        // The small extra factor admits exact ties: 0.0625 is printed as 0.063, just half a unit
        // away, and long double rounding could push the difference over the limit.
        EXPECT_LE(std::fabs(redone - printed), HalfUnit(step.Result, isResult) * (1 + 1e-9L))
            << "redone " << static_cast<double>(redone);
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 800);
}

}  // namespace
}  // namespace geometry
