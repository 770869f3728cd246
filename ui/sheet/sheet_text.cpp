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

namespace {

// The shown text and the subscript letters' positions in it.
struct TMarkedText {
  QString Text;
  QList<QTextLayout::FormatRange> Formats;
};

// A subscript letter is set at four fifths of the text's size, never below 8 pt, and lowered.
QTextCharFormat SubscriptFormat(const QFont& font, QPaintDevice* device) {
  const int dpi = device != nullptr ? device->logicalDpiY() : 96;
  const int minPixels = static_cast<int>(std::ceil(8.0 * dpi / 72 - 1e-9));
  QFont small = font;
  small.setPixelSize(std::min(font.pixelSize(), std::max(minPixels, font.pixelSize() * 4 / 5)));
  QTextCharFormat format;
  format.setFont(small, QTextCharFormat::FontPropertiesAll);
  format.setBaselineOffset(-22);
  return format;
}

TMarkedText Marked(const QString& text) {
  static const QRegularExpression carlson(QStringLiteral("R_([FD])"));
  TMarkedText marked;
  qsizetype from = 0;
  for (auto it = carlson.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    marked.Text += text.mid(from, match.capturedStart() - from) + QLatin1Char('R');
    QTextLayout::FormatRange range;
    range.start = static_cast<int>(marked.Text.size());
    range.length = 1;
    marked.Formats << range;
    marked.Text += match.captured(1);
    from = match.capturedEnd();
  }
  marked.Text += text.mid(from);
  return marked;
}

std::unique_ptr<QTextLayout> LaidOut(const TMarkedText& marked, const QFont& font, double width,
                                     QPaintDevice* device, Qt::Alignment align) {
  auto layout = std::make_unique<QTextLayout>(marked.Text, font, device);
  QList<QTextLayout::FormatRange> formats = marked.Formats;
  for (QTextLayout::FormatRange& range : formats) range.format = SubscriptFormat(font, device);
  QTextOption option(align);
  option.setWrapMode(QTextOption::WordWrap);
  layout->setTextOption(option);
  layout->setFormats(formats);
  layout->beginLayout();
  double y = 0;
  for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  layout->endLayout();
  return layout;
}

}  // namespace

QString SubscriptedText(const QString& text) { return Marked(text).Text; }

double WrappedSheetText(QPainter& painter, const QPointF& topLeft, double width,
                        const QString& text, const QFont& font, Qt::Alignment align, bool draw) {
  const auto layout = LaidOut(Marked(text), font, width, painter.device(), align);
  double height = 0;
  for (int i = 0; i < layout->lineCount(); ++i) height += layout->lineAt(i).height();
  if (draw) layout->draw(&painter, topLeft);
  return height;
}

QStringList SheetTextLines(const QString& text, const QFont& font, double width,
                           QPaintDevice* device) {
  const TMarkedText marked = Marked(text);
  const auto layout = LaidOut(marked, font, width, device, Qt::AlignLeft);
  QStringList lines;
  for (int i = 0; i < layout->lineCount(); ++i) {
    const QTextLine line = layout->lineAt(i);
    lines << marked.Text.mid(line.textStart(), line.textLength()).trimmed();
  }
  return lines;
}
