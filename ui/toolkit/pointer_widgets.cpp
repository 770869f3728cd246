#include "ui/toolkit/pointer_widgets.h"

#include <QFontMetrics>
#include <QMouseEvent>

namespace toolkit {

TLabel::TLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
  setMouseTracking(true);
}

// The box grows by the same amount above and below, so the centred text keeps its place to the
// fraction of a pixel; one spare row below the underline allows for its rounding.
void TLabel::makeRoomForUnderline() {
  const QFontMetrics metrics(font());
  const int textTop = (height() - metrics.height()) / 2;
  const int underlineEnd =
      textTop + metrics.ascent() + metrics.underlinePos() + metrics.lineWidth() + 1;
  if (underlineEnd <= height()) return;
  const int grow = underlineEnd - height();
  setGeometry(x(), y() - grow, width(), height() + 2 * grow);
}

void TLabel::mouseMoveEvent(QMouseEvent* event) {
  emit mouseMoved(event->position().toPoint());
  event->accept();  // the group box around the label must not see this move as its own
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit clicked();
  QLabel::mouseReleaseEvent(event);
}

}  // namespace toolkit
