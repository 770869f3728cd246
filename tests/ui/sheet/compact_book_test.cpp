// The compact calculation book: a small take-off of two sections and two bill items, worked by
// hand, exported from the list window and read back as a reader gets it (pdftotext, pdfinfo);
// the layout chosen among the export dialog's file types and remembered; a long take-off whose
// table runs over pages with its column heads on each.
#include <QAction>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <memory>

#include "takeoff/quantity_list.h"
#include "test_registry.h"
#include "ui/list/list_file_access.h"
#include "ui/list/list_questions.h"
#include "ui/list/list_recovery.h"
#include "ui/list/list_settings.h"
#include "ui/list/list_table_model.h"
#include "ui/list/list_window.h"
#include "ui_test_support.h"

namespace {

QString RunTool(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

int PageCount(const QString& pdf) {
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                        .match(RunTool(QStringLiteral("pdfinfo"), {pdf}));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text of one page as pdftotext lays it out, line by line.
QString LaidOutText(const QString& pdf, int page) {
  const QString n = QString::number(page);
  return RunTool(QStringLiteral("pdftotext"),
                 {QStringLiteral("-f"), n, QStringLiteral("-l"), n, QStringLiteral("-layout"),
                  QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
}

// The same with its blanks collapsed to one, so that a figure and its unit read as typed.
QString PageText(const QString& pdf, int page) {
  return LaidOutText(pdf, page).simplified();
}

takeoff::TRowInput Expression(const char* element, const char* section, const char* code,
                              const char* expression, const char* unit = "m³",
                              std::int64_t count = 1, bool deduction = false) {
  takeoff::TRowInput input = takeoff::NewExpressionRowInput(expression);
  input.Element = element;
  input.Section = section;
  input.BillCode = code;
  input.QuantityUnit = unit;
  input.Count = count;
  input.Deduction = deduction;
  return input;
}

takeoff::TRowInput Cuboid(const char* element, const char* section, const char* code,
                          std::vector<std::string> texts, takeoff::TLengthUnit unit,
                          std::int64_t count) {
  takeoff::TRowInput input = takeoff::NewRowInput(geometry::skCuboid);
  input.Element = element;
  input.Section = section;
  input.BillCode = code;
  for (std::size_t i = 0; i < texts.size(); ++i) input.Texts[i] = texts[i];
  input.Unit = unit;
  input.Count = count;
  return input;
}

// Checks the 工程量计算表 of `text` (pdftotext's layout) as a checker adding the column would:
// each subtotal is the sum of the rows of its unit right above it, each total the sum of its
// unit's subtotals, all in hundredths. Returns the rows it read.
int CheckColumnAdds(const QString& text) {
  const QRegularExpression row(
      QStringLiteral("^\\s*\\d+\\s+\\S.*\\s(m³|m²)\\s+\\d+\\s+(-?\\d+\\.\\d\\d)\\s*$"));
  const QRegularExpression subtotal(QStringLiteral("小计\\s+(m³|m²)\\s+(-?\\d+\\.\\d\\d)\\s*$"));
  const QRegularExpression total(QStringLiteral("合计\\s+(m³|m²)\\s+(-?\\d+\\.\\d\\d)\\s*$"));
  const auto hundredths = [](const QString& number) {
    return qRound64(number.toDouble() * 100);
  };
  qint64 running = 0;
  std::map<QString, qint64> subtotals;
  int rows = 0;
  for (const QString& line : text.split(u'\n')) {
    if (const auto m = subtotal.match(line); m.hasMatch()) {
      if (hundredths(m.captured(2)) != running) {
        QTest::qFail(qPrintable(QStringLiteral("%1 is not the rows' %2").arg(line).arg(running)),
                     __FILE__, __LINE__);
        return -1;
      }
      subtotals[m.captured(1)] += running;
      running = 0;
    } else if (const auto t = total.match(line); t.hasMatch()) {
      if (hundredths(t.captured(2)) != subtotals[t.captured(1)]) {
        QTest::qFail(qPrintable(line), __FILE__, __LINE__);
        return -1;
      }
    } else if (const auto r = row.match(line); r.hasMatch()) {
      running += hundredths(r.captured(2));
      ++rows;
    }
  }
  return rows;
}

}  // namespace

class TestCompactBook : public TWindowTest {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> folder_;
  QString savePath_;
  int chosenType_ = -1;    // the type the save dialog's user picks; -1 leaves it
  int offeredType_ = -1;   // the type the dialog was opened on
  QStringList offeredTypes_;

  TListWindow* list() const { return TListWindow::Instance(); }
  TListTableModel* model() const { return list()->tableModel(); }
  QString path(const QString& name) const { return folder_->filePath(name); }

  // The take-off worked by hand; a new list, so m³ and m² are shown with two decimals.
  //  基础 (m³): TJ-1 (3.6+0.24)×2×0.8×0.5 = 3.072 → 3.07; its opening 1.2×0.4×0.5 = 0.24
  //   deducted → −0.24; ZD-1 four cuboids of 1.5 × 1.5 × 0.6 m = 1.35 → 5.40. Subtotal 8.23.
  //  一层 (m³): KZ-1 twelve 400 × 400 × 3000 mm = 0.48 → 5.76; GZ-1 and GZ-2 0.25×0.5 = 0.125
  //   → 0.13 each. Subtotal 6.02 (the unrounded rows make 6.01, which no checker adds up to).
  //  一层 (m²): MB-1 twelve 0.4×4×3 = 4.8 → 57.60.
  //  合计: 14.25 m³ and 57.60 m².
  //  清单: 010501002001 带形基础 TJ-1 and its opening, 3.07 − 0.24 = 2.83 m³;
  //        010502001001 矩形柱 KZ-1, GZ-1, GZ-2, 5.76 + 0.13 + 0.13 = 6.02 m³.
  void addTakeOff() {
    takeoff::TQuantityList takeOff;
    takeOff.SetHeader({"二号楼", "王芳", ""});
    takeOff.AddBillItem({"010501002001", "带形基础", "1.混凝土种类：商品混凝土\n2.强度等级：C30",
                         "m³"});
    takeOff.AddBillItem({"010502001001", "矩形柱", "1.截面：400×400\n2.强度等级：C30", "m³"});
    takeOff.Append(Expression("TJ-1", "基础", "010501002001", "(3.6+0.24)*2*0.8*0.5"));
    takeOff.Append(Expression("洞口", "基础", "010501002001", "1.2*0.4*0.5", "m³", 1, true));
    takeOff.Append(Cuboid("ZD-1", "基础", "", {"1.5", "1.5", "0.6"}, takeoff::TLengthUnit::Metre, 4));
    takeOff.Append(Cuboid("KZ-1", "一层", "010502001001", {"400", "400", "3000"},
                          takeoff::TLengthUnit::Millimetre, 12));
    takeOff.Append(Expression("GZ-1", "一层", "010502001001", "0.25*0.5"));
    takeOff.Append(Expression("GZ-2", "一层", "010502001001", "0.25*0.5"));
    takeOff.Append(Expression("MB-1", "一层", "", "0.4*4*3", "m²", 12));
    model()->resetList(std::move(takeOff));
  }

 private slots:
  void init() {
    folder_ = std::make_unique<QTemporaryDir>();
    ListSettingsFileOverride() = folder_->filePath(QStringLiteral("settings.ini"));
    TListRecovery::FolderOverride() = folder_->filePath(QStringLiteral("recovery"));
    ListProgressDelayMs() = 0;
    savePath_.clear();
    chosenType_ = -1;
    ListQuestions().GetSaveFileNameWithType = [this](QWidget*, const QString&, const QString&,
                                                     const QStringList& types, const QString&,
                                                     int& chosen) {
      offeredTypes_ = types;
      offeredType_ = chosen;
      if (chosenType_ >= 0) chosen = chosenType_;
      return savePath_;
    };
    QVERIFY(openMainWindow());
    desktop_->setNow(QDateTime(QDate(2026, 12, 18), QTime(8, 0, 0)));
  }
  void cleanup() {
    destroyWindows();
    ListQuestions() = RealListQuestions();
    ListSettingsFileOverride().clear();
    TListRecovery::FolderOverride().clear();
    ListProgressDelayMs() = 400;
    folder_.reset();
  }

  // Compact, as a new user gets it: the summary on page 1, the 工程量计算表 and the 清单汇总 on
  // page 2 (22 lines of 6 mm and two items of two lines fill less than half of it).
  void compactBookOfATakeOff() {
    addTakeOff();
    savePath_ = path(QStringLiteral("二号楼.pdf"));
    list()->findChild<QAction*>("ExportBookAction")->trigger();
    QVERIFY(boxes_->boxes().empty());
    QCOMPARE(offeredType_, 0);  // compact, nothing remembered yet
    QCOMPARE(PageCount(savePath_), 2);
    const QString summary = PageText(savePath_, 1);
    const QString table = PageText(savePath_, 2);
    for (const QString& text : {summary, table})
      QVERIFY2(text.contains(QStringLiteral("工程名称：二号楼")), qPrintable(text));
    QVERIFY2(summary.contains(QStringLiteral("第 1 页，共 2 页")), qPrintable(summary));
    QVERIFY2(table.contains(QStringLiteral("第 2 页，共 2 页")), qPrintable(table));
    // The summary's numbers as the list shows them: the opening −0.24 m³, the rows' volumes
    // adding to 14.25 m³ (3.07 − 0.24 + 5.40 + 5.76 + 0.13 + 0.13) and the area 57.60 m².
    for (const QString& expected :
         {QStringLiteral("2 洞口 计算式 1 0.240 1.00 -0.24 无"),
          QStringLiteral("4 KZ-1 长方体 mm 12 0.480 1.00 5.76"), QStringLiteral("合计 14.25 57.60"),
          QStringLiteral("总计 7 14.25"), QStringLiteral("面积合计 57.60 m²"),
          QStringLiteral("第 2 页起为工程量计算表"), QStringLiteral("第 2 页起为清单汇总")})
      QVERIFY2(summary.contains(expected), qPrintable(expected + u'\n' + summary));
    QVERIFY2(!summary.contains(QStringLiteral("计算书，每行一份")), qPrintable(summary));
    for (const QString& expected :
         {QStringLiteral("工程量计算表 序号 构件 计算式 单位 数量 工程量"),
          QStringLiteral("分部：基础 1 TJ-1 (3.6+0.24)*2*0.8*0.5 m³ 1 3.07"),
          QStringLiteral("2 洞口 扣减：1.2*0.4*0.5 m³ 1 -0.24"), QStringLiteral("m³ 4 5.40"),
          QStringLiteral("基础 小计 m³ 8.23"), QStringLiteral("分部：一层 4 KZ-1"),
          QStringLiteral("5 GZ-1 0.25*0.5 m³ 1 0.13"), QStringLiteral("一层 小计 m³ 6.02"),
          QStringLiteral("7 MB-1 0.4*4*3 m² 12 57.60 一层 小计 m² 57.60"),
          QStringLiteral("合计 m³ 14.25 合计 m² 57.60"),
          QStringLiteral("清单汇总 序号 项目编码 项目名称 项目特征描述 计量单位 工程量"),
          QStringLiteral("010501002001"), QStringLiteral("带形基础"), QStringLiteral("m³ 2.83"),
          QStringLiteral("010502001001"), QStringLiteral("矩形柱"), QStringLiteral("m³ 6.02"),
          QStringLiteral("强度等级：C30")})
      QVERIFY2(table.contains(expected), qPrintable(expected + u'\n' + table));
    // The solid rows' formulas in metres: 1.5 × 1.5 × 0.6 and 0.4 × 0.4 × 3.
    QVERIFY2(table.contains(QStringLiteral("1.5")) && table.contains(QStringLiteral("0.4")),
             qPrintable(table));
    // A checker adding the column gets every printed subtotal and total.
    QCOMPARE(CheckColumnAdds(LaidOutText(savePath_, 2)), 7);
    QVERIFY(!table.contains(QStringLiteral("清单第")));
  }

  // 每行一页: the same two parts, then a sheet for each solid row only (ZD-1 and KZ-1, a page
  // each), chosen in the export dialog and offered first the next time.
  void sheetPerSolidRowWhenChosen() {
    addTakeOff();
    savePath_ = path(QStringLiteral("每行.pdf"));
    chosenType_ = 1;
    QAction* exportBook = list()->findChild<QAction*>("ExportBookAction");
    exportBook->trigger();
    QVERIFY(boxes_->boxes().empty());
    QCOMPARE(offeredTypes_.size(), 2);
    QVERIFY(offeredTypes_[0].contains(QStringLiteral("紧凑")));
    QVERIFY(offeredTypes_[1].contains(QStringLiteral("每行一页")));
    QCOMPARE(RememberedBookLayout(), 1);
    QCOMPARE(PageCount(savePath_), 4);
    // The closing note runs over two lines: read without blanks.
    const QString summary = PageText(savePath_, 1).remove(u' ');
    QVERIFY2(summary.contains(QStringLiteral("第3页起为各形体行的计算书，每行一份，按清单顺序排列")),
             qPrintable(summary.right(200)));
    QVERIFY(PageText(savePath_, 2).contains(QStringLiteral("基础 小计 m³ 8.23")));
    for (const auto& [page, row] : {std::pair{3, 3}, std::pair{4, 4}}) {
      const QString text = PageText(savePath_, page);
      QVERIFY2(text.contains(QStringLiteral("清单第 %1 行 长方体").arg(row)), qPrintable(text));
      QVERIFY2(text.contains(QStringLiteral("第 %1 页，共 4 页").arg(page)), qPrintable(text));
    }
    // The dialog opens on the layout last chosen; compact chosen again is remembered too.
    savePath_ = path(QStringLiteral("紧凑.pdf"));
    chosenType_ = 0;
    exportBook->trigger();
    QCOMPARE(offeredType_, 1);
    QCOMPARE(RememberedBookLayout(), 0);
    QCOMPARE(PageCount(savePath_), 2);
    // A cancelled dialog writes nothing and changes no choice.
    savePath_.clear();
    chosenType_ = 1;
    QVERIFY(!list()->exportBook());
    QCOMPARE(RememberedBookLayout(), 0);
  }

  // Without bill rounding the list shows three decimals, and the book with it: the rows
  // 3.072 − 0.240 + 5.400 + 5.760 + 0.125 + 0.125 = 14.242 m³; no 清单汇总 without bill items.
  void plainDecimalsAndNoBillItems() {
    addTakeOff();
    takeoff::TQuantityList plain = model()->list();
    plain.SetBillRounding(false);
    for (std::size_t i = 0; i < plain.size(); ++i) {
      takeoff::TRowInput input = plain.Row(i).Input;
      input.BillCode.clear();
      plain.Update(i, input);
    }
    plain.SetBillItems({});
    model()->resetList(std::move(plain));
    const QString pdf = path(QStringLiteral("三位.pdf"));
    QVERIFY(list()->exportBook(pdf, TBookLayout::Compact));
    QCOMPARE(PageCount(pdf), 2);
    const QString table = PageText(pdf, 2);
    for (const QString& expected :
         {QStringLiteral("m³ 1 3.072"), QStringLiteral("-0.240"), QStringLiteral("基础 小计 m³ 8.232"),
          QStringLiteral("一层 小计 m³ 6.010"), QStringLiteral("合计 m³ 14.242")})
      QVERIFY2(table.contains(expected), qPrintable(expected + u'\n' + table));
    QVERIFY2(!table.contains(QStringLiteral("清单汇总")), qPrintable(table));
    QVERIFY(PageText(pdf, 1).contains(QStringLiteral("合计 14.242 57.600")));
  }

  // A 计算式 too long for its cell runs over several lines, broken between the terms, never
  // inside a number: 1.25 + 2.25 + … + 40.25 = 820 + 40 × 0.25 = 830.
  void longFormulaBreaksBetweenNumbers() {
    std::string expression;
    for (int i = 1; i <= 40; ++i) expression += (i > 1 ? "+" : "") + std::to_string(i) + ".25";
    model()->insertInputs(0, {Expression("QL-1", "", "", expression.c_str())});
    const QString pdf = path(QStringLiteral("长式.pdf"));
    QVERIFY(list()->exportBook(pdf, TBookLayout::Compact));
    const QString text = LaidOutText(pdf, 2);
    const QStringList lines = text.split(u'\n').filter(QStringLiteral(".25+"));
    QVERIFY2(lines.size() >= 3, qPrintable(text));
    for (int i = 1; i <= 40; ++i)
      QVERIFY2(text.contains(QRegularExpression(QStringLiteral("(^|[\\s+])%1\\.25(\\+|\\s|$)").arg(i),
                                                QRegularExpression::MultilineOption)),
               qPrintable(QString::number(i) + u'\n' + text));
    QVERIFY2(text.simplified().contains(QStringLiteral("小计 m³ 830.00")), qPrintable(text));
  }

  // An item whose features would not fit a page is cut short ("…") and still stands whole on
  // one: under the take-off of one row there is no room for it, so it begins page 3.
  void overlongFeaturesStayOnAPage() {
    takeoff::TQuantityList takeOff;
    takeOff.AddBillItem({"010101001001", "平整场地", std::string(3000, 'x'), "m²"});
    takeOff.Append(Expression("CD-1", "", "010101001001", "12*8", "m²"));
    model()->resetList(std::move(takeOff));
    const QString pdf = path(QStringLiteral("特征.pdf"));
    QVERIFY(list()->exportBook(pdf, TBookLayout::Compact));
    QCOMPARE(PageCount(pdf), 3);
    QVERIFY(!PageText(pdf, 2).contains(QStringLiteral("项目编码")));
    const QString bills = PageText(pdf, 3);
    for (const QString& expected :
         {QStringLiteral("清单汇总 序号 项目编码"), QStringLiteral("010101001001"),
          QStringLiteral("x…"), QStringLiteral("m² 96.00"), QStringLiteral("第 3 页，共 3 页")})
      QVERIFY2(bills.contains(expected), qPrintable(expected + u'\n' + bills.right(300)));
  }

  // 100 rows of 0.125 m³ in one section: the table runs over three pages (39 rows under the
  // first page's title, 41 on the next, 20 and the lines after them on the third), its column
  // heads on each; every row once; 100 × 0.13 = 13.00 m³.
  void longTakeOffRepeatsItsHeads() {
    std::vector<takeoff::TRowInput> rows;
    for (int i = 1; i <= 100; ++i) {
      const std::string element = "L" + std::to_string(i);
      rows.push_back(Expression(element.c_str(), "二层", "", "0.25*0.5"));
    }
    model()->insertInputs(0, rows);
    const QString pdf = path(QStringLiteral("长.pdf"));
    QVERIFY(list()->exportBook(pdf, TBookLayout::Compact));
    const int pages = PageCount(pdf);
    int tablePages = 0;
    QString all;
    for (int page = 1; page <= pages; ++page) {
      const QString text = PageText(pdf, page);
      QVERIFY2(text.contains(QStringLiteral("第 %1 页，共 %2 页").arg(page).arg(pages)),
               qPrintable(text));
      if (!text.contains(QStringLiteral("序号 构件 计算式 单位 数量 工程量"))) continue;
      ++tablePages;
      all += LaidOutText(pdf, page);
    }
    QCOMPARE(tablePages, 3);
    QVERIFY(PageText(pdf, pages - 1).contains(QStringLiteral("工程量计算表（续）")));
    for (int row = 1; row <= 100; ++row)
      QCOMPARE(all.count(QRegularExpression(QStringLiteral("\\bL%1\\b").arg(row))), 1);
    QCOMPARE(CheckColumnAdds(all), 100);
    QVERIFY(all.simplified().contains(QStringLiteral("二层 小计 m³ 13.00")));
  }
};

QELVARO_REGISTER_TEST(TestCompactBook);

#include "compact_book_test.moc"
