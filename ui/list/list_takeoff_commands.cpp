/*
 * Swaps the section table, the bill item table and the inputs of chosen rows in one undoable step,
 * and switches bill rounding in another. The table command holds the state before and after and
 * hands one of them to the model, while the rounding command holds just the new value.
 * TakeOffChangeProblem takes the same tables and rows and returns the first reason against them,
 * leaving the list as it is.
 */
#include "ui/list/list_takeoff_commands.h"

#include <algorithm>
#include <stdexcept>

#include "ui/list/list_table_model.h"

TChangeTakeOffCommand::TChangeTakeOffCommand(TListTableModel* model,
                                             std::vector<std::string> sections,
                                             std::vector<takeoff::TBillItem> billItems,
                                             std::vector<std::pair<int, takeoff::TRowInput>> rows,
                                             const QString& text)
    : QUndoCommand(text),
      model_(model),
      sectionsBefore_(model->list().Sections()),
      sectionsAfter_(std::move(sections)),
      billsBefore_(model->list().BillItems()),
      billsAfter_(std::move(billItems)),
      rowsAfter_(std::move(rows)) {
  // The old inputs are read now, because QUndoStack::push() calls redo() at once. The loop uses
  // rowsAfter_, as `rows` has been moved from.
  for (const auto& [row, input] : rowsAfter_)
    rowsBefore_.emplace_back(row, model->list().Row(static_cast<std::size_t>(row)).Input);
}

void TChangeTakeOffCommand::redo() {
  model_->replaceTakeOff(sectionsAfter_, billsAfter_, rowsAfter_);
}

void TChangeTakeOffCommand::undo() {
  model_->replaceTakeOff(sectionsBefore_, billsBefore_, rowsBefore_);
}

TSetBillRoundingCommand::TSetBillRoundingCommand(TListTableModel* model, bool on)
    : QUndoCommand(on ? QStringLiteral("按清单规则取舍小数")
                      : QStringLiteral("不按清单规则取舍小数")),
      model_(model),
      on_(on) {}

void TSetBillRoundingCommand::redo() {
  model_->setBillRounding(on_);
}

// Returns to the opposite of on_, so the command must be pushed only when it changes the setting.
void TSetBillRoundingCommand::undo() {
  model_->setBillRounding(!on_);
}

std::optional<std::string> TakeOffChangeProblem(
    const takeoff::TQuantityList& list, const std::vector<std::string>& sections,
    const std::vector<takeoff::TBillItem>& billItems,
    const std::vector<std::pair<int, takeoff::TRowInput>>& rows) {
  try {
    // Only the tables' rules and the rows' membership are checked, on the rows' inputs alone.
    for (const auto& [row, input] : rows) {
      // The range check comes first: `replaced` is indexed by these rows below.
      if (row < 0 || static_cast<std::size_t>(row) >= list.size()) return "行号超出清单";
      if (const auto problem = takeoff::RowInputProblem(input)) return problem;
    }
    takeoff::TQuantityList copy;
    // A table these setters refuse by throwing becomes a returned reason in the catch below.
    copy.SetSections(sections);
    copy.SetBillItems(billItems);
    std::vector<bool> replaced(list.size(), false);
    for (const auto& [row, input] : rows) {
      replaced[static_cast<std::size_t>(row)] = true;
      if (!input.Section.empty() &&
          std::find(sections.begin(), sections.end(), input.Section) == sections.end())
        return "分部“" + input.Section + "”不在分部表中";
      if (!input.BillCode.empty() && !takeoff::FindBillItem(billItems, input.BillCode))
        return "清单项 " + input.BillCode + " 不在清单项表中";
    }
    // Rows outside the change keep their old input. Renaming section A to B with row 0 given,
    // while row 1 is also in A, stops here at row 1.
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (replaced[i]) continue;
      const takeoff::TRowInput& input = list.Row(i).Input;
      if (!input.Section.empty() &&
          std::find(sections.begin(), sections.end(), input.Section) == sections.end())
        return "分部“" + input.Section + "”仍有行";
      if (!input.BillCode.empty() && !takeoff::FindBillItem(billItems, input.BillCode))
        return "清单项 " + input.BillCode + " 仍有行";
    }
  } catch (const std::exception& problem) {
    return std::string(problem.what());
  }
  return std::nullopt;
}
