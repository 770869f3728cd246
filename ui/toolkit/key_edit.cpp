#include "ui/toolkit/key_edit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace toolkit {
namespace {

constexpr char16_t kBackspace = 8;

// Keys that act on the caret or the window rather than type a character, even where the
// platform attaches a control character to them.
bool IsNonCharacterKey(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return true;
    default:
      return false;
  }
}

}  // namespace

TKeyEdit::TKeyEdit(QWidget* parent) : QLineEdit(parent) {
  setAcceptDrops(false);
  setDragEnabled(false);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setContextMenuPolicy(Qt::PreventContextMenu);
}

void TKeyEdit::setKeyPressHook(TKeyPressHook hook) {
  keyPressHook_ = std::move(hook);
}

void TKeyEdit::keyPressEvent(QKeyEvent* event) {
  // Shortcuts that would change the text without typing it (Shift+Insert pastes with no
  // character attached).
  if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) ||
      event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
    event->accept();
    return;
  }
  if (event->text().isEmpty() || IsNonCharacterKey(event->key())) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  event->accept();
  for (QChar key : event->text()) typeCharacter(key);
}

// The single place where a typed character meets the key-press hook.
void TKeyEdit::typeCharacter(QChar key) {
  if (keyPressHook_) keyPressHook_(key);
  if (key.isNull()) return;
  if (key.unicode() == kBackspace) {
    backspace();
  } else if (key.isPrint()) {
    insert(QString(key));
  }
  // Any other control character the hook lets through does nothing: clipboard and undo
  // commands never reach the text.
}

void TKeyEdit::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton) {
    event->accept();
    return;
  }
  QLineEdit::mousePressEvent(event);
}

// Middle-click pastes the selection on X11; the edit takes no text that way.
void TKeyEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton) {
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void TKeyEdit::inputMethodEvent(QInputMethodEvent* event) {
  event->accept();
}

}  // namespace toolkit
