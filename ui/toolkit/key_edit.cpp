#include "ui/toolkit/key_edit.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <optional>

namespace toolkit {
namespace {

constexpr char16_t kBackspace = 8;
constexpr char16_t kEscape = 27;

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

// Ctrl with a letter types that letter's control character (Ctrl+C 3, Ctrl+V 22, Ctrl+X 24,
// Ctrl+Z 26, ...). Platforms differ in whether the key event carries it, so it is derived from
// the key itself.
std::optional<char16_t> ControlCharacterOf(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if (!(modifiers & Qt::ControlModifier) || (modifiers & (Qt::AltModifier | Qt::MetaModifier)))
    return std::nullopt;
  const int key = event.key();
  if (key < Qt::Key_A || key > Qt::Key_Z) return std::nullopt;
  return static_cast<char16_t>(key - Qt::Key_A + 1);
}

// The clipboard and undo shortcuts that have no Ctrl+letter form (Shift+Insert, Ctrl+Insert,
// Shift+Delete, ...) type the control character of the Ctrl+letter shortcut with the same
// meaning, so the key handler judges them like the letter forms.
std::optional<char16_t> ClipboardCharacterOf(const QKeyEvent& event) {
  if (event.matches(QKeySequence::Copy)) return 3;
  if (event.matches(QKeySequence::Paste)) return 22;
  if (event.matches(QKeySequence::Cut)) return 24;
  if (event.matches(QKeySequence::Undo) || event.matches(QKeySequence::Redo)) return 26;
  return std::nullopt;
}

// The characters a key press types, or nothing when the key only moves the caret or acts on
// the window.
std::optional<QString> TypedText(const QKeyEvent& event) {
  if (const std::optional<char16_t> control = ControlCharacterOf(event))
    return QString(QChar(*control));
  if (const std::optional<char16_t> clipboard = ClipboardCharacterOf(event))
    return QString(QChar(*clipboard));
  if (IsNonCharacterKey(event.key())) return std::nullopt;
  if (event.key() == Qt::Key_Escape) return QString(QChar(kEscape));
  if (event.text().isEmpty()) return std::nullopt;
  return event.text();
}

}  // namespace

TKeyEdit::TKeyEdit(QWidget* parent) : QLineEdit(parent) {
  setAcceptDrops(false);
  setDragEnabled(false);
  // No input method composes into the edit: keys arrive as plain key presses. A commit that
  // arrives all the same is typed character by character (see inputMethodEvent).
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setContextMenuPolicy(Qt::PreventContextMenu);
}

void TKeyEdit::setKeyPressHook(TKeyPressHook hook) {
  keyPressHook_ = std::move(hook);
}

void TKeyEdit::keyPressEvent(QKeyEvent* event) {
  const std::optional<QString> typed = TypedText(*event);
  if (!typed) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  event->accept();
  for (QChar key : *typed) typeCharacter(key);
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

// A committed string is typed one character at a time, each meeting the key-press hook as a
// typed key would, so an input method (a Chinese one, an on-screen keyboard) brings in exactly
// what the keyboard could. The composition shown while composing and any replacement of
// existing text the input method asks for are ignored: they would change the text without
// typing it.
void TKeyEdit::inputMethodEvent(QInputMethodEvent* event) {
  event->accept();
  for (QChar key : event->commitString()) typeCharacter(key);
}

// Qt selects the text only when the edit is entered with Tab or a shortcut; focus given by the
// program, or coming back with the window, selects it too. A click places the caret where it is.
void TKeyEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (event->reason() != Qt::MouseFocusReason) selectAll();
}

}  // namespace toolkit
