#include "ui/toolkit/bevel_panel.h"

#include <QMouseEvent>
#include <QPainter>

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

void TPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), color_);
  DrawBevel(painter, rect(), bevelOuter_, palette());
  if (caption_.isEmpty()) return;
  const int inset = 1 + borderWidth_;
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(rect().adjusted(inset, inset, -inset, -inset), Qt::AlignCenter, caption_);
}

void TPanel::mouseMoveEvent(QMouseEvent* event) {
  emit mouseMoved(event->position().toPoint());
  QFrame::mouseMoveEvent(event);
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

TBevel::TBevel(QWidget* parent) : QFrame(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DrawBevel(painter, rect(), TBevelCut::Raised, palette());
}

}  // namespace toolkit
