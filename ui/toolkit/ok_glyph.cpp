/*
 * Paints a tick as a vector path into transparent pixmaps of two sizes and bundles them in one
 * icon.
 */
#include "ui/toolkit/ok_glyph.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace toolkit {
namespace {

QPixmap TickPixmap(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // The path is laid out on a 16-unit grid; at size 32 the factor is 2, so the 2.6 pen becomes 5.2
  // pixels wide.
  painter.scale(size / 16.0, size / 16.0);
  QPainterPath tick;
  tick.moveTo(2.5, 8.5);
  tick.lineTo(6.0, 12.5);
  tick.lineTo(13.5, 3.5);
  painter.setPen(QPen(QColor(0, 128, 0), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(tick);
  return pixmap;
}

}  // namespace

QIcon OkGlyph() {
  QIcon icon;
  for (int size : {16, 32}) icon.addPixmap(TickPixmap(size));
  return icon;
}

}  // namespace toolkit
