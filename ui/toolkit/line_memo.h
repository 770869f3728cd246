// A read-only multi-line memo addressed by line index, with a fixed number of lines.
#pragma once

#include <QString>
#include <QTextEdit>

namespace toolkit {

class TLineMemo : public QTextEdit {
  Q_OBJECT

 public:
  TLineMemo(int lineCount, QWidget* parent);

  int lineCount() const;
  QString line(int index) const;
  // Replaces the text of line `index` only; an index outside the memo changes nothing. Line
  // breaks inside `text` become blanks so the line count never changes.
  void setLine(int index, const QString& text);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void applyLineSpacing();
};

}  // namespace toolkit
