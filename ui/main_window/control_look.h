// What both windows use to set up their controls: the colours they name, placing a control
// under its name, and the text colour of a label.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QWidget>

inline const QColor kBlack(0, 0, 0);
inline const QColor kGray(128, 128, 128);
inline const QColor kGreen(0, 128, 0);
inline const QColor kNavy(0, 0, 128);
inline const QColor kOlive(128, 128, 0);
inline const QColor kRed(255, 0, 0);
inline const QColor kTeal(0, 128, 128);

// Names the control (tests and accessibility tools find it by that name) and places it in its
// container.
template <typename Control>
Control* Placed(Control* control, const char* name, int left, int top, int width, int height) {
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(left, top, width, height);
  return control;
}

// The same for a control that keeps the size it has or sets its own.
template <typename Control>
Control* PlacedAt(Control* control, const char* name, int left, int top) {
  control->setObjectName(QString::fromLatin1(name));
  control->move(left, top);
  return control;
}

// The colour of a label's text, leaving its other colours alone.
inline void SetFontColor(QWidget* control, const QColor& color) {
  QPalette palette = control->palette();
  palette.setColor(QPalette::WindowText, color);
  control->setPalette(palette);
}
