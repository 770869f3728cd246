#include "ui/toolkit/system_colors.h"

#include <QApplication>
#include <QPalette>

namespace toolkit {

// Qt's palette has no active-border role; the window surface role is the nearest, and on the
// common styles it differs from the button face only slightly, as the two did on the desktop
// the layout was drawn for.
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

}  // namespace toolkit
