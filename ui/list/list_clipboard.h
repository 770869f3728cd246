// The list's rows on the clipboard, to and from spreadsheets: Ctrl+C puts the selected rows
// there as tab-separated text and as an HTML table, each with a header row, so that they paste
// as cells; Ctrl+V reads cells copied from a spreadsheet, with a header naming the columns as
// the CSV import names them or in the table's column order without one, shows what it will add
// and which lines fail and why, and adds them as one undoable step.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "takeoff/quantity_list.h"

class QMainWindow;
class QMenu;
class QMimeData;
class QTableView;
class QUndoStack;
class QWidget;
class TListTableModel;

// The rows (in the order given, as shown) with a header row of the table's column titles and
// then 体积取值 and 面积取值, the row's chosen volume and area lines (a 计算式 row leaves them
// empty), so that pasted back the rows keep their lines: as
// tab-separated text with CR LF line ends, a cell quoted when it holds a tab, a line break or a
// quote; and as an HTML table.
QString ListRowsText(const takeoff::TQuantityList& list, const QList<int>& rows);
QString ListRowsHtml(const takeoff::TQuantityList& list, const QList<int>& rows);
// Both, for the clipboard.
QMimeData* ListRowsMimeData(const takeoff::TQuantityList& list, const QList<int>& rows);

// What pasted cells give.
struct TListPaste {
  std::vector<takeoff::TRowInput> Rows;  // every row that can be taken, in order
  QStringList Problems;                  // "第 3 行：…" for each line that cannot (at most 1000)
  std::size_t ProblemCount = 0;          // all of them
  QString Error;                         // the cells as a whole are no rows; nothing is taken
  bool HadHeader = false;                // the first line named the columns
};

// Reads tab-separated cells as a spreadsheet copies them (text/plain) with the CSV import's
// reader: a header naming the columns (形体 or solid, 尺寸 or s1..s8, 构件, 数量, ...), or rows in
// the table's column order from 序号, 构件 or 形体 on. Line numbers count the pasted lines.
TListPaste ReadPastedRows(const QString& text, const takeoff::TQuantityList& list);

// The largest HTML a paste reads (characters): Qt's document of a table takes many times its
// text, so a larger one is refused rather than read.
inline constexpr qsizetype kMaxPastedHtmlChars = 16 * 1024 * 1024;

// The cells of the HTML's first table, row by row, as a spreadsheet shows them: a merged cell's
// text where it begins, the cells it covers empty, a row's empty cells at its end left out.
// Empty for HTML without a table, larger than kMaxPastedHtmlChars, or whose table's grid
// (rows × its widest row's columns, merged cells counted by their span) could exceed four
// million cells, which Qt's document would hold in memory whole.
QList<QStringList> HtmlTableCells(const QString& html);
// Reads the HTML table's cells as ReadPastedRows reads the same cells as text.
TListPaste ReadPastedHtml(const QString& html, const takeoff::TQuantityList& list);
// What Ctrl+V reads: the text when it holds tab-separated cells; otherwise the HTML table
// beside it, which is all some spreadsheets give usably.
TListPaste ReadClipboardRows(const QMimeData& data, const takeoff::TQuantityList& list);

// Shows what a paste will add at row `at` (0-based) and which lines fail; true when the user
// confirms. Tests replace it.
std::function<bool(QWidget* owner, const TListPaste& paste, int at)>& ListPasteQuestion();

// 复制 (Ctrl+C) and 粘贴 (Ctrl+V) for the table, in `editMenu` and the table's context menu;
// they act while the table has the keyboard, so a cell editor and the entry panel keep theirs.
void InstallListClipboard(QMainWindow* window, TListTableModel* model, QUndoStack* undo,
                          QTableView* table, QMenu* editMenu);
