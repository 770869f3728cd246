// The list window's table: the selection, and adding, deleting, moving and duplicating rows.
#include "ui/list/list_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPageSize>
#include <QPrinter>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <sstream>

#include "geometry/shown_text.h"
#include "takeoff/dimension_text.h"
#include "takeoff/list_file.h"
#include "takeoff/main_lines.h"
#include "takeoff/result_lines.h"
#include "takeoff/units.h"
#include "ui/list/list_commands.h"
#include "ui/list/list_exports.h"
#include "ui/list/list_file_access.h"
#include "ui/list/list_header_dialog.h"
#include "ui/list/list_item_delegate.h"
#include "ui/list/list_materials_dialog.h"
#include "ui/list/list_questions.h"
#include "ui/list/list_recovery.h"
#include "ui/list/list_settings.h"
#include "ui/list/list_table_model.h"
#include "ui/sheet/list_totals_text.h"
#include "ui/toolkit/guarded_connect.h"
#include "ui/toolkit/platform_seams.h"

namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The dimensions as the list will show them, unit hints included.
QString DimensionsShown(const geometry::TSolidInfo& solid, const geometry::TSlotTexts& texts,
                        int unitIndex) {
  // unitIndex is the position in the offer's unit names and is cast straight to TLengthUnit.
  return FromUtf8(
      takeoff::DimensionText(solid, texts, static_cast<takeoff::TLengthUnit>(unitIndex)));
}

}  // namespace

// The rows with a selected cell, or the current cell's row, ascending.
QList<int> TListWindow::selectedRows() const {
  QList<int> rows;
  // Rows the find bar hides are not acted on, even inside a selected range.
  for (const QModelIndex& index : table_->selectionModel()->selectedIndexes())
    if (!table_->isRowHidden(index.row())) rows << index.row();
  if (rows.isEmpty() && table_->currentIndex().isValid() &&
      table_->selectionModel()->isSelected(table_->currentIndex()))
    rows << table_->currentIndex().row();
  // One row turns up once for each selected cell in it. unique removes equal neighbours only, so
  // the rows are sorted first: 5, 2, 5 becomes 2, 5.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

// Selects whole rows and scrolls to the first. A start outside the list is ignored, so callers may
// pass -1 for an emptied list, but the range itself must end within the list.
void TListWindow::selectRows(int first, int count) {
  if (count <= 0 || first < 0 || first >= model_->rowCount()) return;
  // Keeps the cursor in its column; with no current cell the column is -1 and becomes 0.
  const int column = std::max(0, table_->currentIndex().column());
  // Setting the current cell selects that cell alone, so it has to come before the range is
  // selected.
  table_->setCurrentIndex(model_->index(first, column));
  table_->selectionModel()->select(
      QItemSelection(model_->index(first, 0),
                     model_->index(first + count - 1, kListColumnCount - 1)),
      QItemSelectionModel::ClearAndSelect);
  table_->scrollTo(model_->index(first, column));
}

// Turns a computed solid into a new last row: it gathers what the dialog offers, asks, checks the
// answer and then pushes the commands. The list stays unchanged until the push, so each earlier
// return leaves nothing to take back. computed.Solid must not be null.
bool TListWindow::addComputed(const TSheetComputation& computed) {
  const geometry::TSolidInfo& solid = *computed.Solid;
  TListAddOffer offer;
  offer.SolidName = FromUtf8(solid.DisplayName);
  for (const takeoff::TResultLineChoice& line : takeoff::ResultLineChoices(solid.Kind)) {
    const auto shown = std::find_if(
        computed.Outcome.ResultLines.begin(), computed.Outcome.ResultLines.end(),
        [&](const geometry::TResultLine& result) { return result.LineIndex == line.LineIndex; });
    // A line without a computed result is offered by its prefix alone.
    QString text = FromUtf8(line.Prefix);
    if (shown != computed.Outcome.ResultLines.end())
      text = FromUtf8(geometry::ShownText(geometry::LineText(*shown))).trimmed();
    (line.IsVolume ? offer.VolumeLines : offer.AreaLines).push_back({line.LineIndex, text});
  }
  // Density 0 stands for a material without one, here and in the comparison further down.
  for (const takeoff::TMaterial& material : model_->list().Materials())
    offer.Materials.push_back({FromUtf8(material.Name), material.Density.value_or(0)});
  // The order matters: the chosen position is cast back to TLengthUnit when the row is filled in.
  for (takeoff::TLengthUnit unit : {takeoff::TLengthUnit::Millimetre,
                                    takeoff::TLengthUnit::Centimetre, takeoff::TLengthUnit::Metre})
    offer.UnitNames << FromUtf8(takeoff::UnitName(unit));
  offer.DimensionsText = [&solid, texts = computed.Texts](int unitIndex) {
    return DimensionsShown(solid, texts, unitIndex);
  };

  // A full list says so before anything is asked.
  if (static_cast<std::size_t>(model_->rowCount()) >= takeoff::kMaxRows) {
    statusBar()->showMessage(QStringLiteral("未加入：%1").arg(FromUtf8(takeoff::RowCountMessage())),
                             8000);
    return false;
  }
  // Starts from the last accepted answers, so element, material and loss factor carry over from
  // row to row, while count, unit, lines and note are set anew.
  TListAddChoice choice = lastChoice_;
  choice.Count = 1;
  choice.UnitIndex = RememberedListUnit();
  // The same lines the CSV import and qelvaro-calc take for these dimensions.
  const takeoff::TMainLines lines = takeoff::MainLinesFor(solid.Kind, computed.Texts);
  choice.VolumeLine = lines.Volume;
  choice.AreaLine = lines.Area;
  choice.Note.clear();
  if (choice.Material.isEmpty()) choice.Material = FromUtf8(takeoff::kNoMaterialName);
  if (!ListAddQuestion()(isVisible() ? this : nullptr, offer, choice)) return false;
  lastChoice_ = choice;
  RememberListUnit(choice.UnitIndex);

  takeoff::TRowInput input = takeoff::NewRowInput(solid.Kind);
  input.Element = choice.Element.toStdString();
  input.Texts = computed.Texts;
  input.Unit = static_cast<takeoff::TLengthUnit>(choice.UnitIndex);
  input.Count = choice.Count;
  input.LossFactor = choice.LossFactor;
  input.Note = choice.Note.toStdString();
  input.VolumeLine = choice.VolumeLine;
  // A negative number means no area line, and the input keeps what NewRowInput gave it.
  if (choice.AreaLine >= 0) input.AreaLine = choice.AreaLine;
  input.Material = choice.Material.toStdString();
  const takeoff::TMaterial* known =
      takeoff::FindMaterial(model_->list().Materials(), input.Material);
  const bool noWeight = input.Material == takeoff::kNoMaterialName || choice.Density <= 0;
  // An unchanged density is taken from the table as it is, so a missing one stays missing instead
  // of becoming 0. Typing 7800 for a material listed with 7850 gives this row 7800 and leaves the
  // table alone.
  if (known != nullptr && known->Density.value_or(0) == choice.Density)
    input.Density = known->Density;
  else if (!noWeight)
    input.Density = choice.Density;
  if (const std::optional<std::string> problem = takeoff::RowInputProblem(input)) {
    statusBar()->showMessage(QStringLiteral("未加入：%1").arg(FromUtf8(*problem)), 8000);
    return false;
  }
  // A material typed anew joins the table with its density, checked before anything changes.
  std::optional<std::vector<takeoff::TMaterial>> materials;
  if (known == nullptr) {
    materials = model_->list().Materials();
    materials->push_back({input.Material, input.Density});
    try {
      // Tried on a temporary empty list, which throws if the table is not acceptable, so the open
      // list is not involved.
      takeoff::TQuantityList().SetMaterials(*materials);
    } catch (const std::exception& problem) {
      statusBar()->showMessage(QStringLiteral("未加入：%1").arg(QString::fromUtf8(problem.what())),
                               8000);
      return false;
    }
  }
  // The macro joins both commands, so a single undo takes back the row and the new material
  // together.
  undo_->beginMacro(QStringLiteral("加入%1").arg(offer.SolidName));
  undo_->push(new TInsertRowsCommand(model_, model_->rowCount(), {input}, QString()));
  // The row goes in first so that the material change rides on an undoable command.
  if (materials)
    undo_->push(new TUpdateRowCommand(model_, model_->rowCount() - 1, input, materials, QString()));
  undo_->endMacro();
  selectRows(model_->rowCount() - 1, 1);
  statusBar()->showMessage(QStringLiteral("已加入第 %1 行：%2 %3")
                               .arg(model_->rowCount())
                               .arg(choice.Element, offer.SolidName),
                           5000);
  return true;
}

void TListWindow::deleteRows() {
  const QList<int> rows = selectedRows();
  if (rows.isEmpty()) return;
  undo_->push(new TRemoveRowsCommand(model_, std::vector<int>(rows.begin(), rows.end())));
  // The row that moved into the first gap is selected, or the last one: deleting indexes 8 and 9
  // of 10 leaves 8 rows and selects index 7.
  selectRows(std::min(rows.front(), model_->rowCount() - 1), 1);
}

void TListWindow::moveRows(int by) {
  const QList<int> rows = selectedRows();
  // Only an unbroken block moves: rows 2, 3 and 5 span four places but are three, so nothing
  // happens.
  if (rows.isEmpty() || rows.back() - rows.front() + 1 != rows.size()) return;
  const int first = rows.front(), count = static_cast<int>(rows.size());
  // The block must stay inside the list: in 10 rows, a block of two at index 8 cannot go down, as
  // 8 + 2 + 1 is over 10.
  if (first + by < 0 || first + count + by > model_->rowCount()) return;
  undo_->push(new TMoveRowsCommand(model_, first, count, by));
  selectRows(first + by, count);
}

void TListWindow::duplicateRows() {
  const QList<int> rows = selectedRows();
  if (rows.isEmpty()) return;
  // Checked for the whole selection up front, so either every selected row is copied or none is.
  if (static_cast<std::size_t>(rows.size()) > takeoff::kMaxRows - model_->list().size()) {
    statusBar()->showMessage(QStringLiteral("未复制：%1").arg(FromUtf8(takeoff::RowCountMessage())),
                             8000);
    return;
  }
  std::vector<takeoff::TRowInput> copies;
  for (int row : rows) copies.push_back(model_->list().Row(static_cast<std::size_t>(row)).Input);
  // The copies go in as one block after the last selected row: for rows 1 and 4 they become rows 5
  // and 6.
  const int at = rows.back() + 1;
  undo_->push(new TInsertRowsCommand(model_, at, std::move(copies),
                                     QStringLiteral("复制 %1 行").arg(rows.size())));
  selectRows(at, static_cast<int>(rows.size()));
}

// Goes by the current cell, not the selection, and does nothing when no handler has been set.
void TListWindow::openInMainWindow() {
  const QModelIndex current = table_->currentIndex();
  if (!current.isValid() || !showInMainWindow_) return;
  const takeoff::TRowInput& input =
      model_->list().Row(static_cast<std::size_t>(current.row())).Input;
  // An expression row has no solid to show; the main window's entries stay as they are.
  if (input.Kind == takeoff::TRowKind::Expression) {
    statusBar()->showMessage(
        QStringLiteral("第 %1 行是计算式行，没有形体；可用“修改行”(Alt+回车)修改")
            .arg(current.row() + 1),
        8000);
    return;
  }
  showInMainWindow_(geometry::SolidCatalog::InfoOf(input.Solid), input.Texts);
}
