// The list window with spreadsheets through the clipboard, and its place on a small screen:
// rows copied out as cells (tab-separated text and an HTML table), cells pasted in as Excel and
// WPS put them on the clipboard, with and without a header, confirmed and undone in one step;
// the window beside the main window or over it, inside a 1024 × 768 screen, and the column menu.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUndoStack>
#include <cmath>

#include "test_registry.h"
#include "ui/list/list_clipboard.h"
#include "ui/list/list_entry_panel.h"
#include "ui/list/list_find_sort.h"
#include "ui/list/list_questions.h"
#include "ui/list/list_recovery.h"
#include "ui/list/list_settings.h"
#include "ui/list/list_table_model.h"
#include "ui/list/list_window.h"
#include "ui/list/list_window_layout.h"
#include "ui/sheet/list_cell_text.h"
#include "ui_test_support.h"

namespace {

// As Excel puts copied cells on the clipboard as text/plain: tab-separated, CR LF line ends and
// a last CR LF, a cell holding a line break quoted (the break inside it a bare LF). The header
// names the columns as a CSV list does; the tube is written with 圆.
const char* const kExcelText =
    "构件\t形体\ts1\ts2\ts3\ts4\t单位\t数量\t材料\t备注\r\n"
    "KZ-1\t长方体\t400\t400\t3000\t\tmm\t12\t钢筋混凝土\t\r\n"
    "GZ-2\t圆柱和空心圆柱\t400\t350\t50\t4200\tmm\t8\t钢材\t\"外圈\n内圈\"\r\n"
    "L-3\t八面体\t1\t1\t1\t\tmm\t1\t\t\r\n"
    "L-4\t长方体\t1\t1\t1\t\tmm\t2.5\t\t\r\n";

// As WPS puts them: the same kind of text without the last line end, beside an HTML table.
const char* const kWpsText =
    "形体\t尺寸\t数量\t单位\r\n"
    "球\tR=1\t2\tm\r\n"
    "直圆锥\tr=1200 h=2000\t1\tmm";
const char* const kWpsHtml =
    "<html><body><table><tr><td>形体</td><td>尺寸</td><td>数量</td><td>单位</td></tr>"
    "<tr><td>球</td><td>R=1</td><td>2</td><td>m</td></tr>"
    "<tr><td>直圆锥</td><td>r=1200 h=2000</td><td>1</td><td>mm</td></tr></table></body></html>";

// Excel's HTML beside the cells (the "HTML Format" fragment Qt hands on): a style sheet in the
// head, the fragment markers, <col> elements, Office attributes (x:str, x:num, class), a note
// with a line break, and a header row.
const char* const kExcelHtml =
    "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
    "xmlns:x=\"urn:schemas-microsoft-com:office:excel\">\r\n"
    "<head><meta http-equiv=Content-Type content=\"text/html; charset=utf-8\">"
    "<style>\r\n<!--table {mso-displayed-decimal-separator:\"\\.\";}\r\n"
    ".xl65 {mso-number-format:\"\\@\";}\r\n--></style></head>\r\n"
    "<body link=\"#0563C1\" vlink=\"#954F72\">\r\n"
    "<table border=0 cellpadding=0 cellspacing=0 width=576 style='border-collapse:collapse;"
    "width:432pt'>\r\n<col width=72 span=8 style='width:54pt'>\r\n"
    "<!--StartFragment-->\r\n"
    " <tr height=18 style='height:13.5pt'>\r\n  <td height=18 class=xl65 width=72>构件</td>\r\n"
    "  <td class=xl65>形体</td><td>s1</td><td>s2</td><td>s3</td><td>s4</td><td>单位</td>"
    "<td>数量</td><td>备注</td>\r\n </tr>\r\n"
    " <tr height=18 style='height:13.5pt'>\r\n  <td height=18 class=xl65 x:str>KZ-1</td>\r\n"
    "  <td x:str>长方体</td><td align=right x:num>400</td><td align=right x:num>400</td>"
    "<td align=right x:num>3000</td><td></td><td>mm</td><td align=right x:num>12</td>"
    "<td></td>\r\n </tr>\r\n"
    " <tr height=36 style='height:27.0pt'>\r\n  <td height=36 class=xl65>GZ-2</td>\r\n"
    "  <td>圆柱和空心圆柱</td><td x:num>400</td><td x:num>350</td><td x:num>50</td>"
    "<td x:num>4200</td><td>mm</td><td x:num>8</td>"
    "<td class=xl66 style='white-space:normal'>外圈<br>\r\n内圈</td>\r\n </tr>\r\n"
    "<!--EndFragment-->\r\n</table>\r\n</body>\r\n</html>";

// Excel's HTML for rows copied without their header: the table's column order from 构件 on,
// the dimensions in one 尺寸 cell, &nbsp; in the empty cells.
const char* const kExcelHtmlNoHeader =
    "<html><body><table>"
    "<tr><td>GZ-2</td><td>圆柱和空心圆柱</td><td>R=400 r=350 t=50 h=4200</td><td>mm</td>"
    "<td x:num>8</td><td>&nbsp;</td></tr>"
    "<tr><td>QIU</td><td>球</td><td>R=1</td><td>m</td><td x:num>2</td><td>&nbsp;</td></tr>"
    "</table></body></html>";

// WPS's HTML: <td x:num> without a value, style attributes everywhere, unclosed cells, and a
// 备注 column merged over two columns in every row (colspan), a note with an ampersand.
const char* const kWpsHtmlMerged =
    "<html><head><meta charset=\"utf-8\"></head><body>"
    "<table width=\"300\" style=\"border-collapse:collapse;table-layout:fixed\">"
    "<tr style=\"height:18pt\"><td class=\"et2\" style=\"font-family:宋体\">形体"
    "<td style=\"text-align:center\">尺寸<td>数量<td>单位<td colspan=\"2\">备注</tr>"
    "<tr><td style=\"mso-number-format:'\\@'\">球<td>R=1<td x:num>2<td>m"
    "<td colspan=\"2\" style=\"color:red\">基础 &amp; 垫层</tr>"
    "<tr><td>直圆锥<td>r=1200 h=2000<td x:num>1<td>mm<td colspan=2></tr>"
    "</table></body></html>";

double Volume(const takeoff::TRow& row) {
  return static_cast<double>(row.Result.VolumeSubtotal);
}

// Splits tab-separated text as a spreadsheet reads it: quoted cells may hold tabs and breaks.
QList<QStringList> Cells(const QString& text) {
  QList<QStringList> rows;
  QStringList row;
  QString cell;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
        cell += u'"';
        ++i;
      } else if (c == u'"') {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c == u'"' && cell.isEmpty()) {
      quoted = true;
    } else if (c == u'\t') {
      row << cell;
      cell.clear();
    } else if (c == u'\r') {
    } else if (c == u'\n') {
      row << cell;
      rows << row;
      row.clear();
      cell.clear();
    } else {
      cell += c;
    }
  }
  if (!cell.isEmpty() || !row.isEmpty()) rows << (row << cell);
  return rows;
}

}  // namespace

class TestListClipboard : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> folder_;
  std::vector<TListPaste> asked_;
  std::vector<int> askedAt_;
  bool confirm_ = true;
  std::function<bool(QWidget*, const TListPaste&, int)> realQuestion_;

  TListWindow* window() const { return TListWindow::Instance(); }
  TListTableModel* model() const { return window()->tableModel(); }
  const takeoff::TRow& row(int at) const { return model()->list().Row(static_cast<std::size_t>(at)); }
  QAction* action(const char* name) const { return window()->findChild<QAction*>(name); }
  void showWindow() {
    window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
    window()->table()->setFocus();
  }
  void putHtmlOnClipboard(const QString& html, const QString& text) {
    auto* data = new QMimeData;
    if (!text.isNull()) data->setText(text);
    data->setHtml(html);
    QApplication::clipboard()->setMimeData(data);
  }
  void putOnClipboard(const QString& text, const QString& html = {}) {
    auto* data = new QMimeData;
    data->setText(text);
    if (!html.isEmpty()) data->setHtml(html);
    QApplication::clipboard()->setMimeData(data);
  }
  // Three rows entered through the panel: a column, a beam with a tab in its note, a sphere.
  void enterRows() {
    TListEntryPanel* panel = window()->entryPanel();
    const auto add = [&](geometry::TSolidKind solid, const QStringList& texts, const QString& element,
                         const QString& note) {
      panel->setSolid(solid);
      for (int i = 0; i < texts.size(); ++i) panel->slotEdit(i)->setText(texts[i]);
      Child<QLineEdit>(panel, "EntryElementEdit")->setText(element);
      Child<QLineEdit>(panel, "EntryNoteEdit")->setText(note);
      QVERIFY(panel->addRow());
    };
    add(geometry::skCuboid, {"400", "400", "3000"}, QStringLiteral("KZ-1"), QString());
    add(geometry::skCuboid, {"300", "600", "6000"}, QStringLiteral("KL-2"), QStringLiteral("跨中\t加腋"));
    add(geometry::skSphere, {"500"}, QStringLiteral("=S1"), QString());
    window()->table()->setFocus();  // the keyboard back on the table, as a click puts it
  }

 private slots:
  void init() {
    folder_ = std::make_unique<QTemporaryDir>();
    ListSettingsFileOverride() = folder_->filePath(QStringLiteral("settings.ini"));
    TListRecovery::FolderOverride() = folder_->filePath(QStringLiteral("recovery"));
    ListQuestions().Choose = [](const TListChoiceRequest&) { return 1; };
    asked_.clear();
    askedAt_.clear();
    confirm_ = true;
    realQuestion_ = ListPasteQuestion();
    ListPasteQuestion() = [this](QWidget*, const TListPaste& paste, int at) {
      asked_.push_back(paste);
      askedAt_.push_back(at);
      return confirm_;
    };
  }
  void cleanup() {
    TListWindow::DestroyInstance();
    ListQuestions() = RealListQuestions();
    ListPasteQuestion() = realQuestion_;
    ListSettingsFileOverride().clear();
    TListRecovery::FolderOverride().clear();
    folder_.reset();
  }

  // Excel's cells: two rows taken (the tube written with 圆 is the hollow one), two refused with
  // the line they start on (the quoted break makes the third record span lines 3 and 4); added
  // as one undoable step after confirmation.
  void pastesExcelCells() {
    showWindow();
    putOnClipboard(QString::fromUtf8(kExcelText));
    QTest::keyClick(window()->table(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(asked_.size(), std::size_t(1));
    QCOMPARE(asked_[0].Rows.size(), std::size_t(2));
    QCOMPARE(asked_[0].ProblemCount, std::size_t(2));
    QCOMPARE(asked_[0].Problems.value(0), QStringLiteral("第 5 行：形体“八面体”不是十七种形体之一"));
    QVERIFY2(asked_[0].Problems.value(1).startsWith(QStringLiteral("第 6 行：数量“2.5”")),
             qPrintable(asked_[0].Problems.value(1)));
    QCOMPARE(askedAt_[0], 0);
    QCOMPARE(model()->rowCount(), 2);
    // 0.4 × 0.4 × 3 × 12 = 5.76 m³; π(0.4² − 0.35²) × 4.2 × 8 = 3.958 m³.
    QVERIFY(std::fabs(Volume(row(0)) - 5.76) < 1e-9);
    QVERIFY(std::fabs(Volume(row(1)) - 8 * M_PI * 0.0375 * 4.2) < 1e-9);
    QCOMPARE(row(1).Input.Solid, geometry::skCylinderAndTube);
    QCOMPARE(row(1).Input.Note, std::string("外圈\n内圈"));
    QCOMPARE(row(1).Input.Density, std::optional<double>(7850));
    QCOMPARE(window()->undoStack()->count(), 1);
    window()->undoStack()->undo();
    QCOMPARE(model()->rowCount(), 0);
    // Cancelled, nothing is added.
    confirm_ = false;
    QTest::keyClick(window()->table(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(model()->rowCount(), 0);
  }

  // WPS's cells, read from the text beside the HTML: a 尺寸 column instead of s1..s8, 圆.
  void pastesWpsCells() {
    showWindow();
    putOnClipboard(QString::fromUtf8(kWpsText), QString::fromUtf8(kWpsHtml));
    QTest::keyClick(window()->table(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(model()->rowCount(), 2);
    QCOMPARE(asked_.size(), std::size_t(1));
    QCOMPARE(asked_[0].ProblemCount, std::size_t(0));
    // 4/3·π·1³ × 2 = 8.378 m³; π·1.2²·2/3 = 3.016 m³.
    QVERIFY(std::fabs(Volume(row(0)) - 8 * M_PI / 3) < 1e-9);
    QCOMPARE(row(1).Input.Solid, geometry::skRightCone);
    QVERIFY(std::fabs(Volume(row(1)) - M_PI * 1.44 * 2 / 3) < 1e-9);
  }

  // Copied rows read as cells: a header row, then the selected rows, a cell with a tab quoted,
  // a name that would start a formula marked; the same rows as an HTML table.
  void copiesRowsAsCells() {
    showWindow();
    enterRows();
    QTableView* table = window()->table();
    table->selectionModel()->select(QItemSelection(model()->index(1, 0), model()->index(2, 0)),
                                    QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data->hasText() && data->hasHtml());
    const QList<QStringList> cells = Cells(data->text());
    QCOMPARE(cells.size(), 3);
    QCOMPARE(cells[0].value(lcElement), QStringLiteral("构件"));
    // The table's columns, then the row's volume and area lines.
    QCOMPARE(cells[0].size(), kListColumnCount + 2);
    QCOMPARE(cells[0].value(kListColumnCount), QStringLiteral("体积取值"));
    QCOMPARE(cells[0].value(kListColumnCount + 1), QStringLiteral("面积取值"));
    QCOMPARE(cells[2].value(kListColumnCount), QStringLiteral("球的体积V"));
    QCOMPARE(cells[1].value(lcNumber), QStringLiteral("2"));
    QCOMPARE(cells[1].value(lcElement), QStringLiteral("KL-2"));
    QCOMPARE(cells[1].value(lcNote), QStringLiteral("跨中\t加腋"));
    QCOMPARE(cells[1].value(lcVolume), QStringLiteral("1.080"));  // 0.3 × 0.6 × 6
    // The take-off's columns as the table shows them: the formula, and the quantity in m³
    // with the list's two decimals.
    QCOMPARE(cells[1].value(lcFormula), QStringLiteral("0.3 × 0.6 × 6"));
    QCOMPARE(cells[1].value(lcQuantity), QStringLiteral("1.08"));
    QCOMPARE(cells[2].value(lcElement), QStringLiteral("'=S1"));
    QVERIFY(data->text().contains(QStringLiteral("\r\n")));
    const QString html = data->html();
    QCOMPARE(html.count(QStringLiteral("<tr>")), 3);
    QVERIFY(html.contains(QStringLiteral("<th>构件</th>")));
    QVERIFY(html.contains(QStringLiteral(">KL-2</td>")));
  }

  // What the list copied pastes back as the same rows, with its header or without it.
  void copiedRowsPasteBack_data() {
    QTest::addColumn<bool>("withHeader");
    QTest::newRow("header") << true;
    QTest::newRow("no header") << false;
  }
  void copiedRowsPasteBack() {
    QFETCH(bool, withHeader);
    showWindow();
    enterRows();
    QString text = ListRowsText(model()->list(), {0, 1, 2});
    if (!withHeader) text = text.mid(text.indexOf(u'\n') + 1);
    putOnClipboard(text);
    window()->table()->clearSelection();
    QTest::keyClick(window()->table(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(asked_.size(), std::size_t(1));
    QCOMPARE(asked_[0].HadHeader, withHeader);
    QCOMPARE(asked_[0].ProblemCount, std::size_t(0));
    QCOMPARE(model()->rowCount(), 6);
    for (int i = 0; i < 3; ++i) {
      takeoff::TRowInput pasted = row(i + 3).Input;
      if (i == 2) {
        QCOMPARE(pasted.Element, std::string("'=S1"));  // kept as the cell shows it
        pasted.Element = row(i).Input.Element;
      }
      QVERIFY2(pasted == row(i).Input, qPrintable(QString::number(i)));
    }
  }

  // Cells given only as an HTML table (the text beside it absent, or without any tab) are read
  // as the same cells as text: Excel's with a header and without one, WPS's with x:num,
  // styles, unclosed cells and a merged column. Volumes: 0.4 × 0.4 × 3 × 12 = 5.76 m³;
  // π(0.4² − 0.35²) × 4.2 × 8 = 3.958 m³; 4/3·π·1³ × 2 = 8.378 m³; π·1.2²·2/3 = 3.016 m³.
  void pastesHtmlTables_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");  // null: no text/plain at all
    QTest::addColumn<bool>("header");
    QTest::addColumn<QList<double>>("volumes");
    QTest::addColumn<QStringList>("notes");
    QTest::newRow("Excel, header, no text")
        << QString::fromUtf8(kExcelHtml) << QString() << true
        << QList<double>{5.76, 8 * M_PI * 0.0375 * 4.2}
        << QStringList{QString(), QStringLiteral("外圈\n内圈")};
    QTest::newRow("Excel, no header, blank text")
        << QString::fromUtf8(kExcelHtmlNoHeader) << QStringLiteral("\r\n") << false
        << QList<double>{8 * M_PI * 0.0375 * 4.2, 8 * M_PI / 3} << QStringList{QString(), QString()};
    QTest::newRow("WPS, merged, text without tabs")
        << QString::fromUtf8(kWpsHtmlMerged) << QStringLiteral("形体 尺寸 数量 单位 备注") << true
        << QList<double>{8 * M_PI / 3, M_PI * 1.44 * 2 / 3}
        << QStringList{QStringLiteral("基础 & 垫层"), QString()};
  }
  void pastesHtmlTables() {
    QFETCH(QString, html);
    QFETCH(QString, text);
    QFETCH(bool, header);
    QFETCH(QList<double>, volumes);
    QFETCH(QStringList, notes);
    showWindow();
    putHtmlOnClipboard(html, text);
    QTest::keyClick(window()->table(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(asked_.size(), std::size_t(1));
    QCOMPARE(asked_[0].HadHeader, header);
    QVERIFY2(asked_[0].ProblemCount == 0, qPrintable(asked_[0].Problems.join(u'\n')));
    QCOMPARE(model()->rowCount(), static_cast<int>(volumes.size()));
    for (int i = 0; i < volumes.size(); ++i) {
      QVERIFY2(std::fabs(Volume(row(i)) - volumes[i]) < 1e-9, qPrintable(QString::number(i)));
      QCOMPARE(QString::fromStdString(row(i).Input.Note), notes[i]);
    }
    QCOMPARE(window()->undoStack()->count(), 1);
  }

  // The table's grid as a spreadsheet has it: a merged cell where it begins and empty under
  // what it covers, broken HTML read tolerantly, the first of several tables, nothing without
  // a table or beyond the size read.
  void readsHtmlTableCells_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QList<QStringList>>("cells");
    QTest::newRow("colspan") << QStringLiteral(
        "<table><tr><td colspan=2>甲</td><td>乙</td></tr><tr><td>1</td><td>2</td><td>3</td></tr></table>")
                             << QList<QStringList>{{"甲", "", "乙"}, {"1", "2", "3"}};
    QTest::newRow("rowspan") << QStringLiteral(
        "<table><tr><td rowspan=2>甲</td><td>1</td></tr><tr><td>2</td></tr></table>")
                             << QList<QStringList>{{"甲", "1"}, {"", "2"}};
    QTest::newRow("unclosed") << QStringLiteral("<table><tr><td>1<td>2<tr><td>3")
                              << QList<QStringList>{{"1", "2"}, {"3"}};
    QTest::newRow("wide merged cell") << QStringLiteral(
        "<table><tr><td colspan=\"1000\">甲</td><td>乙</td></tr></table>")
                                      << QList<QStringList>{QStringList{"甲"} + QStringList(999) +
                                                            QStringList{"乙"}};
    QTest::newRow("first of two") << QStringLiteral(
        "<p>前言</p><table><tr><th>形体</th></tr></table><table><tr><td>x</td></tr></table>")
                                  << QList<QStringList>{{"形体"}};
    QTest::newRow("no table") << QStringLiteral("<p>形体 球</p>") << QList<QStringList>{};
    // Spans and rows whose grid would take gigabytes: refused before Qt builds it.
    QString tall = QStringLiteral("<table>");
    for (int i = 0; i < 3000; ++i) tall += QStringLiteral("<tr><td COLSPAN = '20000'>x");
    QTest::newRow("merged grid too large") << tall << QList<QStringList>{};
    QString wide = QStringLiteral("<table><tr>") + QStringLiteral("<td>1").repeated(3000) +
                   QStringLiteral("<tr><td>2").repeated(3000);
    QTest::newRow("ragged grid too large") << wide << QList<QStringList>{};
    // Unclosed tags by the million: each read once, so in a moment; counted as cells of one
    // row, too wide a grid, nothing taken.
    QTest::newRow("unclosed tags") << QStringLiteral("<table><tr>") + QStringLiteral("<td").repeated(4500000)
                                   << QList<QStringList>{};
    QTest::newRow("too large")
        << QStringLiteral("<table><tr><td>1</td></tr></table>") +
               QString(kMaxPastedHtmlChars, u' ')
        << QList<QStringList>{};
  }
  void readsHtmlTableCells() {
    QFETCH(QString, html);
    QFETCH(QList<QStringList>, cells);
    const QList<QStringList> read = HtmlTableCells(html);
    QCOMPARE(read, cells);
    if (cells.isEmpty() && html.contains(QStringLiteral("<tr>")))
      QVERIFY(!ReadPastedHtml(html, model()->list()).Error.isEmpty());
  }

  // A row's chosen volume and area lines travel with its cells: copied and pasted back, as
  // text or as the HTML table alone, the rows keep them. The tube R=400 r=350 t=50 h=4200 mm
  // ×8 on its own lines is π(0.4² − 0.35²)·4.2 × 8 = 3.958 m³; on the solid cylinder's line
  // π·0.4²·4.2 × 8 = 16.889 m³, whatever its dimensions would take by default.
  void keepsChosenLinesThroughCopyAndPaste_data() {
    QTest::addColumn<bool>("asHtml");
    QTest::newRow("text") << false;
    QTest::newRow("html only") << true;
  }
  void keepsChosenLinesThroughCopyAndPaste() {
    QFETCH(bool, asHtml);
    showWindow();
    TListEntryPanel* panel = window()->entryPanel();
    const auto box = [&](const char* name) { return Child<QComboBox>(panel, name); };
    const auto pick = [&](const char* name, const QString& text) {
      QComboBox* combo = box(name);
      const int at = combo->findText(text);
      QVERIFY2(at >= 0, qPrintable(text));
      combo->setCurrentIndex(at);
      emit combo->activated(at);
    };
    const auto addTube = [&](const QString& volume, const QString& area) {
      panel->setSolid(geometry::skCylinderAndTube);
      const QStringList tube = {"400", "350", "50", "4200"};
      for (int slot = 0; slot < 4; ++slot) panel->slotEdit(slot)->setText(tube[slot]);
      Child<QLineEdit>(panel, "EntryCountEdit")->setText(QStringLiteral("8"));
      pick("EntryVolumeBox", volume);
      pick("EntryAreaBox", area);
      QVERIFY(panel->addRow());
    };
    addTube(QStringLiteral("空心直圆柱的体积V"), QStringLiteral("空心直圆柱表面积S"));
    addTube(QStringLiteral("圆柱的体积V"), QStringLiteral("圆柱的侧表面积S1"));
    addTube(QStringLiteral("圆柱的体积V"), QStringLiteral("无"));
    QCOMPARE(row(1).Input.VolumeLine, 0);
    QCOMPARE(row(2).Input.AreaLine, std::nullopt);
    QTableView* table = window()->table();
    table->setFocus();
    table->selectAll();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const QString html = QApplication::clipboard()->mimeData()->html();
    if (asHtml) putHtmlOnClipboard(html, QString());
    table->clearSelection();
    QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(asked_.size(), std::size_t(1));
    QCOMPARE(model()->rowCount(), 6);
    const double tube = 8 * M_PI * (0.16 - 0.1225) * 4.2;
    const double cylinder = 8 * M_PI * 0.16 * 4.2;
    const QList<double> expected = {tube, cylinder, cylinder};
    for (int i = 0; i < 3; ++i) {
      QVERIFY2(std::fabs(Volume(row(i + 3)) - expected[i]) < 1e-9, qPrintable(QString::number(i)));
      QCOMPARE(row(i + 3).Input.VolumeLine, row(i).Input.VolumeLine);
      QCOMPARE(row(i + 3).Input.AreaLine, row(i).Input.AreaLine);
      QVERIFY2(row(i + 3).Input == row(i).Input, qPrintable(QString::number(i)));
    }
    QVERIFY(std::fabs(Volume(row(3)) - 3.958) < 5e-4);  // the worked figure
  }

  // Cells that are no rows: said in the status bar, nothing asked.
  void refusesCellsThatAreNoRows() {
    showWindow();
    putOnClipboard(QStringLiteral("甲\t乙\r\n1\t2\r\n"));
    QTest::keyClick(window()->table(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(asked_.empty());
    QVERIFY(window()->statusBar()->currentMessage().startsWith(QStringLiteral("未粘贴：")));
  }

  // Beside the main window where there is room, over it where not, always inside the screen.
  void placesTheWindow_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("1024x768 over") << QRect(0, 0, 1024, 768) << QRect(122, 28, 600, 560)
                                   << QRect(0, 8, 1024, 760);
    QTest::newRow("1920x1080 right") << QRect(0, 0, 1920, 1080) << QRect(122, 28, 600, 560)
                                     << QRect(722, 28, 1100, 760);
    QTest::newRow("1366x768 right, narrower") << QRect(0, 0, 1366, 728) << QRect(0, 0, 600, 560)
                                              << QRect(600, 0, 766, 728);
    QTest::newRow("left") << QRect(0, 0, 1920, 1080) << QRect(1300, 100, 600, 560)
                          << QRect(200, 100, 1100, 760);
    QTest::newRow("none, centred") << QRect(0, 0, 1920, 1080) << QRect()
                                   << QRect(410, 160, 1100, 760);
  }
  void placesTheWindow() {
    QFETCH(QRect, available);
    QFETCH(QRect, anchor);
    QFETCH(QRect, expected);
    QCOMPARE(ListWindowFrame(available, anchor, QSize(1100, 760), 700), expected);
  }

  // On a 1024 × 768 screen the whole window fits, title bar to status bar, with the entry
  // panel shown, and the table keeps rows in sight.
  void fitsA1024By768Screen() {
    // With the program's own diagrams, the panel's picture among its widgets.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QStringLiteral(QELVARO_DATA_DIR));
    const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
    const QRect screen(0, 0, 1024, 768);
    // The solid with the most slots makes the entry panel widest.
    geometry::TSolidKind widest = geometry::skCuboid;
    for (const geometry::TSolidInfo& solid : geometry::SolidCatalog::All())
      if (solid.SlotCaptions.size() > geometry::SolidCatalog::InfoOf(widest).SlotCaptions.size())
        widest = solid.Kind;
    window()->entryPanel()->setSolid(widest);
    PlaceListWindow(window(), nullptr, screen);
    showWindow();
    const QRect asked = window()->geometry();
    QVERIFY2(screen.contains(asked), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                    .arg(asked.x())
                                                    .arg(asked.y())
                                                    .arg(asked.width())
                                                    .arg(asked.height())));
    QVERIFY(window()->minimumSizeHint().width() <= asked.width());
    QVERIFY(window()->minimumSizeHint().height() <= asked.height());
    QVERIFY(window()->entryPanel()->isVisible());
    const QWidget* status = window()->statusBar();
    QVERIFY(status->mapTo(window(), QPoint(0, status->height())).y() <= window()->height());
    QVERIFY(window()->table()->viewport()->height() >= 5 * window()->table()->verticalHeader()->defaultSectionSize());
    // Many materials make many lines of totals: they scroll, the table keeps its rows.
    TListEntryPanel* panel = window()->entryPanel();
    panel->setSolid(geometry::skSphere);
    for (int i = 0; i < 20; ++i) {
      panel->slotEdit(0)->setText(QStringLiteral("500"));
      Child<QComboBox>(panel, "EntryMaterialBox")->setEditText(QStringLiteral("材料%1").arg(i));
      Child<QLineEdit>(panel, "EntryDensityEdit")->setText(QStringLiteral("2500"));
      QVERIFY(panel->addRow());
    }
    const auto* totalsLabel = window()->findChild<QLabel*>(QStringLiteral("TotalsLabel"));
    QVERIFY(totalsLabel->text().count(u'\n') >= 20);
    QTest::qWait(50);  // the layout settles
    QVERIFY2(screen.contains(window()->geometry()),
             qPrintable(QStringLiteral("%1 high").arg(window()->geometry().height())));
    QVERIFY(window()->table()->viewport()->height() >=
            5 * window()->table()->verticalHeader()->defaultSectionSize());
    QVERIFY(status->mapTo(window(), QPoint(0, status->height())).y() <= window()->height());
    // The last lines, 总计 and the row counts, are the ones in sight.
    const auto* area = window()->findChild<QScrollArea*>(QStringLiteral("TotalsArea"));
    QVERIFY(area != nullptr && area->verticalScrollBar()->maximum() > 0);
    QCOMPARE(area->verticalScrollBar()->value(), area->verticalScrollBar()->maximum());
    const QLabel* diagram = window()->entryPanel()->diagram();
    QVERIFY(diagram->isVisible() && !diagram->pixmap().isNull());
    QVERIFY(window()->rect().contains(QRect(diagram->mapTo(window(), QPoint(0, 0)), diagram->size())));
  }

  // The header's menu hides a column; the next window hides it again; 显示全部列 shows it.
  void columnMenuRemembersHiddenColumns() {
    showWindow();
    QHeaderView* header = window()->table()->horizontalHeader();
    const auto choose = [&](const QString& entry) {
      QTimer::singleShot(0, [entry] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        for (QAction* action : menu->actions())
          if (action->text() == entry) action->trigger();
        menu->close();
      });
      emit header->customContextMenuRequested(QPoint(10, 5));
    };
    choose(QStringLiteral("密度 (kg/m³)"));
    QVERIFY(window()->table()->isColumnHidden(lcDensity));
    TListWindow::DestroyInstance();
    showWindow();
    header = window()->table()->horizontalHeader();
    QVERIFY(window()->table()->isColumnHidden(lcDensity));
    QVERIFY(!window()->table()->isColumnHidden(lcMass));
    choose(QStringLiteral("显示全部列(&A)"));
    QVERIFY(!window()->table()->isColumnHidden(lcDensity));
  }

  // Ctrl+F shows the rows whose 构件, 形体, 材料, 分部 or 备注 hold the text, the totals counting
  // only those and saying so; Esc shows every row again.
  void findFiltersTheRows() {
    showWindow();
    enterRows();
    QTableView* table = window()->table();
    QTest::keyClick(table, Qt::Key_F, Qt::ControlModifier);
    auto* find = window()->findChild<QLineEdit*>(QStringLiteral("FindEdit"));
    QVERIFY(find != nullptr && find->isVisible());
    QCOMPARE(QApplication::focusWidget(), find);
    find->setText(QStringLiteral("球"));
    QVERIFY(table->isRowHidden(0) && table->isRowHidden(1) && !table->isRowHidden(2));
    const QString totals = window()->findChild<QLabel*>(QStringLiteral("TotalsLabel"))->text();
    QVERIFY2(totals.startsWith(QStringLiteral("已筛选")), qPrintable(totals));
    QVERIFY2(totals.contains(QStringLiteral("0.52 m³")), qPrintable(totals));  // 4/3·π·0.5³ = 0.524
    QVERIFY2(!totals.contains(QStringLiteral("2.08")), qPrintable(totals));  // all three: 0.48 + 1.08 + 0.52
    // What is hidden is not copied or deleted, even inside a selected range.
    table->setFocus();
    table->selectAll();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Cells(QApplication::clipboard()->text()).size(), 2);
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(model()->rowCount(), 2);
    QCOMPARE(row(1).Input.Element, std::string("KL-2"));
    window()->undoStack()->undo();
    QCOMPARE(model()->rowCount(), 3);
    QVERIFY(table->isRowHidden(0) && table->isRowHidden(1) && !table->isRowHidden(2));
    find->setText(QStringLiteral("加腋"));  // in a note
    QVERIFY(table->isRowHidden(0) && !table->isRowHidden(1) && table->isRowHidden(2));
    QTest::keyClick(find, Qt::Key_Escape);
    QVERIFY(!find->isVisible());
    for (int row = 0; row < 3; ++row) QVERIFY(!table->isRowHidden(row));
    QVERIFY(!window()->findChild<QLabel*>(QStringLiteral("TotalsLabel"))->text().startsWith(
        QStringLiteral("已筛选")));
    QVERIFY(ListRowMatches(row(0).Input, QStringLiteral("长方")));
    QVERIFY(!ListRowMatches(row(0).Input, QStringLiteral("球")));
  }

  // A header click orders the rows shown by that column, a second click the other way, a third
  // back to 序号; the list keeps its order. 体积小计: KZ-1 0.480, KL-2 1.080, =S1 0.524 m³.
  void headerClickOrdersTheRows() {
    showWindow();
    enterRows();
    QHeaderView* header = window()->table()->horizontalHeader();
    QHeaderView* rows = window()->table()->verticalHeader();
    const auto shown = [&] {
      QList<int> order;
      for (int visual = 0; visual < 3; ++visual) order << rows->logicalIndex(visual);
      return order;
    };
    emit header->sectionClicked(lcVolume);
    QCOMPARE(shown(), QList<int>({0, 2, 1}));
    emit header->sectionClicked(lcVolume);
    QCOMPARE(shown(), QList<int>({1, 2, 0}));
    QCOMPARE(row(0).Input.Element, std::string("KZ-1"));  // the list itself is as it was
    emit header->sectionClicked(lcElement);  // "=S1" sorts before "KL-2" and "KZ-1"
    QCOMPARE(shown(), QList<int>({2, 1, 0}));
    window()->findChild<QAction*>(QStringLiteral("NumberOrderAction"))->trigger();
    QCOMPARE(shown(), QList<int>({0, 1, 2}));
    // The take-off's columns order too: 工程量 (in m³ here, as the subtotals) by its value,
    // 计算式 by its text: "0.3 × 0.6 × 6" < "0.4 × 0.4 × 3" < "4/3 × π × 0.5³".
    emit header->sectionClicked(lcQuantity);
    QCOMPARE(shown(), QList<int>({0, 2, 1}));
    emit header->sectionClicked(lcFormula);
    QCOMPARE(shown(), QList<int>({1, 0, 2}));
  }

  // The confirmation itself: the rows it will add and the lines it cannot take, with the
  // reason; 加入 adds them.
  void pasteDialogShowsRowsAndProblems() {
    showWindow();
    ListPasteQuestion() = realQuestion_;
    putOnClipboard(QString::fromUtf8(kExcelText));
    QString added, problems;
    QTimer::singleShot(0, [&] {
      auto* dialog = window()->findChild<QDialog*>(QStringLiteral("ListPasteDialog"));
      QVERIFY(dialog != nullptr);
      added = dialog->findChild<QPlainTextEdit*>(QStringLiteral("PastedRows"))->toPlainText();
      problems = dialog->findChild<QPlainTextEdit*>(QStringLiteral("PasteProblems"))->toPlainText();
      for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("加入")) button->click();
    });
    QTest::keyClick(window()->table(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(added.count(u'\n'), 1);  // two rows
    QVERIFY2(added.contains(QStringLiteral("KZ-1")) && added.contains(QStringLiteral("GZ-2")),
             qPrintable(added));
    QVERIFY2(problems.contains(QStringLiteral("八面体")), qPrintable(problems));
    QCOMPARE(model()->rowCount(), 2);
  }
};

QELVARO_REGISTER_TEST(TestListClipboard);
#include "list_clipboard_test.moc"
