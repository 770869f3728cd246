// A single-line edit whose every typed character passes one key-press hook, and whose text
// changes in no other way: clipboard shortcuts arrive as their control characters, an
// input-method commit as typed characters, and paste by menu, drop or middle-click is closed.
// Entered other than by a mouse click, it selects its whole text, so typing replaces it.
#pragma once

#include <QLineEdit>
#include <functional>

namespace toolkit {

class TKeyEdit : public QLineEdit {
  Q_OBJECT

 public:
  // Given each typed character; it may replace it, and QChar() (the null character) drops it.
  using TKeyPressHook = std::function<void(QChar& key)>;

  explicit TKeyEdit(QWidget* parent);
  void setKeyPressHook(TKeyPressHook hook);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void typeCharacter(QChar key);

  TKeyPressHook keyPressHook_;
};

}  // namespace toolkit
