#include "ui/sheet/sheet_computation.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <array>
#include <cmath>

#include "geometry/computation.h"
#include "geometry/formula_text.h"
#include "ui/sheet/sheet_text.h"
#include "ui/sheet/shown_text.h"

namespace {

const QColor kInk(0, 0, 0);
const QColor kResultInk(0, 0, 128);  // the result panel's navy
const QColor kNoteInk(90, 90, 90);
const QColor kWarningInk(170, 0, 0);
const QColor kRuleColor(60, 60, 60);
const QColor kHeadFill(236, 236, 236);
const QColor kResultFill(246, 246, 250);

// Text sizes in points. Nothing on a sheet is set smaller than 8 pt: a computation that does not
// fit the page goes on over the next one instead.
struct TSizes {
  static constexpr double Result = 10;
  static constexpr double Step = 9;
  static constexpr double Note = 8;
  static constexpr double Table = 8.5;
};

// The check table's columns, mm of a 170 mm wide table: 尺寸, 输入值, 推得值 and 结论. The
// values' columns take a typed value of 24 characters (a longer one is referred to the dimension
// table) or an implied one of 17 digits on one line at 8.5 pt.
constexpr std::array<double, 4> kCheckColumns = {16, 52, 52, 50};

// Draws the sections piece by piece: a piece is one result line with its steps (the first with
// the 计算过程 heading) or one checked dimension (the first with the 尺寸校核 heading and the
// table's head), each framed, so that a sheet can put each on the page where it fits.
class TComputationPainter {
 public:
  TComputationPainter(QPainter& painter, const TSheetSteps& computation, double left, double width,
                      const QStringList& families)
      : p_(painter),
        dpi_(painter.device()->logicalDpiY()),
        c_(computation),
        left_(left),
        width_(width),
        families_(families) {}

  int pieces() const { return static_cast<int>(c_.Blocks.size() + c_.Checks.size()); }

  double piece(int index, double top, bool draw) {
    const auto blocks = static_cast<int>(c_.Blocks.size());
    if (index < blocks) return stepBlock(index, top, draw);
    return checkRow(index - blocks, top, draw);
  }

 private:
  double mm(double millimetres) const { return millimetres * dpi_ / 25.4; }
  QRectF rect(double left, double top, double width, double height) const {
    return {mm(left), mm(top), mm(width), mm(height)};
  }

  QFont font(double points, bool bold = false) const {
    QFont f;
    f.setFamilies(families_);
    f.setPixelSize(std::max(1, static_cast<int>(std::ceil(points * dpi_ / 72 - 1e-9))));
    f.setBold(bold);
    return f;
  }

  void hline(double left, double y, double width, double widthMm) {
    QPen line(kRuleColor);
    line.setWidthF(mm(widthMm));
    p_.setPen(line);
    p_.drawLine(QPointF(mm(left), mm(y)), QPointF(mm(left + width), mm(y)));
  }

  void frame(double left, double top, double width, double height, double widthMm) {
    QPen line(kRuleColor);
    line.setWidthF(mm(widthMm));
    line.setJoinStyle(Qt::MiterJoin);
    p_.setPen(line);
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(rect(left, top, width, height));
  }

  // A text wrapped to `width` at blanks and operators, never inside a number; returns its
  // height in mm.
  double wrapped(double left, double top, double width, const QString& value, const QFont& f,
                 const QColor& color, bool draw, int align = Qt::AlignLeft) {
    if (draw) p_.setPen(color);
    return WrappedSheetText(p_, QPointF(mm(left), mm(top)), mm(width), value, f,
                            static_cast<Qt::Alignment>(align), draw) /
           mm(1);
  }

  // A section heading a little smaller than the sheet's own, to leave room for the steps.
  double heading(double top, const QString& title, bool draw) {
    if (draw) {
      p_.setFont(font(11, true));
      p_.setPen(kInk);
      p_.drawText(rect(left_, top, width_, 5.5), Qt::AlignLeft | Qt::AlignBottom, title);
      hline(left_, top + 6.3, width_, 0.35);
    }
    return top + 7.5;
  }

  double stepBlock(int index, double top, bool draw) {
    const double bodyTop = index == 0 ? heading(top, QStringLiteral("四、计算过程"), draw) : top;
    const QFont resultFont = font(TSizes::Result);
    const QFont stepFont = font(TSizes::Step);
    const QFont noteFont = font(TSizes::Note);
    const QFont tagFont = font(TSizes::Note, true);
    const double padding = 0.6;
    const TSheetStepBlock& block = c_.Blocks[static_cast<std::size_t>(index)];
    double y = bodyTop;
    // The result line as the panel shows it, on a tinted band; an approximation says so at its
    // right end.
    const double tagWidth = block.Approximate ? 22 : 0;
    const double bandHeight = wrapped(left_ + 3, y, width_ - 6 - tagWidth, block.ResultLine,
                                      resultFont, kResultInk, false) +
                              2 * padding;
    if (draw) {
      p_.fillRect(rect(left_, y, width_, bandHeight), kResultFill);
      wrapped(left_ + 3, y + padding, width_ - 6 - tagWidth, block.ResultLine, resultFont,
              kResultInk, true);
      if (block.Approximate)
        wrapped(left_ + width_ - 3 - tagWidth, y + padding, tagWidth,
                ShownText(geometry::kApproximateLabel), tagFont, kWarningInk, true,
                Qt::AlignRight);
    }
    y += bandHeight + padding;
    for (const QString& step : block.Steps)
      y += wrapped(left_ + 6, y, width_ - 9, step, stepFont, kInk, draw) + padding;
    if (!block.Note.isEmpty())
      y += wrapped(left_ + 6, y, width_ - 9, block.Note, noteFont, kNoteInk, draw) + padding;
    if (draw) frame(left_, bodyTop, width_, y - bodyTop, 0.45);
    return y;
  }

  double columnLeft(std::size_t column) const {
    double x = left_;
    for (std::size_t i = 0; i < column; ++i) x += kCheckColumns[i] * width_ / 170;
    return x;
  }
  double columnWidth(std::size_t column) const { return kCheckColumns[column] * width_ / 170; }

  // One row of the table's four columns; returns its height.
  double tableRow(double y, const std::array<QString, 4>& cells, const std::array<QFont, 4>& fonts,
                  const std::array<QColor, 4>& inks, bool draw) {
    const double padding = 0.8;
    double height = 0;
    for (std::size_t i = 0; i < cells.size(); ++i)
      height = std::max(height, wrapped(0, 0, columnWidth(i) - 2, cells[i], fonts[i], inks[i],
                                        false, Qt::AlignHCenter));
    height += 2 * padding;
    if (draw) {
      QPen line(kRuleColor);
      line.setWidthF(mm(0.2));
      p_.setPen(line);
      for (std::size_t i = 1; i < cells.size(); ++i)
        p_.drawLine(QPointF(mm(columnLeft(i)), mm(y)), QPointF(mm(columnLeft(i)), mm(y + height)));
      for (std::size_t i = 0; i < cells.size(); ++i)
        wrapped(columnLeft(i) + 1, y + padding, columnWidth(i) - 2, cells[i], fonts[i], inks[i],
                true, Qt::AlignHCenter);
    }
    return height;
  }

  // Per checked dimension one row (caption, typed value, implied value, verdict) and under it,
  // across the table, the relation the implied value comes from and why it is checked.
  double checkRow(int index, double top, bool draw) {
    const QFont headFont = font(TSizes::Table, true);
    const QFont cellFont = font(TSizes::Table);
    const QFont noteFont = font(TSizes::Note);
    const double padding = 0.8;
    double y = top;
    double bodyTop = top;
    if (index == 0) {
      y = bodyTop = heading(top + 3, QStringLiteral("五、尺寸校核"), draw);
      const std::array<QString, 4> heads = {QStringLiteral("尺寸"), QStringLiteral("输入值"),
                                            QStringLiteral("推得值"), QStringLiteral("结论")};
      const std::array<QFont, 4> headFonts = {headFont, headFont, headFont, headFont};
      const std::array<QColor, 4> inks = {kInk, kInk, kInk, kInk};
      const double headHeight = tableRow(y, heads, headFonts, inks, false);
      if (draw) {
        p_.fillRect(rect(left_, y, width_, headHeight), kHeadFill);
        tableRow(y, heads, headFonts, inks, true);
      }
      y += headHeight;
    }
    const TSheetCheckRow& row = c_.Checks[static_cast<std::size_t>(index)];
    if (draw) hline(left_, y, width_, 0.2);
    const QColor verdictInk = row.Inconsistent ? kWarningInk : kInk;
    const QFont verdictFont = font(TSizes::Table, row.Inconsistent);
    y += tableRow(y, {row.Caption, row.Typed, row.Implied, row.Verdict},
                  {cellFont, cellFont, cellFont, verdictFont}, {kInk, kInk, kInk, verdictInk},
                  draw);
    if (draw) hline(left_, y, width_, 0.1);
    const QString relation = QStringLiteral("推得值由 %1").arg(row.Formula);
    y += wrapped(left_ + 3, y + padding, width_ - 6, relation, cellFont, kInk, draw) + padding;
    if (!row.Note.isEmpty())
      y += wrapped(left_ + 3, y + padding, width_ - 6, QStringLiteral("说明：%1").arg(row.Note),
                   noteFont, kNoteInk, draw) +
           padding;
    y += padding;
    if (draw) frame(left_, bodyTop, width_, y - bodyTop, 0.45);
    return y;
  }

  QPainter& p_;
  double dpi_;
  const TSheetSteps& c_;
  double left_;
  double width_;
  QStringList families_;
};

}  // namespace

namespace {

// A typed value longer than this stands in the steps as its symbol with a pointer to the
// dimension table, which shows it whole (or under 附注): put in as typed, a few values of a
// hundred characters each would make one step longer than a page.
constexpr qsizetype kLongestSubstitutedValue = 24;

// Replaces each overlong typed value in `text` by "R（见尺寸表）".
QString WithLongValuesReferred(QString text, const geometry::TSolidInfo& solid,
                               const geometry::TSlotTexts& texts) {
  for (std::size_t i = 0; i < texts.size() && i < solid.SlotCaptions.size(); ++i) {
    const QString typed = QString::fromStdString(texts[i]);
    if (typed.size() <= kLongestSubstitutedValue) continue;
    QString symbol = ShownText(solid.SlotCaptions[i]).trimmed();
    if (symbol.endsWith(QLatin1Char('='))) symbol.chop(1);
    text.replace(typed, symbol + QStringLiteral("（见尺寸表）"));
  }
  return text;
}

}  // namespace

TSheetSteps BuildSheetSteps(const geometry::TSolidInfo& solid, const geometry::TSlotTexts& texts,
                            const geometry::TCalcOutcome& outcome) {
  TSheetSteps sheet;
  const auto referred = [&](const std::string& text) {
    return WithLongValuesReferred(ShownText(text), solid, texts);
  };
  const std::vector<geometry::TLineComputation> computations =
      geometry::DescribeComputation(solid, texts, outcome);
  for (const geometry::TShownLine& line : geometry::ShownResultLines(outcome)) {
    TSheetStepBlock block{QString::fromStdString(geometry::LineText(line)), {}, false, {}};
    const auto computation = std::find_if(computations.begin(), computations.end(),
                                          [&](const auto& d) { return d.LineIndex == line.Index; });
    if (computation != computations.end()) {
      // A formula with several cases says first which one these dimensions take.
      if (!computation->Case.empty()) block.Steps << ShownText("适用情况：" + computation->Case);
      for (const geometry::TComputationStep& step : computation->Intermediates)
        block.Steps << referred(geometry::StepText(step));
      block.Steps << referred(geometry::StepText(computation->Formula));
      block.Approximate = computation->Approximate;
      block.Note = ShownText(computation->Note);
      if (computation->Formula.Rounded) {
        if (!block.Note.isEmpty()) block.Note += QStringLiteral("；");
        block.Note += ShownText(geometry::kRoundedStepNote);
      }
    }
    sheet.Blocks.push_back(std::move(block));
  }
  for (const geometry::TDimensionCheck& check : geometry::CheckDimensions(solid, texts)) {
    sheet.Checks.push_back(
        {ShownText(check.Caption), referred(check.Typed), ShownText(check.ImpliedFormula),
         ShownText(check.Implied), ShownText(geometry::VerdictText(check.Verdict)),
         check.Verdict == geometry::TCheckVerdict::Inconsistent,
         ShownText(check.Difference.empty() ? check.Note : check.Difference + "；" + check.Note)});
  }
  return sheet;
}

int SheetStepPieces(const TSheetSteps& computation) {
  return static_cast<int>(computation.Blocks.size() + computation.Checks.size());
}

double PaintSheetStepPiece(QPainter& painter, const TSheetSteps& computation, int piece,
                           double leftMm, double widthMm, double topMm,
                           const QStringList& families, bool draw) {
  return TComputationPainter(painter, computation, leftMm, widthMm, families)
      .piece(piece, topMm, draw);
}

namespace {

// The symbol a caption names: "R1=" gives "R1", "h1" gives "h1".
QString CaptionSymbol(const std::string& caption) {
  QString symbol = ShownText(caption).trimmed();
  if (symbol.endsWith(QLatin1Char('='))) symbol.chop(1);
  return symbol.trimmed();
}

// "h₁" read as "h1": a subscript digit is how the formulas write a caption's digit.
QString WithPlainDigits(QString symbol) {
  for (QChar& c : symbol)
    if (c.unicode() >= 0x2080 && c.unicode() <= 0x2089)
      c = QChar(u'0' + (c.unicode() - 0x2080));
  return symbol;
}

// The intermediates `expr` uses, each once, in the order a reader meets them.
void CollectNamed(const geometry::TExpr& expr, const geometry::TSolidFormulas& formulas,
                  std::vector<int>& found) {
  const geometry::TFormulaNode& n = expr.Node();
  if (n.Kind == geometry::TFormulaNodeKind::Intermediate) {
    CollectNamed(formulas.Intermediates.at(n.Index).Expr, formulas, found);
    if (std::find(found.begin(), found.end(), n.Index) == found.end()) found.push_back(n.Index);
    return;
  }
  for (const geometry::TExpr& arg : n.Args) CollectNamed(arg, formulas, found);
}

// "圆柱的体积" from the panel's "圆柱的体积V=" and the line's symbol "V".
QString LineLabel(const std::string& caption, const std::string& symbol) {
  QString label = ShownText(caption).trimmed();
  if (label.endsWith(QLatin1Char('='))) label.chop(1);
  const QString shownSymbol = QString::fromStdString(symbol);
  if (label.endsWith(shownSymbol)) label.chop(shownSymbol.size());
  return label.trimmed();
}

QString FormulaLine(const QString& label, const std::string& symbol, const std::string& symbolic,
                    const std::string& condition) {
  QString line = ShownText(symbol + " = " + symbolic);
  if (!label.isEmpty()) line = label + QStringLiteral("：") + line;
  if (!condition.empty()) line += ShownText("（适用情况：" + condition + "）");
  return line;
}

QString IntermediateLine(const std::string& symbol, const std::string& symbolic) {
  return ShownText("其中 " + symbol + " = " + symbolic);
}

}  // namespace

QStringList SheetFormulaLines(const geometry::TSolidInfo& solid, const geometry::TSlotTexts& texts,
                              const geometry::TCalcOutcome& outcome) {
  QStringList lines;
  std::vector<std::string> defined;
  for (const geometry::TLineComputation& line :
       geometry::DescribeComputation(solid, texts, outcome)) {
    lines << FormulaLine(LineLabel(line.Caption, line.Formula.Symbol), line.Formula.Symbol,
                         line.Formula.Symbolic, line.Case);
    for (const geometry::TComputationStep& step : line.Intermediates) {
      if (std::find(defined.begin(), defined.end(), step.Symbol) != defined.end()) continue;
      defined.push_back(step.Symbol);
      lines << IntermediateLine(step.Symbol, step.Symbolic);
    }
  }
  return lines;
}

QStringList SolidFormulaLines(const geometry::TSolidInfo& solid) {
  const geometry::TSolidFormulas& formulas = solid.Formulas;
  QStringList lines;
  std::vector<int> defined;
  const auto add = [&](const geometry::TExpr& expr, const std::string& symbol,
                       const std::string& condition) {
    lines << FormulaLine({}, symbol, geometry::SymbolicText(expr, formulas), condition);
    std::vector<int> needed;
    CollectNamed(expr, formulas, needed);
    for (int index : needed) {
      if (std::find(defined.begin(), defined.end(), index) != defined.end()) continue;
      defined.push_back(index);
      const geometry::TNamedFormula& named = formulas.Intermediates.at(index);
      lines << IntermediateLine(named.Symbol, geometry::SymbolicText(named.Expr, formulas));
    }
  };
  for (const geometry::TLineFormula& line : formulas.Lines) {
    if (line.Cases.empty()) add(line.Expr, line.Symbol, {});
    for (const geometry::TFormulaCase& formulaCase : line.Cases)
      add(formulaCase.Expr, line.Symbol, formulaCase.Condition);
  }
  return lines;
}

QString SheetDimensionCaption(const geometry::TSolidInfo& solid, std::size_t index) {
  const QString caption = ShownText(solid.SlotCaptions.at(index));
  const std::vector<std::string>& symbols = solid.Formulas.SlotSymbols;
  if (index >= symbols.size()) return caption;
  const QString symbol = QString::fromStdString(symbols[index]);
  const QString named = CaptionSymbol(solid.SlotCaptions[index]);
  if (WithPlainDigits(symbol) == named) return caption;
  return QStringLiteral("%1（即 %2）").arg(named, symbol);
}
