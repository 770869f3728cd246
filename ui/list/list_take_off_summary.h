// The take-off's totals as the list window shows them: the lines below the table (工程量 per
// unit, per section, per bill item) and the 汇总 window with its 清单汇总 table (序号, 项目编码,
// 项目名称, 项目特征描述, 计量单位, 工程量) and its 分部小计 table. Every quantity is a sum of the
// rows as shown (takeoff::TShownSum), so a checker adding the 工程量 column gets it.
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "takeoff/quantity_list.h"

class QTableWidget;

// The quantity of every unit over the whole list, units in the order they first appear in the
// sections' totals.
std::vector<takeoff::TUnitTotal> UnitTotals(const takeoff::TTotals& totals);

// The lines the totals area adds for the take-off: "工程量：…", "分部：…" when any row has a
// section, "清单项：…" when the list has bill items; empty for a list without any of them.
QString TakeOffTotalsText(const takeoff::TTotals& totals);

class TListSummaryDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TListSummaryDialog(QWidget* owner);
  // Fills both tables from the list's totals.
  void refresh(const takeoff::TQuantityList& list);
  QTableWidget* billTable() const { return bills_; }
  QTableWidget* sectionTable() const { return sections_; }

 private:
  QTableWidget* bills_;
  QTableWidget* sections_;
};
