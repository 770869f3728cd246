// The base of the program's windows: a dialog-based top-level window with a fixed client area
// and a title bar holding only the close button. Being a dialog, Enter anywhere in it presses
// its default button. A window given an owner (`parent`) is a dialog window of that owner: it
// stays above it and has no taskbar entry of its own.
#pragma once

#include <QDialog>
#include <QPoint>

namespace toolkit {

class TForm : public QDialog {
  Q_OBJECT

 public:
  TForm(QWidget* parent, int clientWidth, int clientHeight);

 signals:
  // The pointer moved over the window's bare area, not over one of its controls.
  void mouseMoved(QPoint position);

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  // Escape must not close the window the way it closes a dialog.
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace toolkit
