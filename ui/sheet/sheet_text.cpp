/*
 * Breaks formula text into lines and paints or measures them, with the letter after R lowered as a
 * subscript. The text is first rewritten without its underscores, noting where the subscripts
 * fall, and line spans are then chosen on the rewritten text from measured positions. Painting,
 * measuring and listing lines all go through the same span search, so they agree on every break.
 * Positions always refer to the rewritten text, not to the caller's string.
 */
#include "ui/sheet/sheet_text.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A subscript letter is set at four fifths of the text's size, never below 8 pt, and lowered.
QTextCharFormat SubscriptFormat(const QFont& font, QPaintDevice* device) {
  const int dpi = device != nullptr ? device->logicalDpiY() : 96;
  // At 96 dpi, 8 pt is 10.67 pixels and rounds up to 11. A 20 pixel font then gets a subscript of
  // 16 and a 12 pixel font one of 11, while a 10 pixel font keeps 10, since a subscript is never
  // larger than its text.
  const int minPixels = static_cast<int>(std::ceil(8.0 * dpi / 72 - 1e-9));
  QFont small = font;
  small.setPixelSize(std::min(font.pixelSize(), std::max(minPixels, font.pixelSize() * 4 / 5)));
  QTextCharFormat format;
  format.setFont(small, QTextCharFormat::FontPropertiesAll);
  format.setBaselineOffset(-22);
  return format;
}

// The shown text and the positions of its subscript letters.
struct TMarkedText {
  QString Text;
  std::vector<qsizetype> Subscripts;
};

TMarkedText Marked(const QString& text) {
  static const QRegularExpression carlson(QStringLiteral("R_([FD])"));
  TMarkedText marked;
  qsizetype from = 0;
  for (auto it = carlson.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    marked.Text += text.mid(from, match.capturedStart() - from) + QLatin1Char('R');
    // The size after adding the R is the index the letter is about to take. "R_F = 1" becomes "RF
    // = 1" with position 1 recorded.
    marked.Subscripts.push_back(marked.Text.size());
    marked.Text += match.captured(1);
    from = match.capturedEnd();
  }
  marked.Text += text.mid(from);
  return marked;
}

// One line of `marked` from `start`, `length` characters long, laid out unbroken.
std::unique_ptr<QTextLayout> OneLine(const TMarkedText& marked, qsizetype start, qsizetype length,
                                     const QFont& font, QPaintDevice* device) {
  auto layout = std::make_unique<QTextLayout>(marked.Text.mid(start, length), font, device);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout->setTextOption(option);
  QList<QTextLayout::FormatRange> formats;
  for (qsizetype at : marked.Subscripts)
    if (at >= start && at < start + length) {
      QTextLayout::FormatRange range;
      // Format ranges count from the start of this line, so the position in the whole text is
      // shifted by start.
      range.start = static_cast<int>(at - start);
      range.length = 1;
      range.format = SubscriptFormat(font, device);
      formats << range;
    }
  layout->setFormats(formats);
  layout->beginLayout();
  QTextLine line = layout->createLine();
  if (line.isValid()) line.setPosition(QPointF(0, 0));
  layout->endLayout();
  return layout;
}

bool IsCjk(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF) || c.isSurrogate();
}

// Punctuation that never starts a line, and punctuation that never ends one.
bool NeverStartsLine(QChar c) {
  return QStringLiteral("，。、；：！？）」』〕”’%").contains(c);
}
bool NeverEndsLine(QChar c) { return QStringLiteral("（「『〔“‘").contains(c); }

// Where a line may break: after a blank, and between Chinese characters (not before closing or
// after opening punctuation). Never inside a number or a symbol: Qt's own rules would break
// "0.4636476090008061" after "0.".
std::vector<qsizetype> BreakOpportunities(const QString& text) {
  std::vector<qsizetype> at;
  for (qsizetype i = 1; i < text.size(); ++i) {
    const QChar before = text[i - 1];
    const QChar after = text[i];
    if (after == u' ' || NeverStartsLine(after) || NeverEndsLine(before)) continue;
    if (before == u' ' || before == QChar(0x3000) || IsCjk(before) || IsCjk(after))
      at.push_back(i);
  }
  at.push_back(text.size());
  return at;
}

// The text's lines: start and length of each, trailing blanks left out.
std::vector<std::pair<qsizetype, qsizetype>> LineSpans(const TMarkedText& marked,
                                                       const QFont& font, double width,
                                                       QPaintDevice* device) {
  const QString& text = marked.Text;
  // The whole text is laid out once on a single line, and every width below is a difference of two
  // cursor positions in it. This spares a new layout for each candidate break and includes the
  // subscripts' smaller letters.
  const auto whole = OneLine(marked, 0, text.size(), font, device);
  const QTextLine line = whole->lineAt(0);
  const auto x = [&line](qsizetype at) { return line.cursorToX(static_cast<int>(at)); };
  const auto trimmedEnd = [&text](qsizetype start, qsizetype end) {
    while (end > start && text[end - 1] == u' ') --end;
    return end;
  };
  std::vector<std::pair<qsizetype, qsizetype>> spans;
  const std::vector<qsizetype> breaks = BreakOpportunities(text);
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype chosen = -1;
    for (qsizetype end : breaks) {
      if (end <= start) continue;
      // The first break after start is taken even if it is too wide, which is how an overlong word
      // overruns instead of stalling the loop. Later ones replace it only while they fit. Trailing
      // blanks are not counted in the width.
      if (chosen < 0 || x(trimmedEnd(start, end)) - x(start) <= width) chosen = end;
      if (x(trimmedEnd(start, end)) - x(start) > width) break;
    }
    if (chosen < 0) chosen = text.size();
    spans.emplace_back(start, trimmedEnd(start, chosen) - start);
    start = chosen;
    while (start < text.size() && text[start] == u' ') ++start;
  }
  // An empty text still yields one empty line, so it takes up a line's height.
  if (spans.empty()) spans.emplace_back(0, 0);
  return spans;
}

}  // namespace

QString SubscriptedText(const QString& text) { return Marked(text).Text; }

double WrappedSheetText(QPainter& painter, const QPointF& topLeft, double width,
                        const QString& text, const QFont& font, Qt::Alignment align, bool draw) {
  QPaintDevice* device = painter.device();
  const TMarkedText marked = Marked(text);
  double y = 0;
  for (const auto& [start, length] : LineSpans(marked, font, width, device)) {
    const auto layout = OneLine(marked, start, length, font, device);
    const QTextLine line = layout->lineAt(0);
    if (draw) {
      double x = 0;
      if (align & Qt::AlignHCenter) x = (width - line.naturalTextWidth()) / 2;
      if (align & Qt::AlignRight) x = width - line.naturalTextWidth();
      // A line wider than the space would get a negative offset when centred or set right; it
      // starts at the left edge instead.
      layout->draw(&painter, topLeft + QPointF(std::max(0.0, x), y));
    }
    y += line.height();
  }
  return y;
}

// Takes its spans from LineSpans, so the number of lines here matches what WrappedSheetText would
// paint at the same width.
QStringList SheetTextLines(const QString& text, const QFont& font, double width,
                           QPaintDevice* device) {
  const TMarkedText marked = Marked(text);
  QStringList lines;
  for (const auto& [start, length] : LineSpans(marked, font, width, device))
    lines << marked.Text.mid(start, length);
  return lines;
}
