// The classic system colours, by role, taken from the application palette.
#pragma once

#include <QColor>

namespace toolkit {

QColor ActiveBorderColor();  // the window's own surface
QColor ButtonFaceColor();    // panels and what lies on them
QColor WindowColor();        // edits and memos
QColor WindowTextColor();
QColor DesktopColor();    // the desktop background behind all windows
QColor ScrollBarColor();  // the trough of a scroll bar

}  // namespace toolkit
