// The undoable changes of the take-off's own tables: sections (分部) and bill items (清单项)
// together with the rows they move, and whether quantities are rounded as bills write them.
#pragma once

#include <QUndoCommand>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "takeoff/quantity_list.h"

class TListTableModel;

// The sections and bill items become those given and the rows given take their new inputs
// (rows moved into a section, a renamed section's rows, rows of a removed bill item). The state
// after must be whole: every row's section and code in the new tables.
class TChangeTakeOffCommand : public QUndoCommand {
 public:
  TChangeTakeOffCommand(TListTableModel* model, std::vector<std::string> sections,
                        std::vector<takeoff::TBillItem> billItems,
                        std::vector<std::pair<int, takeoff::TRowInput>> rows, const QString& text);
  void redo() override;
  void undo() override;

 private:
  TListTableModel* model_;
  std::vector<std::string> sectionsBefore_, sectionsAfter_;
  std::vector<takeoff::TBillItem> billsBefore_, billsAfter_;
  std::vector<std::pair<int, takeoff::TRowInput>> rowsBefore_, rowsAfter_;
};

// 按清单规则取舍小数 on or off.
class TSetBillRoundingCommand : public QUndoCommand {
 public:
  TSetBillRoundingCommand(TListTableModel* model, bool on);
  void redo() override;
  void undo() override;

 private:
  TListTableModel* model_;
  bool on_;
};

// Whether the change would leave the list whole, tried on a copy: the reason in Chinese when it
// would not, or nothing.
std::optional<std::string> TakeOffChangeProblem(
    const takeoff::TQuantityList& list, const std::vector<std::string>& sections,
    const std::vector<takeoff::TBillItem>& billItems,
    const std::vector<std::pair<int, takeoff::TRowInput>>& rows);
