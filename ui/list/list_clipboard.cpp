#include "ui/list/list_clipboard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <sstream>

#include "geometry/calc_frame.h"
#include "geometry/solid_catalog.h"
#include "takeoff/dimension_text.h"
#include "takeoff/list_csv.h"
#include "ui/list/list_commands.h"
#include "ui/list/list_row_editing.h"
#include "ui/list/list_table_model.h"
#include "ui/sheet/list_cell_text.h"
#include "ui/toolkit/guarded_connect.h"

namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The columns whose cells are text a spreadsheet must not read as a number, a date or a formula.
bool TextColumn(int column) {
  return column == lcElement || column == lcSolid || column == lcDimensions || column == lcUnit ||
         column == lcMaterial || column == lcNote;
}

QString CellText(const takeoff::TQuantityList& list, int row, int column) {
  if (column == lcNumber) return QString::number(row + 1);
  QString text = ListCellText(list.Row(static_cast<std::size_t>(row)), column);
  if (TextColumn(column)) text = FromUtf8(takeoff::FormulaSafeText(text.toStdString()));
  return text;
}

// A cell as spreadsheets write tab-separated text: quoted, quotes doubled, when it holds a tab,
// a line break or a quote.
QString TsvCell(const QString& text) {
  if (!text.contains(u'\t') && !text.contains(u'\n') && !text.contains(u'\r') &&
      !text.contains(u'"'))
    return text;
  return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

// "第 N 行：…" with N moved by `by` lines.
QString ShiftedLine(const std::string& message, std::size_t line, long by) {
  const std::string prefix = "第 " + std::to_string(line) + " 行：";
  const std::string reason =
      message.rfind(prefix, 0) == 0 ? message.substr(prefix.size()) : message;
  return QStringLiteral("第 %1 行：%2")
      .arg(static_cast<long>(line) + by)
      .arg(FromUtf8(reason));
}

// The fields of the first line that is not blank, split at the tabs.
QStringList FirstLineFields(const QString& text) {
  for (const QString& line : text.split(u'\n')) {
    QString trimmed = line;
    if (trimmed.endsWith(u'\r')) trimmed.chop(1);
    if (trimmed.trimmed().isEmpty()) continue;
    return trimmed.split(u'\t');
  }
  return {};
}

bool NamesSolidColumn(const QStringList& fields) {
  return std::any_of(fields.begin(), fields.end(), [](const QString& field) {
    const QString name = field.trimmed();
    return name == QStringLiteral("形体") || name.compare(QStringLiteral("solid"), Qt::CaseInsensitive) == 0;
  });
}

bool AskWithDialog(QWidget* owner, const TListPaste& paste, int at) {
  QDialog dialog(owner);
  dialog.setObjectName(QStringLiteral("ListPasteDialog"));
  dialog.setWindowTitle(QStringLiteral("粘贴到工程量清单"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* summary = new QLabel(
      QStringLiteral("将在第 %1 行起加入 %2 行：").arg(at + 1).arg(paste.Rows.size()), &dialog);
  layout->addWidget(summary);
  QStringList rows;
  for (const takeoff::TRowInput& input : paste.Rows) {
    const geometry::TSolidInfo& solid = geometry::SolidCatalog::InfoOf(input.Solid);
    rows << QStringLiteral("%1　%2　%3 (%4)　×%5　%6")
                .arg(FromUtf8(input.Element).isEmpty() ? QStringLiteral("—")
                                                       : FromUtf8(input.Element),
                     FromUtf8(solid.DisplayName),
                     FromUtf8(takeoff::DimensionText(solid, input.Texts, input.Unit)),
                     FromUtf8(takeoff::UnitName(input.Unit)))
                .arg(input.Count)
                .arg(FromUtf8(input.Material));
  }
  auto* added = new QPlainTextEdit(rows.join(u'\n'), &dialog);
  added->setObjectName(QStringLiteral("PastedRows"));
  added->setAccessibleName(QStringLiteral("将加入的行"));
  added->setReadOnly(true);
  layout->addWidget(added, 2);
  if (paste.ProblemCount > 0) {
    layout->addWidget(new QLabel(
        QStringLiteral("以下 %1 行不能加入：").arg(paste.ProblemCount), &dialog));
    auto* problems = new QPlainTextEdit(paste.Problems.join(u'\n'), &dialog);
    problems->setObjectName(QStringLiteral("PasteProblems"));
    problems->setAccessibleName(QStringLiteral("不能加入的行"));
    problems->setReadOnly(true);
    layout->addWidget(problems, 1);
  }
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* ok = buttons->addButton(QStringLiteral("加入"), QDialogButtonBox::AcceptRole);
  ok->setEnabled(!paste.Rows.empty());
  ok->setDefault(true);
  buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(640, 420);
  return dialog.exec() == QDialog::Accepted && !paste.Rows.empty();
}

}  // namespace

QString ListRowsText(const takeoff::TQuantityList& list, const QList<int>& rows) {
  QStringList lines;
  QStringList header;
  for (int column = 0; column < kListColumnCount; ++column)
    header << TsvCell(TListTableModel::ColumnTitle(column));
  lines << header.join(u'\t');
  for (int row : rows) {
    QStringList cells;
    for (int column = 0; column < kListColumnCount; ++column)
      cells << TsvCell(CellText(list, row, column));
    lines << cells.join(u'\t');
  }
  return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString ListRowsHtml(const takeoff::TQuantityList& list, const QList<int>& rows) {
  QString html = QStringLiteral(
      "<html><head><meta charset=\"utf-8\"></head><body><table border=\"1\"><tr>");
  for (int column = 0; column < kListColumnCount; ++column)
    html += QStringLiteral("<th>%1</th>").arg(TListTableModel::ColumnTitle(column).toHtmlEscaped());
  html += QStringLiteral("</tr>");
  for (int row : rows) {
    html += QStringLiteral("<tr>");
    for (int column = 0; column < kListColumnCount; ++column) {
      const QString text = CellText(list, row, column).toHtmlEscaped();
      html += TextColumn(column)
                  ? QStringLiteral("<td style=\"mso-number-format:'\\@'\">%1</td>").arg(text)
                  : QStringLiteral("<td>%1</td>").arg(text);
    }
    html += QStringLiteral("</tr>");
  }
  return html + QStringLiteral("</table></body></html>");
}

QMimeData* ListRowsMimeData(const takeoff::TQuantityList& list, const QList<int>& rows) {
  auto* data = new QMimeData;
  data->setText(ListRowsText(list, rows));
  data->setHtml(ListRowsHtml(list, rows));
  return data;
}

TListPaste ReadPastedRows(const QString& text, const takeoff::TQuantityList& list) {
  TListPaste paste;
  const QStringList first = FirstLineFields(text);
  if (first.isEmpty()) {
    paste.Error = QStringLiteral("剪贴板中没有单元格");
    return paste;
  }
  QString cells = text;
  long shift = 0;
  paste.HadHeader = NamesSolidColumn(first);
  if (!paste.HadHeader) {
    // Rows without a header are in the table's column order, from 序号, 构件 or 形体 on:
    // wherever the solid's name stands.
    int start = -1;
    for (int from = lcNumber; from <= lcSolid && start < 0; ++from) {
      const int at = lcSolid - from;
      if (at < first.size() &&
          geometry::SolidCatalog::FindByName(first[at].trimmed().toStdString()) != nullptr)
        start = from;
    }
    if (start < 0) {
      paste.Error = QStringLiteral(
          "剪贴板中的单元格既没有列名（形体、尺寸……），第一行也没有按清单的列排列的形体名称");
      return paste;
    }
    QStringList header;
    for (int column = start; column < kListColumnCount; ++column)
      header << TListTableModel::ColumnTitle(column);
    cells = header.join(u'\t') + QStringLiteral("\n") + text;
    shift = -1;
  }
  takeoff::TCsvImportOptions options;
  options.Separator = '\t';
  options.DimensionsColumn = true;
  options.DecimalSeparator = geometry::DecimalSeparator();
  options.Materials = list.Materials();
  options.RowsPresent = list.size();
  std::istringstream in(cells.toStdString());
  takeoff::TCsvImport read = takeoff::ReadListCsv(in, options);
  if (!read.Error.empty()) {
    paste.Error = read.ErrorLine > 0 ? ShiftedLine(read.Error, read.ErrorLine, shift)
                                     : FromUtf8(read.Error);
    return paste;
  }
  paste.Rows = std::move(read.Rows);
  paste.ProblemCount = read.ProblemCount;
  for (const takeoff::TCsvImportProblem& problem : read.Problems)
    paste.Problems << ShiftedLine(problem.Message, problem.Line, shift);
  return paste;
}

std::function<bool(QWidget*, const TListPaste&, int)>& ListPasteQuestion() {
  static std::function<bool(QWidget*, const TListPaste&, int)> question = AskWithDialog;
  return question;
}

void InstallListClipboard(QMainWindow* window, TListTableModel* model, QUndoStack* undo,
                          QTableView* table, QMenu* editMenu) {
  auto* copy = new QAction(QStringLiteral("复制(&C)"), table);
  copy->setObjectName(QStringLiteral("CopyRowsAction"));
  copy->setShortcut(QKeySequence::Copy);
  copy->setStatusTip(QStringLiteral("把选中的行复制为表格，可粘贴到 Excel 或 WPS"));
  auto* paste = new QAction(QStringLiteral("粘贴(&P)"), table);
  paste->setObjectName(QStringLiteral("PasteRowsAction"));
  paste->setShortcut(QKeySequence::Paste);
  paste->setStatusTip(QStringLiteral("把从 Excel 或 WPS 复制的行加入清单"));
  for (QAction* action : {copy, paste}) {
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    table->addAction(action);
  }
  QAction* first = editMenu->actions().value(3);  // after 撤销, 重做 and their separator
  editMenu->insertActions(first, {copy, paste});
  editMenu->insertSeparator(first);

  const auto status = [window](const QString& text) {
    window->statusBar()->showMessage(text, 8000);
  };
  toolkit::ConnectGuarded(copy, &QAction::triggered, table, [model, table, status] {
    const QList<int> rows = ShownSelectedRows(table);
    if (rows.isEmpty()) {
      status(QStringLiteral("没有选中的行可复制"));
      return;
    }
    QApplication::clipboard()->setMimeData(ListRowsMimeData(model->list(), rows));
    status(QStringLiteral("已复制 %1 行").arg(rows.size()));
  });
  toolkit::ConnectGuarded(paste, &QAction::triggered, table, [window, model, undo, table, status] {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasText()) {
      status(QStringLiteral("未粘贴：剪贴板中没有文本"));
      return;
    }
    const TListPaste read = ReadPastedRows(data->text(), model->list());
    if (!read.Error.isEmpty()) {
      status(QStringLiteral("未粘贴：%1").arg(read.Error));
      return;
    }
    const QList<int> rows = ShownSelectedRows(table);
    const int at =
        rows.isEmpty() ? model->rowCount() : *std::max_element(rows.begin(), rows.end()) + 1;
    if (!ListPasteQuestion()(window, read, at)) return;
    const int count = static_cast<int>(read.Rows.size());
    undo->push(new TInsertRowsCommand(model, at, read.Rows, QStringLiteral("粘贴 %1 行").arg(count)));
    table->setCurrentIndex(model->index(at, lcElement));
    table->selectionModel()->select(
        QItemSelection(model->index(at, 0), model->index(at + count - 1, kListColumnCount - 1)),
        QItemSelectionModel::ClearAndSelect);
    status(QStringLiteral("已粘贴 %1 行").arg(count));
  });
}
