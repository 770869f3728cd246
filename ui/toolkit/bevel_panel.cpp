#include "ui/toolkit/bevel_panel.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/toolkit/bare_area.h"
#include "ui/toolkit/system_colors.h"

namespace toolkit {

void DrawBevel(QPainter& painter, const QRect& rect, TBevelCut cut, const QPalette& palette) {
  const QColor light = palette.color(QPalette::Light);
  const QColor dark = palette.color(QPalette::Dark);
  const QColor& topLeft = cut == TBevelCut::Raised ? light : dark;
  const QColor& bottomRight = cut == TBevelCut::Raised ? dark : light;
  painter.setPen(topLeft);
  painter.drawLine(rect.topLeft(), rect.topRight());
  painter.drawLine(rect.topLeft(), rect.bottomLeft());
  painter.setPen(bottomRight);
  painter.drawLine(rect.bottomLeft(), rect.bottomRight());
  painter.drawLine(rect.topRight(), rect.bottomRight());
}

TPanel::TPanel(QWidget* parent) : QFrame(parent), color_(ButtonFaceColor()) {
  setMouseTracking(true);  // pointer moves without a pressed button reach mouseMoved
  setAutoFillBackground(true);
  setColor(color_);
}

void TPanel::setCaption(const QString& caption) {
  caption_ = caption;
  update();
}

// The colour is also the background the panel's children inherit.
void TPanel::setColor(const QColor& color) {
  color_ = color;
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, color);
  setPalette(palette);
  update();
}

void TPanel::setBevelOuter(TBevelCut cut) {
  bevelOuter_ = cut;
  update();
}

void TPanel::setBorderWidth(int width) {
  borderWidth_ = width;
  update();
}

void TPanel::setBevelWidth(int width) {
  bevelWidth_ = width;
  update();
}

void TPanel::setSingleBorder(bool single) {
  singleBorder_ = single;
  update();
}

void TPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), color_);
  QRect edge = rect();
  if (singleBorder_) {
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(edge.adjusted(0, 0, -1, -1));
    edge.adjust(1, 1, -1, -1);
  }
  for (int ring = 0; ring < bevelWidth_; ++ring) {
    DrawBevel(painter, edge, bevelOuter_, palette());
    edge.adjust(1, 1, -1, -1);
  }
  if (caption_.isEmpty()) return;
  const int inset = (singleBorder_ ? 1 : 0) + bevelWidth_ + borderWidth_;
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(rect().adjusted(inset, inset, -inset, -inset), Qt::AlignCenter, caption_);
}

// Only a move over the panel's own surface is the panel's; a move over a child without a
// pointer handler of its own ends here too, so it reaches neither the panel's handler nor the
// window behind it.
void TPanel::mouseMoveEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  if (IsOverBareArea(*this, position)) emit mouseMoved(position);
  event->accept();
}

void TPanel::mousePressEvent(QMouseEvent* event) {
  emit mousePressed(event->button(), event->position().toPoint());
  event->accept();  // the panel keeps the pointer until the button is released
}

void TPanel::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  if (event->button() == Qt::LeftButton && rect().contains(position)) emit clicked();
  emit mouseReleased(event->button(), position);
  event->accept();
}

TBevel::TBevel(QWidget* parent, TBevelShape shape) : QFrame(parent), shape_(shape) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (shape_ == TBevelShape::Box) {
    DrawBevel(painter, rect(), TBevelCut::Raised, palette());
    return;
  }
  // Etched: a dark line with a light one just below it.
  const int bottom = rect().bottom();
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawLine(0, bottom - 1, width() - 1, bottom - 1);
  painter.setPen(palette().color(QPalette::Light));
  painter.drawLine(0, bottom, width() - 1, bottom);
}

}  // namespace toolkit
