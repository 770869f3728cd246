// Every result line's formula description against its calculator: evaluated here, with an
// evaluator of the test's own, for a few hundred generated inputs per solid, a description must
// give the calculator's result within 1e-12 relative. A description that drifts from what its
// calculator computes fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>

#include "geometry/calc_frame.h"
#include "geometry/solid_catalog.h"

namespace geometry {
namespace {

// Carlson's symmetric integrals by duplication, to full long double precision.
long double CarlsonRF(long double x, long double y, long double z) {
  for (int i = 0; i < 200; ++i) {
    const long double mean = (x + y + z) / 3;
    const long double spread =
        std::max({std::fabs(x - mean), std::fabs(y - mean), std::fabs(z - mean)});
    if (spread < 1e-9L * std::fabs(mean)) break;
    const long double lambda = std::sqrt(x * y) + std::sqrt(y * z) + std::sqrt(z * x);
    x = (x + lambda) / 4;
    y = (y + lambda) / 4;
    z = (z + lambda) / 4;
  }
  const long double mean = (x + y + z) / 3;
  const long double X = 1 - x / mean, Y = 1 - y / mean, Z = 1 - z / mean;
  const long double E2 = X * Y - Z * Z, E3 = X * Y * Z;
  return (1 - E2 / 10 + E3 / 14 + E2 * E2 / 24 - 3 * E2 * E3 / 44) / std::sqrt(mean);
}

long double CarlsonRD(long double x, long double y, long double z) {
  long double sum = 0, factor = 1;
  for (int i = 0; i < 200; ++i) {
    const long double mean = (x + y + 3 * z) / 5;
    const long double spread =
        std::max({std::fabs(x - mean), std::fabs(y - mean), std::fabs(z - mean)});
    if (spread < 1e-9L * std::fabs(mean)) break;
    const long double lambda = std::sqrt(x * y) + std::sqrt(y * z) + std::sqrt(z * x);
    sum += factor / (std::sqrt(z) * (z + lambda));
    factor /= 4;
    x = (x + lambda) / 4;
    y = (y + lambda) / 4;
    z = (z + lambda) / 4;
  }
  const long double mean = (x + y + 3 * z) / 5;
  const long double X = 1 - x / mean, Y = 1 - y / mean, Z = 1 - z / mean;
  const long double EA = X * Y, EB = Z * Z, EC = EA - EB, ED = EA - 6 * EB, EE = ED + EC + EC;
  const long double series = 1 + ED * (-3.0L / 14 + 9.0L / 88 * ED - 9.0L / 52 * Z * EE) +
                             Z * (EE / 6 + Z * (-9.0L / 22 * EC + Z * 3.0L / 26 * EA));
  return 3 * sum + factor * series / (mean * std::sqrt(mean));
}

// A plain recursive evaluation in long double: no ordering, no checks, just the mathematics.
long double Evaluate(const TExpr& expr, const TSolidFormulas& formulas,
                     const std::vector<double>& slots) {
  const TFormulaNode& n = expr.Node();
  const auto arg = [&](std::size_t i) { return Evaluate(n.Args.at(i), formulas, slots); };
  switch (n.Kind) {
    case TFormulaNodeKind::Number:
    case TFormulaNodeKind::Constant:
      return n.Value;
    case TFormulaNodeKind::Slot:
      return slots.at(n.Index - 1);
    case TFormulaNodeKind::Intermediate:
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
      return std::pow(arg(0), static_cast<long double>(n.Index));
    case TFormulaNodeKind::Sqrt:
      return std::sqrt(arg(0));
    case TFormulaNodeKind::Function:
      if (n.Text == "cos") return std::cos(arg(0));
      if (n.Text == "arctan") return std::atan(arg(0));
      if (n.Text == "abs") return std::fabs(arg(0));
      if (n.Text == "R_F") return CarlsonRF(arg(0), arg(1), arg(2));
      if (n.Text == "R_D") return CarlsonRD(arg(0), arg(1), arg(2));
      throw std::invalid_argument("unknown function " + n.Text);
  }
  throw std::invalid_argument("unknown node");
}

std::string ShortestText(double value) {
  char buffer[40];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

// Dimensions of a real body of the solid: positive lengths; a tube's inner radius below its
// outer one; a cut of less than 80°; crossed cylinders at least as long as they are wide.
std::vector<double> GeneratedDimensions(TSolidKind kind, std::mt19937_64& random) {
  std::uniform_real_distribution<double> length(0.01, 1000);
  std::uniform_real_distribution<double> fraction(0.05, 0.95);
  std::uniform_int_distribution<int> count(3, 12);
  const TSolidInfo& solid = SolidCatalog::InfoOf(kind);
  std::vector<double> slots(solid.SlotCaptions.size());
  for (double& slot : slots) slot = length(random);
  switch (kind) {
    case skCylinderAndTube:
      slots[1] = slots[0] * fraction(random);
      slots[2] = slots[0] - slots[1];
      break;
    case skTruncatedCylinder:
      slots[3] = 1.4 * fraction(random);
      break;
    case skPyramid:
      slots[0] = count(random);
      break;
    case skPyramidFrustum:
      slots[4] = count(random);
      break;
    case skCrossedCylinders:
      slots[1] = slots[0] * (2 + 10 * fraction(random));
      slots[2] = slots[0] * (2 + 10 * fraction(random));
      break;
    default:
      break;
  }
  return slots;
}

class FormulaDescriptionTest : public ::testing::TestWithParam<int> {};

TEST_P(FormulaDescriptionTest, EveryLineEvaluatesToTheCalculatorsResult) {
  const TSolidInfo& solid = SolidCatalog::InfoOf(static_cast<TSolidKind>(GetParam()));
  const TSolidFormulas& formulas = solid.Formulas;
  ASSERT_EQ(formulas.SlotSymbols.size(), solid.SlotCaptions.size());
  std::mt19937_64 random(20261217 + GetParam());
  for (int round = 0; round < 300; ++round) {
    const std::vector<double> slots = GeneratedDimensions(solid.Kind, random);
    TSlotTexts texts;
    for (std::size_t i = 0; i < slots.size(); ++i) texts[i] = ShortestText(slots[i]);
    const TCalcOutcome outcome = ComputeSolid(solid, texts);
    ASSERT_EQ(outcome.ResultLines.size(), formulas.Lines.size()) << solid.DisplayName;
    for (const TResultLine& line : outcome.ResultLines) {
      const auto formula =
          std::find_if(formulas.Lines.begin(), formulas.Lines.end(),
                       [&](const TLineFormula& f) { return f.LineIndex == line.LineIndex; });
      ASSERT_NE(formula, formulas.Lines.end()) << solid.DisplayName << " line " << line.LineIndex;
      const long double fromFormula = Evaluate(formula->Expr, formulas, slots);
      const long double scale = std::fabs(static_cast<long double>(line.Value));
      EXPECT_LE(std::fabs(fromFormula - line.Value), 1e-12L * scale)
          << solid.DisplayName << " line " << line.LineIndex << line.Prefix << " inputs "
          << texts[0] << ", " << texts[1] << ", " << texts[2] << ", " << texts[3] << ", "
          << texts[4] << ": from the formula " << static_cast<double>(fromFormula) << ", computed "
          << line.Value;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllSolids, FormulaDescriptionTest, ::testing::Range(0, kSolidCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Kind" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace geometry
