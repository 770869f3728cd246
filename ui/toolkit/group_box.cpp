#include "ui/toolkit/group_box.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "ui/toolkit/bare_area.h"

namespace toolkit {
namespace {

constexpr int kCaptionLeft = 8;
constexpr int kCaptionPadding = 2;
// CJK faces place the top of an ideograph about 0.88 em above the baseline.
constexpr double kIdeographAscent = 0.88;

}  // namespace

TGroupBox::TGroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
  setMouseTracking(true);
}

void TGroupBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int em = QFontInfo(font()).pixelSize();
  const int frameTop = em / 2;
  const QRect frame = rect().adjusted(0, frameTop, -1, -1);
  // Etched: a dark line with a light one just inside it.
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(frame.adjusted(0, 0, -1, -1));
  painter.setPen(palette().color(QPalette::Light));
  painter.drawRect(frame.adjusted(1, 1, 0, 0));
  if (title().isEmpty()) return;

  const QFontMetrics metrics(font());
  const int captionWidth = metrics.horizontalAdvance(title());
  const QRect captionArea(kCaptionLeft - kCaptionPadding, 0, captionWidth + 2 * kCaptionPadding,
                          em + 1);
  painter.fillRect(captionArea, palette().color(QPalette::Window));
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(QPoint(kCaptionLeft, static_cast<int>(em * kIdeographAscent + 0.5)), title());
}

// As with panels: only the group's own surface is its own, and no move passes on to the
// container behind it.
void TGroupBox::mouseMoveEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  if (IsOverBareArea(*this, position)) emit mouseMoved(position);
  event->accept();
}

}  // namespace toolkit
