#include "ui/sheet/sheet_computation.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <array>
#include <cmath>

#include "geometry/computation.h"
#include "ui/sheet/shown_text.h"

namespace {

const QColor kInk(0, 0, 0);
const QColor kResultInk(0, 0, 128);  // the result panel's navy
const QColor kNoteInk(90, 90, 90);
const QColor kWarningInk(170, 0, 0);
const QColor kRuleColor(60, 60, 60);
const QColor kHeadFill(236, 236, 236);
const QColor kResultFill(246, 246, 250);

// Text sizes in points at the ordinary scale; a crowded page sets them all smaller together.
struct TSizes {
  double Result = 10;
  double Step = 9;
  double Note = 8;
  double Table = 8.5;
};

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

  // Lays the sections out at the largest scale that fits between `top` and `bottom`, then draws.
  double paint(double top, double bottom, bool draw) {
    constexpr std::array<double, 8> kScales = {1.0, 0.95, 0.9, 0.85, 0.8, 0.75, 0.7, 0.65};
    double scale = kScales.back();
    for (double candidate : kScales) {
      if (sections(top, candidate, false) <= bottom) {
        scale = candidate;
        break;
      }
    }
    return sections(top, scale, draw);
  }

 private:
  double mm(double millimetres) const { return millimetres * dpi_ / 25.4; }
  QRectF rect(double left, double top, double width, double height) const {
    return {mm(left), mm(top), mm(width), mm(height)};
  }

  QFont font(double points, bool bold = false) const {
    QFont f;
    f.setFamilies(families_);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * dpi_ / 72))));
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

  // A text wrapped to `width`, at word boundaries where it can and anywhere where it must (a
  // typed value of many digits); returns its height in mm.
  double wrapped(double left, double top, double width, const QString& value, const QFont& f,
                 const QColor& color, bool draw, int align = Qt::AlignLeft) {
    QTextOption option(static_cast<Qt::Alignment>(align) | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    p_.setFont(f);
    const double height =
        p_.boundingRect(rect(left, top, width, 1000), value, option).height() / mm(1);
    if (draw) {
      p_.setPen(color);
      p_.drawText(rect(left, top, width, height + 1), value, option);
    }
    return height;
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

  double sections(double top, double scale, bool draw) {
    double y = computationSection(top, scale, draw);
    if (!c_.Checks.empty()) y = checkSection(y + 3, scale, draw);
    return y;
  }

  double computationSection(double top, double scale, bool draw) {
    const TSizes sizes;
    const double bodyTop = heading(top, QStringLiteral("四、计算过程"), draw);
    const QFont resultFont = font(sizes.Result * scale);
    const QFont stepFont = font(sizes.Step * scale);
    const QFont noteFont = font(sizes.Note * scale);
    const QFont tagFont = font(sizes.Note * scale, true);
    const double padding = 0.6 * scale;
    double y = bodyTop;
    for (std::size_t i = 0; i < c_.Blocks.size(); ++i) {
      const TSheetStepBlock& block = c_.Blocks[i];
      if (i > 0 && draw) hline(left_, y, width_, 0.2);
      // The result line as the panel shows it, on a tinted band; an approximation says so at
      // its right end.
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
    }
    if (draw) frame(left_, bodyTop, width_, y - bodyTop, 0.45);
    return y;
  }

  // Per checked dimension one row (caption, typed value, implied value, verdict, why) and under
  // it, across the table, the relation the implied value comes from.
  double checkSection(double top, double scale, bool draw) {
    const TSizes sizes;
    const double bodyTop = heading(top, QStringLiteral("五、尺寸校核"), draw);
    const QFont headFont = font(sizes.Table * scale, true);
    const QFont cellFont = font(sizes.Table * scale);
    const QFont noteFont = font(sizes.Note * scale);
    const std::array<double, 5> widths = {16, 30, 30, 18, 76};
    const std::array<QString, 5> heads = {QStringLiteral("尺寸"), QStringLiteral("输入值"),
                                          QStringLiteral("推得值"), QStringLiteral("结论"),
                                          QStringLiteral("说明")};
    const double padding = 0.8 * scale;
    const auto columnLeft = [&](std::size_t column) {
      double x = left_;
      for (std::size_t i = 0; i < column; ++i) x += widths[i] * width_ / 170;
      return x;
    };
    const auto columnWidth = [&](std::size_t column) { return widths[column] * width_ / 170; };
    const auto rowOf = [&](double y, const std::array<QString, 5>& cells,
                           const std::array<QFont, 5>& fonts, const std::array<QColor, 5>& inks) {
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
          p_.drawLine(QPointF(mm(columnLeft(i)), mm(y)),
                      QPointF(mm(columnLeft(i)), mm(y + height)));
        for (std::size_t i = 0; i < cells.size(); ++i)
          wrapped(columnLeft(i) + 1, y + padding, columnWidth(i) - 2, cells[i], fonts[i], inks[i],
                  true, i == 4 ? Qt::AlignLeft : Qt::AlignHCenter);
      }
      return height;
    };

    double y = bodyTop;
    const double headHeight = rowOf(y, heads, {headFont, headFont, headFont, headFont, headFont},
                                    {kInk, kInk, kInk, kInk, kInk});
    if (draw) {
      p_.fillRect(rect(left_, y, width_, headHeight), kHeadFill);
      rowOf(y, heads, {headFont, headFont, headFont, headFont, headFont},
            {kInk, kInk, kInk, kInk, kInk});
    }
    y += headHeight;
    for (const TSheetCheckRow& row : c_.Checks) {
      if (draw) hline(left_, y, width_, 0.2);
      const QColor verdictInk = row.Inconsistent ? kWarningInk : kInk;
      const QFont verdictFont = font(sizes.Table * scale, row.Inconsistent);
      y += rowOf(y, {row.Caption, row.Typed, row.Implied, row.Verdict, row.Note},
                 {cellFont, cellFont, cellFont, verdictFont, noteFont},
                 {kInk, kInk, kInk, verdictInk, kNoteInk});
      if (draw) hline(left_, y, width_, 0.1);
      const QString relation = QStringLiteral("推得值由 %1").arg(row.Formula);
      y +=
          wrapped(left_ + 3, y + padding, width_ - 6, relation, cellFont, kInk, draw) + 2 * padding;
    }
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

double PaintSheetSteps(QPainter& painter, const TSheetSteps& computation, double leftMm,
                       double widthMm, double topMm, double bottomMm, const QStringList& families,
                       bool draw) {
  return TComputationPainter(painter, computation, leftMm, widthMm, families)
      .paint(topMm, bottomMm, draw);
}
