/*
 * Keeps one picture and schedules a repaint whenever it is replaced.
 */
#include "ui/toolkit/image_box.h"

#include <QPainter>

#include "ui/toolkit/data_folder.h"

namespace toolkit {

TImageBox::TImageBox(QWidget* parent) : QWidget(parent) {}

void TImageBox::loadFromFile(const QString& fileName) {
  setPicture(LoadDataBitmap(fileName));
}

void TImageBox::setPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void TImageBox::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  // A picture wider than the box gives a negative offset: 140 in 100 gives -20, so 20 pixels are
  // cut at each side.
  const QPoint topLeft((width() - picture_.width()) / 2, (height() - picture_.height()) / 2);
  painter.drawImage(topLeft, picture_);
}

}  // namespace toolkit
