#include "ui/toolkit/pointer_widgets.h"

#include <QMouseEvent>

namespace toolkit {

TLabel::TLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
  setMouseTracking(true);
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
