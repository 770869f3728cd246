// The bill items (清单项) of the take-off: 项目编码 (12 digits), 项目名称, 项目特征 and 计量单位,
// added, edited, reordered and removed in one dialog, confirmed as one undoable step. A changed
// code takes its rows along; a removed item's rows are left without a bill item.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "takeoff/bill_items.h"
#include "takeoff/quantity_units.h"

class QLabel;
class QTableWidget;

// An item as the dialog leaves it: its code before ("" for a new one) and the item after.
struct TBillItemEdit {
  std::string OriginalCode;
  takeoff::TBillItem Item;
};

class TListBillItemsDialog : public QDialog {
  Q_OBJECT

 public:
  TListBillItemsDialog(const std::vector<takeoff::TBillItem>& items,
                       const std::vector<takeoff::TQuantityUnit>& units, QWidget* owner);
  std::vector<TBillItemEdit> edits() const;
  // Why the table cannot be taken (a code that is not 12 digits, a repeated code, no unit), or
  // an empty text.
  QString problem() const;
  void accept() override;

  // The buttons' work, also for tests.
  void addItem(const takeoff::TBillItem& item);
  void moveCurrent(int by);
  void removeCurrent();
  QTableWidget* table() const { return table_; }

 private:
  QTableWidget* table_;
  QLabel* message_;
};

// Shows the dialog; true, and `edits` holds the items in their new order, when confirmed.
// Tests replace it.
std::function<bool(QWidget* owner, const std::vector<takeoff::TBillItem>& items,
                   const std::vector<takeoff::TQuantityUnit>& units,
                   std::vector<TBillItemEdit>& edits)>&
ListBillItemsQuestion();
