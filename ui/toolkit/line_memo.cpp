#include "ui/toolkit/line_memo.h"

#include <QEvent>
#include <QFontInfo>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>

namespace toolkit {
namespace {

constexpr int kDocumentMargin = 1;
constexpr int kRowGap = 1;

}  // namespace

TLineMemo::TLineMemo(int lineCount, QWidget* parent) : QTextEdit(parent) {
  setReadOnly(true);
  setAcceptRichText(false);
  setUndoRedoEnabled(false);
  setLineWrapMode(QTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setPlainText(QString(lineCount - 1, u'\n'));
  document()->setDocumentMargin(kDocumentMargin);
  applyLineSpacing();
  moveCursor(QTextCursor::Start);
}

// Rows one pixel apart beyond the font's em, so a 14-pixel font fits seven rows into a memo
// 128 pixels tall; the stand-in font's own line spacing is much taller than its em.
void TLineMemo::applyLineSpacing() {
  QTextBlockFormat format;
  format.setLineHeight(QFontInfo(font()).pixelSize() + kRowGap, QTextBlockFormat::FixedHeight);
  QTextCursor all(document());
  all.select(QTextCursor::Document);
  all.mergeBlockFormat(format);
}

void TLineMemo::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) applyLineSpacing();
  QTextEdit::changeEvent(event);
}

int TLineMemo::lineCount() const {
  return document()->blockCount();
}

QString TLineMemo::line(int index) const {
  if (index < 0 || index >= lineCount()) return {};
  return document()->findBlockByNumber(index).text();
}

void TLineMemo::setLine(int index, const QString& text) {
  if (index < 0 || index >= lineCount()) return;
  QString singleLine = text;
  for (QChar& c : singleLine) {
    if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
      c = u' ';
  }
  QTextCursor cursor(document()->findBlockByNumber(index));
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(singleLine);
}

}  // namespace toolkit
