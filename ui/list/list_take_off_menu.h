// The 计算表 menu of the list window: 计算式 rows inserted and edited in a dialog, sections
// (分部) and bill items (清单项) kept in their dialogs and given to the selected rows, the 汇总
// window, and 按清单规则取舍小数. Every change is one step on the window's undo stack.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "takeoff/row.h"

class QAction;
class QMainWindow;
class QMenu;
class QTableView;
class QUndoStack;
class TListSummaryDialog;
class TListTableModel;

class TListTakeOffMenu : public QObject {
  Q_OBJECT

 public:
  // Adds the menu to `window`'s menu bar before its 帮助 menu and the actions to the table's
  // context menu.
  TListTakeOffMenu(QMainWindow* window, TListTableModel* model, QTableView* table,
                   QUndoStack* undo);

  // Each returns false when nothing changed (cancelled, refused or the same as before).
  bool insertExpressionRow();
  bool editRow();
  bool editSections();
  bool moveToSection();
  bool editBillItems();
  bool assignBillItem();
  void showSummary();
  void setBillRounding(bool on);

  TListSummaryDialog* summary() const { return summary_; }

 private:
  std::vector<int> selectedRows() const;
  // Puts `input` at row `at` (a new row when `insert`), adding its section or bill item to the
  // tables first when they are new; one undo step.
  bool putRow(int at, const takeoff::TRowInput& input, bool insert);
  void updateActions();
  void say(const QString& text);

  QMainWindow* window_;
  TListTableModel* model_;
  QTableView* table_;
  QUndoStack* undo_;
  TListSummaryDialog* summary_ = nullptr;
  QAction* insert_;
  QAction* edit_;
  QAction* sections_;
  QAction* moveToSection_;
  QAction* billItems_;
  QAction* assignBill_;
  QAction* summaryAction_;
  QAction* rounding_;
};

// Asks for one of `items` (or, when `editable`, a new text); true, and `chosen` holds it, when
// confirmed. Tests replace it.
std::function<bool(QWidget* owner, const QString& title, const QString& label,
                   const QStringList& items, bool editable, QString& chosen)>&
ListPickQuestion();
