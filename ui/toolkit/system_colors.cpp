#include "ui/toolkit/system_colors.h"

#include <QApplication>
#include <QPalette>

namespace toolkit {

// Qt's palette has no active-border role; the window surface role is the nearest, and on the
// common styles it differs from the button face only slightly, as the two classic system
// colours do.
QColor ActiveBorderColor() {
  return QApplication::palette().color(QPalette::Window);
}
QColor ButtonFaceColor() {
  return QApplication::palette().color(QPalette::Button);
}
QColor WindowColor() {
  return QApplication::palette().color(QPalette::Base);
}
QColor WindowTextColor() {
  return QApplication::palette().color(QPalette::WindowText);
}

// Qt knows no desktop colour; the palette's dark shade stands for it, a colour that sets the
// emblem apart from the surface around it.
QColor DesktopColor() {
  return QApplication::palette().color(QPalette::Dark);
}
// The trough of Qt's scroll bars is drawn in the midlight shade between button face and light.
QColor ScrollBarColor() {
  return QApplication::palette().color(QPalette::Midlight);
}

}  // namespace toolkit
