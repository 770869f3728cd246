// Where a container's own pointer handler applies: its bare area, the part of it not covered
// by a visible child control.
#pragma once

#include <QPoint>

class QWidget;

namespace toolkit {

// True when `position` (in the container's coordinates) lies inside the container and outside
// every child not hidden. Children that take no pointer input themselves (a bevel, a label without
// handler) still cover their area: a pointer over them is not over the container's surface.
bool IsOverBareArea(const QWidget& container, QPoint position);

}  // namespace toolkit
