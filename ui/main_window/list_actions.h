// The quantity list's two entries in the main window's result menu: add the computed solid to
// the list, and open the list window. Adding computes first, as the sheet entries do, so a row
// never holds dimensions that did not compute.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "ui/sheet/sheet_computation_result.h"

class QAction;
class QWidget;
class TForm1;
class TListWindow;

class TListActions : public QObject {
  Q_OBJECT

 public:
  TListActions(TForm1* window, TSheetCompute compute);
  ~TListActions() override;

  QAction* addAction() const { return add_; }
  QAction* openAction() const { return open_; }
  QList<QAction*> entries() const { return {add_, open_}; }
  // Adding needs a selected solid; opening the list does not.
  void setSolidSelected(bool selected);

  void addToList();
  void openList();
  // Opens a list file and shows the list window with it; a file that cannot be read leaves the
  // window as it was, after the list's error box.
  bool openListFile(const QString& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The list window, told how to put a row back into the main window.
  TListWindow* listWindow();

  TForm1* window_;
  TSheetCompute compute_;
  QAction* add_;
  QAction* open_;
};
