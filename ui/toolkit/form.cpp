#include "ui/toolkit/form.h"

#include <QKeyEvent>

namespace toolkit {

TForm::TForm(QWidget* parent, int clientWidth, int clientHeight)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setFixedSize(clientWidth, clientHeight);
  setSizeGripEnabled(false);
}

void TForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace toolkit
