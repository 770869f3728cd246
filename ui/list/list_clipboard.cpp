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
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <sstream>

#include "geometry/calc_frame.h"
#include "geometry/solid_catalog.h"
#include "takeoff/dimension_text.h"
#include "takeoff/list_csv.h"
#include "takeoff/result_lines.h"
#include "ui/list/list_commands.h"
#include "ui/list/list_row_editing.h"
#include "ui/list/list_table_model.h"
#include "ui/sheet/list_cell_text.h"
#include "ui/toolkit/guarded_connect.h"

namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// After the table's columns the copy names the row's volume and area lines, as the CSV import
// reads them, so that a row with lines other than its dimensions' defaults pastes back as it was.
constexpr int kLineColumnCount = 2;
constexpr int kCopiedColumnCount = kListColumnCount + kLineColumnCount;

// The columns whose cells are text a spreadsheet must not read as a number, a date or a formula.
bool TextColumn(int column) {
  return column == lcElement || column == lcSolid || column == lcDimensions || column == lcUnit ||
         column == lcMaterial || column == lcNote || column >= kListColumnCount;
}

QString LineColumnTitle(int column) {
  return column == kListColumnCount ? QStringLiteral("体积取值") : QStringLiteral("面积取值");
}

// The line as the entry panel offers it ("空心直圆柱的体积V"), as the CSV export writes it.
QString LineText(const takeoff::TRowInput& input, bool volume) {
  return FromUtf8(takeoff::ChosenLineCell(input, volume));
}

QString ColumnTitleOf(int column) {
  return column < kListColumnCount ? TListTableModel::ColumnTitle(column) : LineColumnTitle(column);
}

QString CellText(const takeoff::TQuantityList& list, int row, int column) {
  if (column >= kListColumnCount)
    return LineText(list.Row(static_cast<std::size_t>(row)).Input, column == kListColumnCount);
  if (column == lcNumber) return QString::number(row + 1);
  // The row's columns with the three decimals of the CSV export; the take-off's columns
  // (计算式, 工程量, 分部 …) have their texts only from the list, as the table shows them.
  const auto at = static_cast<std::size_t>(row);
  QString text = column >= kRowColumnCount ? ListCellText(list, at, column)
                                           : ListCellText(list.Row(at), column);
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

// Qt's document keeps a table as a grid of rows × columns, the columns of its widest row, and
// a merged cell widens that row by its span: an HTML table of a few megabytes could ask for a
// grid of billions of cells. Before Qt reads it, the tags are counted (an overestimate: tags
// in comments and inner tables count too) and a grid beyond kMaxPastedCells is refused.
constexpr qint64 kMaxPastedCells = 4 * 1024 * 1024;

// The span an attribute such as colspan="3" at `at` (just after its name) gives; 1 when none.
constexpr qsizetype kLongestTag = 4096;

qint64 SpanAt(const QString& html, qsizetype at) {
  const auto skip = [&](auto blank) {
    while (at < html.size() && blank(html[at])) ++at;
  };
  const auto space = [](QChar c) { return c.isSpace(); };
  skip(space);
  if (at >= html.size() || html[at] != u'=') return 1;
  ++at;
  skip([](QChar c) { return c.isSpace() || c == u'"' || c == u'\'' || c == u'+'; });
  qint64 span = 0;
  for (; at < html.size() && html[at] >= u'0' && html[at] <= u'9'; ++at)
    span = std::min<qint64>(span * 10 + (html[at].unicode() - u'0'), kMaxPastedCells);
  return std::max<qint64>(span, 1);
}

bool TableGridFits(const QString& html) {
  qint64 rows = 0, columns = 0, widest = 0, tallest = 1;
  const auto named = [&](qsizetype at, QLatin1StringView name) {
    return html.mid(at, name.size()).compare(name, Qt::CaseInsensitive) == 0 &&
           (at + name.size() >= html.size() || !html[at + name.size()].isLetterOrNumber());
  };
  for (qsizetype at = html.indexOf(u'<'); at >= 0; at = html.indexOf(u'<', at + 1)) {
    qsizetype name = at + 1;
    while (name < html.size() && html[name].isSpace()) ++name;
    if (named(name, QLatin1StringView("tr"))) {
      ++rows;
      columns = 0;
      continue;
    }
    if (!named(name, QLatin1StringView("td")) && !named(name, QLatin1StringView("th"))) continue;
    if (rows == 0) rows = 1;
    // The tag up to its '>', or the next '<' of an unclosed one: each character is read once.
    qsizetype end = name;
    while (end < html.size() && end - name < kLongestTag && html[end] != u'>' &&
           (end == name || html[end] != u'<'))
      ++end;
    const QString tag = html.mid(name, end - name).toLower();
    qint64 span = 1;
    if (const qsizetype col = tag.indexOf(QLatin1StringView("colspan")); col >= 0)
      span = SpanAt(tag, col + 7);
    if (const qsizetype row = tag.indexOf(QLatin1StringView("rowspan")); row >= 0)
      tallest = std::max(tallest, SpanAt(tag, row + 7));
    columns = std::min(columns + span, kMaxPastedCells);
    widest = std::max(widest, columns);
    if (rows > kMaxPastedCells) return false;
  }
  return (rows + tallest) * widest <= kMaxPastedCells;
}

// The first table of a frame's tree, the outer tables before the ones inside them.
QTextTable* FirstTable(QTextFrame* root) {
  QList<QTextFrame*> frames{root};
  for (qsizetype i = 0; i < frames.size(); ++i) {
    if (auto* table = qobject_cast<QTextTable*>(frames[i])) return table;
    frames << frames[i]->childFrames();
  }
  return nullptr;
}

// A cell's text as a spreadsheet shows it: paragraphs and <br> as line breaks, no-break spaces
// as spaces, what HTML layout adds around it trimmed.
QString CellOf(const QTextTableCell& cell) {
  QTextCursor cursor = cell.firstCursorPosition();
  cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
  QString text = cursor.selectedText();
  text.replace(QChar(QChar::ParagraphSeparator), u'\n');
  text.replace(QChar(QChar::LineSeparator), u'\n');
  text.replace(QChar(QChar::Nbsp), u' ');
  text.remove(QChar(QChar::ObjectReplacementCharacter));
  return text.trimmed();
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
  for (int column = 0; column < kCopiedColumnCount; ++column)
    header << TsvCell(ColumnTitleOf(column));
  lines << header.join(u'\t');
  for (int row : rows) {
    QStringList cells;
    for (int column = 0; column < kCopiedColumnCount; ++column)
      cells << TsvCell(CellText(list, row, column));
    lines << cells.join(u'\t');
  }
  return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString ListRowsHtml(const takeoff::TQuantityList& list, const QList<int>& rows) {
  QString html = QStringLiteral(
      "<html><head><meta charset=\"utf-8\"></head><body><table border=\"1\"><tr>");
  for (int column = 0; column < kCopiedColumnCount; ++column)
    html += QStringLiteral("<th>%1</th>").arg(ColumnTitleOf(column).toHtmlEscaped());
  html += QStringLiteral("</tr>");
  for (int row : rows) {
    html += QStringLiteral("<tr>");
    for (int column = 0; column < kCopiedColumnCount; ++column) {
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
    for (int column = start; column < kCopiedColumnCount; ++column)
      header << ColumnTitleOf(column);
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

QList<QStringList> HtmlTableCells(const QString& html) {
  QList<QStringList> rows;
  if (html.size() > kMaxPastedHtmlChars || !TableGridFits(html)) return rows;
  // Qt's own HTML reader, tolerant of what spreadsheets write (Office attributes, conditional
  // comments, style sheets); merged cells are read where they begin, the cells they cover as
  // empty, so the columns stay under their titles.
  QTextDocument document;
  document.setHtml(html);
  const QTextTable* table = FirstTable(document.rootFrame());
  if (table == nullptr) return rows;
  for (int row = 0; row < table->rows(); ++row) {
    QStringList cells;
    for (int column = 0; column < table->columns(); ++column) {
      const QTextTableCell cell = table->cellAt(row, column);
      cells << (cell.isValid() && cell.row() == row && cell.column() == column ? CellOf(cell)
                                                                               : QString());
    }
    while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
    rows << cells;
  }
  return rows;
}

TListPaste ReadPastedHtml(const QString& html, const takeoff::TQuantityList& list) {
  if (html.size() > kMaxPastedHtmlChars) {
    TListPaste paste;
    paste.Error = QStringLiteral("剪贴板中的表格超过 %1 MB，请分几次复制")
                      .arg(kMaxPastedHtmlChars / (1024 * 1024));
    return paste;
  }
  if (!TableGridFits(html)) {
    TListPaste paste;
    paste.Error = QStringLiteral("剪贴板中的表格行列过多，请分几次复制");
    return paste;
  }
  QStringList lines;
  for (const QStringList& row : HtmlTableCells(html)) {
    QStringList cells;
    for (const QString& cell : row) cells << TsvCell(cell);
    lines << cells.join(u'\t');
  }
  if (lines.isEmpty()) {
    TListPaste paste;
    paste.Error = QStringLiteral("剪贴板中没有表格");
    return paste;
  }
  return ReadPastedRows(lines.join(QStringLiteral("\r\n")), list);
}

TListPaste ReadClipboardRows(const QMimeData& data, const takeoff::TQuantityList& list) {
  const QString text = data.hasText() ? data.text() : QString();
  // Cells copied as text are separated by tabs; text without any is no table, and some
  // spreadsheets then give the cells as an HTML table only.
  if (!text.contains(u'\t') && data.hasHtml() &&
      data.html().contains(QStringLiteral("<table"), Qt::CaseInsensitive))
    return ReadPastedHtml(data.html(), list);
  if (text.trimmed().isEmpty()) {
    TListPaste paste;
    paste.Error = QStringLiteral("剪贴板中没有单元格");
    return paste;
  }
  return ReadPastedRows(text, list);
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
    if (data == nullptr || (!data->hasText() && !data->hasHtml())) {
      status(QStringLiteral("未粘贴：剪贴板中没有文本"));
      return;
    }
    const TListPaste read = ReadClipboardRows(*data, model->list());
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
