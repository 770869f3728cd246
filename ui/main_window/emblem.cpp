#include "ui/main_window/emblem.h"

#include <QColor>

QImage EmblemPicture() {
  // White appears in the emblem only as its background.
  QImage picture = QImage(QStringLiteral(":/emblem.bmp")).convertToFormat(QImage::Format_ARGB32);
  const QRgb white = qRgb(255, 255, 255);
  for (int y = 0; y < picture.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      if (row[x] == white) row[x] = qRgba(0, 0, 0, 0);
    }
  }
  return picture;
}
