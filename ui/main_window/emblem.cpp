#include "ui/main_window/emblem.h"

#include <QColor>
#include <QImageReader>

QImage EmblemPicture() {
  // Read by Qt's own BMP decoder, named: left to guess, the reader would first load every
  // image format plugin to ask whether it takes the file (2 M instructions at start-up).
  QImageReader reader(QStringLiteral(":/emblem.bmp"), "bmp");
  reader.setAutoDetectImageFormat(false);
  // White appears in the emblem only as its background.
  QImage picture = reader.read().convertToFormat(QImage::Format_ARGB32);
  const QRgb white = qRgb(255, 255, 255);
  for (int y = 0; y < picture.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      if (row[x] == white) row[x] = qRgba(0, 0, 0, 0);
    }
  }
  return picture;
}
