/*
 * Tests a point against the container's rectangle, then against its child widgets' geometries.
 */
#include "ui/toolkit/bare_area.h"

#include <QWidget>

namespace toolkit {

bool IsOverBareArea(const QWidget& container, QPoint position) {
  if (!container.rect().contains(position)) return false;
  for (const QObject* object : container.children()) {
    const auto* child = qobject_cast<const QWidget*>(object);
    // A child window's geometry is in screen coordinates, not the container's.
    if (child == nullptr || child->isWindow() || child->isHidden()) continue;
    if (child->geometry().contains(position)) return false;
  }
  return true;
}

}  // namespace toolkit
