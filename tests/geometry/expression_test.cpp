// Take-off expressions: values worked by hand, the input a Chinese input method types, and each
// refusal with the character it names.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/expression.h"

namespace geometry {
namespace {

// Carried in long double, as the evaluator returns one, so a product such as 0.27L * kPiValue is
// rounded to double just once, at the comparison.
constexpr long double kPiValue = 3.14159265358979323846L;

// Text is a borrowed pointer: whatever it points to has to live until ExpectValues returns.
struct TValueCase {
  const char* Text;
  long double Expected;
};

// Each row has a try block of its own, so a refused expression is recorded as a failure of that
// row and the rows after it still run. Another exception type would leave the loop and end the
// test.
void ExpectValues(std::initializer_list<TValueCase> cases) {
  for (const TValueCase& c : cases) {
    try {
      const long double value = EvaluateExpression(c.Text);
      // The tolerance is relative, about 8.3e-14 for 8.2944. The added 1e-300 keeps it above zero
      // should a row expect 0.
      EXPECT_NEAR(static_cast<double>(value), static_cast<double>(c.Expected),
                  1e-14 * std::fabs(static_cast<double>(c.Expected)) + 1e-300)
          << '"' << c.Text << '"';
    } catch (const ExpressionError& error) {
      ADD_FAILURE() << '"' << c.Text << "\" refused: " << error.what();
    }
  }
}

// The decimal separator is set through a free function and outlives the test that changes it. A
// test that sets it must use this fixture, or later tests would read "3.6" under a comma.
class ExpressionTest : public ::testing::Test {
 protected:
  // Runs after a failed test body as well, so the point is restored whatever happened.
  void TearDown() override { SetDecimalSeparator("."); }
};

// Several rows tell one grouping from another: 8-3-2 is 3 from the left but would be 7 from the
// right, and 4/2/2 is 1, not 4. Carets group from the right while superscripts chain from the
// left, hence 512 for 2^3^2 but 64 for 2²³.
TEST_F(ExpressionTest, ComputesWhatATakeOffWrites) {
  ExpectValues({
      // A wall: (3.6 + 0.24) × 2 = 7.68; × 4.5 = 34.56; × 0.24 = 8.2944.
      {"(3.6+0.24)*2*4.5*0.24", 8.2944L},
      {"  ( 3.6 + 0.24 ) * 2 * 4.5 * 0.24 ", 8.2944L},
      // A slab 长×宽×厚: 6.6 × 4.2 × 0.12 = 3.3264.
      {"6.6×4.2×0.12", 3.3264L},
      // A column π × 0.3² × 3.0 = 0.27π.
      {"π×0.3²×3.0", 0.27L * kPiValue},
      {"pi*0.3^2*3", 0.27L * kPiValue},
      {"2π", 2 * kPiValue},
      {"2+3*4", 14},
      {"8-3-2", 3},
      {"4/2/2", 1},
      {"10÷4", 2.5L},
      {"2(3+4)", 14},
      {"(1+1)(2+3)", 10},
      {"3√4", 6},
      {"2^10", 1024},
      {"2^3^2", 512},  // 2^(3^2)
      {"-2^2", -4},
      {"(-2)^3", -8},
      {"2^-1", 0.5L},
      {"3²", 9},
      {"2³", 8},
      {"(2+3)²", 25},
      {"2²³", 64},  // (2²)³
      {"√16", 4},
      {"√3²", 3},  // √(3²): a power binds tighter than a root
      {"sqrt(2.25)", 1.5L},
      {"SQRT(9)+1", 4},
      {"--2", 2},
      {"2*-3", -6},
      {"+5", 5},
      {"1.5e3", 1500},
      {"1.2E+2", 120},
      {"1e-3*1000", 1},
      {".5+5.", 5.5L},
      {"1 000 + 1", 1001},  // blanks are ignored, also inside a number
      {"1.7976931348623157e308", 1.7976931348623157e308L},
  });
}

TEST_F(ExpressionTest, ReadsFullWidthInputAsTyped) {
  ExpectValues({
      {"（３．６＋０．２４）×２×４．５×０．２４", 8.2944L},
      {"（3.6＋0.24）＊2", 7.68L},
      {"10／4－0.5", 2},
      {"7－2", 5},
      {"−3+5", 2},
      {"２＾３", 8},
      {"3。6×2", 7.2L},  // the ideographic full stop as the decimal point
      {"1\u30002", 12},  // the ideographic space is a blank
      {"ｓｑｒｔ（４）", 2},
  });
}

TEST_F(ExpressionTest, UsesTheProgramsDecimalSeparator) {
  // Under a comma both the plain and the full-width comma are decimal points: (0,5+1,5)÷2 is 2÷2 =
  // 1.
  SetDecimalSeparator(",");
  ExpectValues({{"3,6*2", 7.2L}, {"3，6×2", 7.2L}, {"（0，5＋1，5）÷2", 1}});
  try {
    EvaluateExpression("3.6*2");
    ADD_FAILURE() << "the point accepted under a comma separator";
  } catch (const ExpressionError& error) {
    EXPECT_EQ(std::string(error.what()), "第 2 个字符：小数点应写作“,”");
  }
}

// Fault is the category callers can branch on; Message is the exact text shown, with its character
// position counted from 1.
struct TErrorCase {
  const char* Text;
  TExpressionFault Fault;
  const char* Message;
};

TEST_F(ExpressionTest, RefusesWithTheCharacterAndTheReason) {
  // A number written out is held to the double range, so 1.8e308 is refused at its own first
  // character, while intermediate results may use the wider long double. That is why 1e300*1e300
  // passes its operator and fails as a whole, without a position. These rows need a long double
  // with a larger exponent range than double.
  const TErrorCase cases[] = {
      {"", TExpressionFault::Empty, "计算式为空"},
      {" \u3000 ", TExpressionFault::Empty, "计算式为空"},
      // Eleven characters: the bracket is missing at the twelfth.
      {"(3.6+0.24*2", TExpressionFault::MissingRightParen, "第 12 个字符：缺少右括号"},
      // Counted in characters, not bytes: "（１＋２" is four characters.
      {"（１＋２", TExpressionFault::MissingRightParen, "第 5 个字符：缺少右括号"},
      {"π×0.3²×3.0)", TExpressionFault::ExtraRightParen, "第 11 个字符：多余的右括号"},
      {"3.6+0.24)*2", TExpressionFault::ExtraRightParen, "第 9 个字符：多余的右括号"},
      {"3+", TExpressionFault::MissingOperand, "第 3 个字符：缺少数值"},
      {"*3", TExpressionFault::MissingOperand, "第 1 个字符：缺少数值"},
      {"3+*2", TExpressionFault::MissingOperand, "第 3 个字符：缺少数值"},
      {"()", TExpressionFault::MissingOperand, "第 2 个字符：缺少数值"},
      {"2^", TExpressionFault::MissingOperand, "第 3 个字符：缺少数值"},
      {".", TExpressionFault::MissingOperand, "第 1 个字符：缺少数值"},
      {"2.5.3", TExpressionFault::MissingOperator, "第 4 个字符：缺少运算符"},
      {"(1+2)3", TExpressionFault::MissingOperator, "第 6 个字符：缺少运算符"},
      {"sqrt 4", TExpressionFault::MissingLeftParen, "第 6 个字符：缺少左括号"},
      {"3a", TExpressionFault::UnknownCharacter, "第 2 个字符：无法识别的字符“a”"},
      {"2x3", TExpressionFault::UnknownCharacter, "第 2 个字符：无法识别的字符“x”"},
      {"2e", TExpressionFault::UnknownCharacter, "第 2 个字符：无法识别的字符“e”"},
      {"长×2", TExpressionFault::UnknownCharacter, "第 1 个字符：无法识别的字符“长”"},
      {"2*\xFF", TExpressionFault::UnknownCharacter, "第 3 个字符：无法识别的字符"},
      {"2,5", TExpressionFault::WrongSeparator, "第 2 个字符：小数点应写作“.”"},
      // Arithmetic faults at their operator.
      {"1/0", TExpressionFault::DivisionByZero, "第 2 个字符：除数为零"},
      {"0/0", TExpressionFault::DivisionByZero, "第 2 个字符：除数为零"},
      {"1+3÷(2-2)", TExpressionFault::DivisionByZero, "第 4 个字符：除数为零"},
      {"0^-1", TExpressionFault::DivisionByZero, "第 2 个字符：除数为零"},
      {"√(1-2)", TExpressionFault::NegativeRoot, "第 1 个字符：负数不能开平方"},
      {"2*sqrt(-4)", TExpressionFault::NegativeRoot, "第 3 个字符：负数不能开平方"},
      {"(-8)^(1/3)", TExpressionFault::InvalidPower, "第 5 个字符：负数不能取非整数次幂"},
      {"1+1e4000", TExpressionFault::NumberOutOfRange, "第 3 个字符：数值超出范围"},
      {"1.8e308", TExpressionFault::NumberOutOfRange, "第 1 个字符：数值超出范围"},
      {"10^5000", TExpressionFault::NumberOutOfRange, "第 3 个字符：数值超出范围"},
      // 10^4000 fits the extended range; the product does not.
      {"10^4000*10^4000", TExpressionFault::NumberOutOfRange, "第 8 个字符：数值超出范围"},
      // Every step fits the extended range, the result not the double one.
      {"1e300*1e300", TExpressionFault::NumberOutOfRange, "计算结果超出范围"},
      // A syntax fault anywhere is reported before any arithmetic one.
      {"1/0+(", TExpressionFault::MissingOperand, "第 6 个字符：缺少数值"},
  };
  for (const TErrorCase& c : cases) {
    try {
      const long double value = EvaluateExpression(c.Text);
      // Reached just when the text was accepted; the value is printed to show what it was taken
      // for.
      ADD_FAILURE() << '"' << c.Text << "\" gave " << static_cast<double>(value);
    } catch (const ExpressionError& error) {
      EXPECT_EQ(error.Fault(), c.Fault) << c.Text;
      EXPECT_EQ(std::string(error.what()), c.Message) << c.Text;
    }
  }
}

TEST_F(ExpressionTest, FaultsAreTheCoresFailureKinds) {
  // Catches by the base class, as code that knows nothing of expressions would, and so checks that
  // the kind survives the conversion.
  const auto kindOf = [](const char* text) {
    try {
      EvaluateExpression(text);
    } catch (const CalcError& error) {
      return error.Kind();
    }
    // Returned when nothing was thrown. None of the expectations below uses this kind, so an
    // accepted text fails its comparison.
    return TCalcErrorKind::Conversion;
  };
  EXPECT_EQ(kindOf("1/0"), TCalcErrorKind::DivisionByZero);
  EXPECT_EQ(kindOf("√-1"), TCalcErrorKind::InvalidOperation);
  EXPECT_EQ(kindOf("10^5000"), TCalcErrorKind::Overflow);
}

TEST_F(ExpressionTest, DeepNestingIsRefusedNotOverflowingTheStack) {
  // Fifty levels must still work. The temporary string behind c_str() lives until the end of the
  // full expression, which covers the whole call.
  ExpectValues({{(std::string(50, '(') + "2" + std::string(50, ')')).c_str(), 2}});
  // The inputs nest through brackets, signs and powers, each a separate way to recurse.
  for (const std::string& text : {std::string(100000, '('), std::string(100000, '-') + "1",
                                  std::string(100000, '(') + "1" + std::string(100000, ')'),
                                  "2" + std::string(50000, '^') + "2"}) {
    try {
      EvaluateExpression(text);
      ADD_FAILURE() << "accepted " << text.size() << " nested signs";
    } catch (const ExpressionError& error) {
      // Two faults are allowed because a text may break the syntax before it gets deep: "2^^"
      // already lacks an operand after its first caret.
      EXPECT_TRUE(error.Fault() == TExpressionFault::TooDeep ||
                  error.Fault() == TExpressionFault::MissingOperand)
          << error.what();
      // The texts are plain ASCII, so a position in characters can be compared with a size in
      // bytes.
      EXPECT_LE(error.Position(), text.size());
    }
  }
}

// Leading blanks are skipped and the full-width and mathematical minus count too. In "(-3)" the
// first sign is a bracket, so it is no deduction.
TEST_F(ExpressionTest, ALeadingMinusMarksADeduction) {
  for (const char* text : {"-1.5*2.1*0.24", "  -3", "－3", "−(1+2)"})
    EXPECT_TRUE(StartsWithMinus(text)) << text;
  for (const char* text : {"", "3-1", "(-3)", "+3", " "})
    EXPECT_FALSE(StartsWithMinus(text)) << text;
}

// Compared as text, not by value: 3.0 keeps its zero, .5 and 5. are filled out, and e becomes E.
// Without the brackets a spreadsheet would read -2^2 as 4 instead of -4, and 2^3^2 as 64 instead
// of 512.
TEST_F(ExpressionTest, WritesASpreadsheetFormulaThatReadsTheSame) {
  // Spreadsheets bind a sign tighter than a power and group powers from the left, so both are
  // bracketed; a bracket or π after a number multiplies explicitly.
  const std::pair<const char*, const char*> cases[] = {
      {"(3.6+0.24)*2*4.5*0.24", "(3.6+0.24)*2*4.5*0.24"},
      {"（３．６＋１）×２÷４", "(3.6+1)*2/4"},
      {"π×0.3²×3.0", "PI()*(0.3)^2*3.0"},
      {"-2^2", "(-((2)^(2)))"},
      {"2^3^2", "(2)^((3)^(2))"},
      {"2^-1", "(2)^((-(1)))"},
      {"2(3+4)", "2*(3+4)"},
      {"2π", "2*PI()"},
      {"√16+sqrt(2.25)", "SQRT(16)+SQRT(2.25)"},
      {"√3²", "SQRT((3)^2)"},
      {".5+5.", "0.5+5.0"},
      {"1.5e3-1E-2", "1.5E3-1E-2"},
      {"−1.5×2.1", "(-(1.5))*2.1"},
  };
  for (const auto& [text, formula] : cases)
    EXPECT_EQ(ExpressionAsSpreadsheetFormula(text), formula) << text;
  // The separator governs just the reading; the formula is written with a point even under a
  // comma.
  SetDecimalSeparator(",");
  EXPECT_EQ(ExpressionAsSpreadsheetFormula("3,6*2"), "3.6*2");
  // Malformed text raises the same exception here as in evaluation, so no partial formula is
  // returned.
  EXPECT_THROW(ExpressionAsSpreadsheetFormula("(1+2"), ExpressionError);
}

}  // namespace
}  // namespace geometry
