#include "ui/toolkit/form.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "ui/toolkit/bare_area.h"

namespace toolkit {

// X11 window managers learn the owner (WM_TRANSIENT_FOR) only for a window of the dialog type.
TForm::TForm(QWidget* parent, int clientWidth, int clientHeight)
    : QDialog(parent, (parent != nullptr ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setFixedSize(clientWidth, clientHeight);
  setSizeGripEnabled(false);
  setMouseTracking(true);  // pointer moves without a pressed button reach mouseMoved
}

// A move reaches the window also when it happened over a control that does not track the
// pointer (a label, a button, the bevel): those areas are the controls', not the window's.
void TForm::mouseMoveEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  if (IsOverBareArea(*this, position)) emit mouseMoved(position);
  event->accept();
}

void TForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace toolkit
