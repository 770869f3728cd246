// Typing into a long 备注 cell of the list window, offscreen: the cell's editor holds a note of
// N characters and takes keystrokes at its end, as a user types. Prints the median and the
// largest time a keystroke takes, for notes of several lengths.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "ui/list/list_commands.h"
#include "ui/list/list_recovery.h"
#include "ui/list/list_settings.h"
#include "ui/list/list_table_model.h"
#include "ui/list/list_window.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir folder;
  TListRecovery::FolderOverride() = folder.filePath(QStringLiteral("recovery"));
  ListSettingsFileOverride() = folder.filePath(QStringLiteral("settings.ini"));
  TListWindow window;
  window.show();
  takeoff::TRowInput row = takeoff::NewRowInput(geometry::skSphere);
  row.Texts[0] = "1";
  window.undoStack()->push(
      new TInsertRowsCommand(window.tableModel(), 0, {row}, QStringLiteral("row")));
  QTableView* table = window.table();
  std::printf("%-10s %12s %12s\n", "note", "median ms", "largest ms");
  for (const int length : {1000, 5000, 20000}) {
    const QModelIndex cell = window.tableModel()->index(0, lcNote);
    table->setCurrentIndex(cell);
    table->edit(cell);
    QApplication::processEvents();
    auto* editor = table->viewport()->findChild<QLineEdit*>(QStringLiteral("CellEditor"));
    if (editor == nullptr) {
      std::printf("no editor\n");
      return 1;
    }
    editor->setText(QString(length, u'注'));
    editor->end(false);
    std::vector<double> ms;
    for (int key = 0; key < 200; ++key) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
      QElapsedTimer timer;
      timer.start();
      QApplication::sendEvent(editor, &press);
      QApplication::sendEvent(editor, &release);
      QApplication::processEvents();  // the repaint a keystroke brings
      ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-10d %12.3f %12.3f\n", length, ms[ms.size() / 2], ms.back());
    table->closePersistentEditor(cell);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(editor, &escape);
    QApplication::processEvents();
  }
  return 0;
}
