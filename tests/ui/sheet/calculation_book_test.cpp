// The quantity list's calculation book end to end: from the list window's entries to the PDF as
// a reader gets it back (pdftotext, pdfinfo), for a list worked by hand, and the ways an export
// can end without a book.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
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

// The text of one page, blanks collapsed to one, so that a figure and its unit read as typed.
QString PageText(const QString& pdf, int page) {
  const QString n = QString::number(page);
  return RunTool(QStringLiteral("pdftotext"),
                 {QStringLiteral("-f"), n, QStringLiteral("-l"), n, QStringLiteral("-layout"),
                  QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")})
      .simplified();
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A folder on a file system of 64 KiB, mounted for the test and taken down again; a book is far
// larger than that. Mounting needs the administrator: without it the case is skipped.
class TSmallDisk {
 public:
  explicit TSmallDisk(const QString& folder) : folder_(folder) {
    QDir().mkpath(folder_);
    mounted_ =
        QProcess::execute(QStringLiteral("mount"),
                          {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                           QStringLiteral("size=64k"), QStringLiteral("tmpfs"), folder_}) == 0;
  }
  ~TSmallDisk() {
    if (mounted_) QProcess::execute(QStringLiteral("umount"), {folder_});
  }
  TSmallDisk(const TSmallDisk&) = delete;
  TSmallDisk& operator=(const TSmallDisk&) = delete;
  bool mounted() const { return mounted_; }

 private:
  QString folder_;
  bool mounted_ = false;
};

takeoff::TRowInput Row(const char* element, geometry::TSolidKind solid,
                       std::vector<std::string> texts, takeoff::TLengthUnit unit,
                       std::int64_t count, const char* material, double density, int volumeLine,
                       std::optional<int> areaLine) {
  takeoff::TRowInput input = takeoff::NewRowInput(solid);
  input.Element = element;
  for (std::size_t i = 0; i < texts.size(); ++i) input.Texts[i] = texts[i];
  input.Unit = unit;
  input.Count = count;
  input.Material = material;
  input.Density = density;
  input.VolumeLine = volumeLine;
  input.AreaLine = areaLine;
  return input;
}

}  // namespace

class TestCalculationBook : public TWindowTest {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> folder_;
  QString savePath_;
  QString printPath_;
  TBookLayout chosenLayout_ = TBookLayout::SheetPerRow;

  TListWindow* list() const { return TListWindow::Instance(); }
  TListTableModel* model() const { return list()->tableModel(); }
  QAction* listAction(const char* name) const { return list()->findChild<QAction*>(name); }
  QString path(const QString& name) const { return folder_->filePath(name); }

  // Three rows worked by hand.
  //  GD-1, six steel tubes in mm: R = 300, r = 250, t = 50, h = 3000. The tube's volume
  //   π·(300² − 250²)·3000 = 82 500 000π mm³ = 0.259181 m³, 1.555 m³ for six, 12.207 t at
  //   7850 kg/m³; its lateral faces 2π·(300 + 250)·3000 = 3 300 000π mm² = 10.367 m², 62.204 m²
  //   for six.
  //  CT-1, four plain-concrete pile caps in mm, a frustum of F1 = 4 000 000 mm²,
  //   F2 = 1 000 000 mm², h = 800: V = 800/3·(F1 + F2 + √(F1·F2)) = 1.866667 m³, 7.467 m³ for
  //   four, 17.920 t at 2400 kg/m³; S = 1 500 000·4 + F1 + F2 = 11 m², 44 m² for four.
  //  QG-1, two plain-concrete spheres in m, r = 1.5: V = 4.5π = 14.137167 m³, 28.274 m³ for two,
  //   67.858 t; S = 9π = 28.274 m², 56.549 m² for two.
  // Plain concrete: 35.741 m³ and 85.778 t; steel 1.555 m³ and 12.207 t; in all 37.296 m³,
  // 162.752 m² and 97.986 t.
  void addHandWorkedRows() {
    model()->replaceHeader({"一号楼基础工程", "李明", "桩基承台及储罐"});
    model()->insertInputs(
        0, {Row("GD-1", geometry::skCylinderAndTube, {"300", "250", "50", "3000"},
                takeoff::TLengthUnit::Millimetre, 6, "钢材", 7850, 3, 5),
            Row("CT-1", geometry::skPyramidFrustum, {"4000000", "1000000", "800", "1500000", "4"},
                takeoff::TLengthUnit::Millimetre, 4, "素混凝土", 2400, 0, 1),
            Row("QG-1", geometry::skSphere, {"1.5"}, takeoff::TLengthUnit::Metre, 2, "素混凝土",
                2400, 0, 1)});
  }

  // Cancels the list's progress dialog as soon as it is there; counts the cancels.
  int cancelWhile(const std::function<void()>& work) {
    QTimer canceller;
    int cancels = 0;
    connect(&canceller, &QTimer::timeout, this, [&cancels] {
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<QProgressDialog*>(widget);
            progress != nullptr && progress->objectName() == QStringLiteral("ListProgressDialog")) {
          progress->cancel();
          ++cancels;
        }
    });
    canceller.start(0);
    work();
    canceller.stop();
    return cancels;
  }

  QStringList leftInFolder(const QString& folder) const {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
  }

 private slots:
  void init() {
    folder_ = std::make_unique<QTemporaryDir>();
    ListSettingsFileOverride() = folder_->filePath(QStringLiteral("settings.ini"));
    TListRecovery::FolderOverride() = folder_->filePath(QStringLiteral("recovery"));
    ListProgressDelayMs() = 0;
    savePath_.clear();
    printPath_.clear();
    chosenLayout_ = TBookLayout::SheetPerRow;
    toolkit::PlatformSeams().GetSaveFileName = [this](QWidget*, const QString&, const QString&,
                                                      const QString&,
                                                      const QString&) { return savePath_; };
    // The book's save dialog: every book here is one with a sheet per row, as chosen among the
    // dialog's types (the compact book has its own tests).
    ListQuestions().GetSaveFileNameWithType = [this](QWidget*, const QString&, const QString&,
                                                     const QStringList&, const QString&,
                                                     int& chosen) {
      chosen = static_cast<int>(chosenLayout_);
      return savePath_;
    };
    toolkit::PlatformSeams().RunPrintDialog = [this](QWidget*, QPrinter& printer) {
      if (printPath_.isEmpty()) return false;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(printPath_);
      return true;
    };
    QVERIFY(openMainWindow());
    desktop_->setNow(QDateTime(QDate(2026, 12, 17), QTime(9, 30, 0)));
  }
  void cleanup() {
    destroyWindows();
    const toolkit::TPlatformSeams real = toolkit::RealPlatformSeams();
    toolkit::PlatformSeams().GetSaveFileName = real.GetSaveFileName;
    toolkit::PlatformSeams().RunPrintDialog = real.RunPrintDialog;
    ListQuestions() = RealListQuestions();
    ListSettingsFileOverride().clear();
    TListRecovery::FolderOverride().clear();
    ListProgressDelayMs() = 400;
    folder_.reset();
  }

  void entriesInTheFileMenu() {
    QAction* exportBook = listAction("ExportBookAction");
    QAction* printBook = listAction("PrintBookAction");
    QVERIFY(exportBook != nullptr && printBook != nullptr);
    QCOMPARE(exportBook->text(), QStringLiteral("导出计算书(PDF)…"));
    QCOMPARE(printBook->text(), QStringLiteral("打印计算书…"));
    QCOMPARE(exportBook->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    QCOMPARE(printBook->shortcut(), QKeySequence(QKeySequence::Print));
    QMenu* file = list()->findChild<QMenu*>(QStringLiteral("FileMenu"));
    QVERIFY(file->actions().contains(exportBook) && file->actions().contains(printBook));
    // An empty list has no book; a list with rows has, and has not once they are gone.
    QVERIFY(!exportBook->isEnabled() && !printBook->isEnabled());
    addHandWorkedRows();
    QVERIFY(exportBook->isEnabled() && printBook->isEnabled());
    model()->removeInputs(0, 3);
    QVERIFY(!exportBook->isEnabled() && !printBook->isEnabled());
    QVERIFY(!list()->exportBook(path(QStringLiteral("空.pdf"))));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("空.pdf"))));
  }

  // The summary on the first page, the 工程量计算表 on the second, then one sheet per row, every
  // page headed and numbered. The summary shows the quantities as a new list does, m³ and m²
  // with two decimals, t with three, its totals the sums of the rows as shown:
  //  GD-1 1.555 → 1.56 m³, 62.204 → 62.20 m², 12.207 t; CT-1 7.467 → 7.47 m³, 44.00 m²,
  //  17.920 t; QG-1 28.274 → 28.27 m³, 56.549 → 56.55 m², 67.858 t. Plain concrete
  //  7.47 + 28.27 = 35.74 m³ and 17.920 + 67.858 = 85.778 t; in all 1.56 + 35.74 = 37.30 m³,
  //  62.20 + 44.00 + 56.55 = 162.75 m² and 12.207 + 85.778 = 97.985 t.
  void bookOfAHandWorkedList() {
    addHandWorkedRows();
    savePath_ = path(QStringLiteral("一号楼计算书.pdf"));
    listAction("ExportBookAction")->trigger();
    QVERIFY(boxes_->boxes().empty());
    const QString pdf = savePath_;
    // One summary page, the take-off's page, then the three sheets in list order; a sheet
    // whose steps do not fit its page goes on over the next, titled as its continuation.
    const int pages = PageCount(pdf);
    QVERIFY2(pages >= 5, qPrintable(QString::number(pages)));
    QStringList sheetText(4);
    int sheet = 0;
    for (int page = 1; page <= pages; ++page) {
      const QString text = PageText(pdf, page);
      QVERIFY2(text.contains(QStringLiteral("第 %1 页，共 %2 页").arg(page).arg(pages)),
               qPrintable(text));
      QVERIFY2(text.contains(QStringLiteral("工程名称：一号楼基础工程")), qPrintable(text));
      if (page <= 2) continue;
      if (text.contains(QStringLiteral("清单第 %1 行").arg(sheet + 1)) &&
          !text.contains(QStringLiteral("计算书（续）")))
        ++sheet;
      QVERIFY2(sheet >= 1 && text.contains(QStringLiteral("清单第 %1 行").arg(sheet)),
               qPrintable(text));
      sheetText[sheet] += text + u' ';
    }
    QCOMPARE(sheet, 3);
    const QString summary = PageText(pdf, 1);
    for (const QString& expected :
         {// the rows: element, count, subtotals, area and mass
          QStringLiteral("GD-1"), QStringLiteral("1.56 62.20 钢材 12.207"), QStringLiteral("CT-1"),
          QStringLiteral("7.47 44.00 素混凝土 17.920"), QStringLiteral("QG-1"),
          QStringLiteral("28.27 56.55 素混凝土 67.858"),
          // per material and in all
          QStringLiteral("素混凝土 2 35.74 85.778"), QStringLiteral("钢材 1 1.56 12.207"),
          QStringLiteral("总计 3 37.30 97.985"), QStringLiteral("合计 37.30 162.75 97.985"),
          QStringLiteral("面积合计 162.75 m²"),
          // the header fields
          QStringLiteral("李明"), QStringLiteral("桩基承台及储罐"),
          QStringLiteral("2026-12-17 09:30:00")})
      QVERIFY2(summary.contains(expected), qPrintable(expected + u'\n' + summary));

    const struct {
      int Sheet;
      QStringList Expected;
    } sheets[] = {
        {1,
         {QStringLiteral("清单第 1 行 园柱和空心园柱"), QStringLiteral("构件 GD-1"),
          QStringLiteral("数量 6"), QStringLiteral("尺寸单位 mm"), QStringLiteral("材料 钢材"),
          QStringLiteral("钢材（7850 kg/m³）"), QStringLiteral("质量 12.207 t"),
          QStringLiteral("259181393.921 mm³ ＝ 0.259181 m³"),
          QStringLiteral("＝ 0.259181 m³ × 数量 6 × 损耗系数 1.00 ＝ 1.555 m³"),
          QStringLiteral("10367255.757 mm² ＝ 10.367256 m²"),
          QStringLiteral("＝ 10.367256 m² × 数量 6 × 损耗系数 1.00 ＝ 62.204 m²")}},
        {2,
         {QStringLiteral("清单第 2 行 棱台"), QStringLiteral("构件 CT-1"), QStringLiteral("数量 4"),
          QStringLiteral("材料 素混凝土（2400 kg/m³）"),
          QStringLiteral("1866666666.667 mm³ ＝ 1.866667 m³"),
          QStringLiteral("＝ 1.866667 m³ × 数量 4 × 损耗系数 1.00 ＝ 7.467 m³"),
          QStringLiteral("＝ 11.000000 m² × 数量 4 × 损耗系数 1.00 ＝ 44.000 m²"),
          QStringLiteral("质量 17.920 t")}},
        {3,
         {QStringLiteral("清单第 3 行 球"), QStringLiteral("构件 QG-1"), QStringLiteral("数量 2"),
          QStringLiteral("尺寸单位 m"), QStringLiteral("本构件单件体积 ＝ 14.137167 m³"),
          QStringLiteral("＝ 14.137167 m³ × 数量 2 × 损耗系数 1.00 ＝ 28.274 m³"),
          QStringLiteral("本构件单件面积 ＝ 28.274334 m²"),
          QStringLiteral("＝ 28.274334 m² × 数量 2 × 损耗系数 1.00 ＝ 56.549 m²"),
          QStringLiteral("质量 67.858 t")}},
    };
    for (const auto& row : sheets) {
      const QString& text = sheetText[row.Sheet];
      for (const QString& expected : row.Expected)
        QVERIFY2(text.contains(expected), qPrintable(expected + u'\n' + text));
    }
    QVERIFY2(list()->statusBar()->currentMessage().contains(QStringLiteral("一号楼计算书.pdf")),
             qPrintable(list()->statusBar()->currentMessage()));
    QCOMPARE(leftInFolder(folder_->path()).filter(QStringLiteral(".pdf")),
             QStringList{QStringLiteral("一号楼计算书.pdf")});
  }

  // Rows enough for three pages of summary: its table's head stands on each of them, every row
  // once, and the numbering counts the sheets behind it.
  void longSummaryRepeatsItsHead() {
    takeoff::TRowInput cube = takeoff::NewRowInput(geometry::skCuboid);
    cube.Texts[0] = "1";
    cube.Texts[1] = "1";
    cube.Texts[2] = "1";
    cube.Unit = takeoff::TLengthUnit::Metre;
    std::vector<takeoff::TRowInput> rows(90, cube);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].Element = "Z" + std::to_string(i + 1);
    model()->insertInputs(0, rows);
    const QString pdf = path(QStringLiteral("长.pdf"));
    QVERIFY(list()->exportBook(pdf, TBookLayout::SheetPerRow));
    const int pages = PageCount(pdf);
    QVERIFY2(pages > 90, qPrintable(QString::number(pages)));
    // Each cube's sheet takes one page; before them the summary, then the 工程量计算表 on three
    // (39 rows under its title, 41 on the next, the last 10 and the totals on the third).
    const int frontPages = pages - 90;
    const int summaryPages = frontPages - 3;
    QVERIFY2(summaryPages >= 3, qPrintable(QString::number(summaryPages)));
    QStringList summary;
    for (int page = 1; page <= frontPages; ++page) {
      const QString text = PageText(pdf, page);
      QVERIFY2(text.contains(QStringLiteral("第 %1 页，共 %2 页").arg(page).arg(pages)),
               qPrintable(text));
      QCOMPARE(text.contains(QStringLiteral("序号 构件 形体 单位 数量")), page <= summaryPages);
      QCOMPARE(text.contains(QStringLiteral("序号 构件 计算式 单位 数量 工程量")),
               page > summaryPages);
      if (page <= summaryPages) summary << text;
    }
    const QString all = summary.join(u' ');
    for (int row = 1; row <= 90; ++row)
      QCOMPARE(all.count(QRegularExpression(QStringLiteral("\\bZ%1\\b").arg(row))), 1);
    // 90 cubes of 1 m³: 90 m³ in all, two decimals in a new list.
    QVERIFY2(all.contains(QStringLiteral("合计 90.00")), qPrintable(all));
    // The first sheet comes after the summary and the take-off, the last is the book's last page.
    QVERIFY(PageText(pdf, frontPages + 1).contains(QStringLiteral("清单第 1 行")));
    const QString last = PageText(pdf, pages);
    QVERIFY(last.contains(QStringLiteral("清单第 90 行")));
    QVERIFY(last.contains(QStringLiteral("第 %1 页，共 %1 页").arg(pages)));
  }

  // A row that does not compute: "不能计算" in the summary and the take-off, its sheet says
  // why, and it counts nothing (the totals are the 2 m × 3 m × 4 m cuboid's 24 m³).
  void rowThatDoesNotComputeSaysWhy() {
    takeoff::TRowInput good = takeoff::NewRowInput(geometry::skCuboid);
    good.Element = "A-1";
    good.Texts[0] = "2";
    good.Texts[1] = "3";
    good.Texts[2] = "4";
    good.Unit = takeoff::TLengthUnit::Metre;
    takeoff::TRowInput bad = good;
    bad.Element = "B-2";
    bad.Texts[1] = "三";
    model()->insertInputs(0, {good, bad});
    QVERIFY(!model()->list().Row(1).Result.Computed());
    // The reason as the error box gives it; its start is enough (a PDF reader may join "fl").
    const QString reason = QString::fromStdString(model()->list().Row(1).Result.FailureText);
    const QString pdf = path(QStringLiteral("失败行.pdf"));
    QVERIFY(list()->exportBook(pdf, TBookLayout::SheetPerRow));
    const int pages = PageCount(pdf);
    QCOMPARE(pages, 4);
    const QString summary = PageText(pdf, 1);
    QVERIFY2(summary.contains(QStringLiteral("B-2 长方体 m 1 不能计算")), qPrintable(summary));
    QVERIFY2(summary.contains(QStringLiteral("合计 24.00")), qPrintable(summary));
    QVERIFY2(summary.contains(QStringLiteral("计入合计 1 行")), qPrintable(summary));
    const QString takeOff = PageText(pdf, 2);
    QVERIFY2(takeOff.contains(QStringLiteral("m³ 1 不能计算")), qPrintable(takeOff));
    QVERIFY2(takeOff.contains(QStringLiteral("小计 m³ 24.00")), qPrintable(takeOff));
    const QString sheet = PageText(pdf, 4);
    QVERIFY2(sheet.contains(QStringLiteral("清单第 2 行")), qPrintable(sheet));
    QVERIFY2(sheet.contains(QStringLiteral("本行不能计算，不计入合计：") + reason.left(12)),
             qPrintable(reason + u'\n' + sheet));
    QVERIFY2(sheet.contains(QStringLiteral("第 4 页，共 4 页")), qPrintable(sheet));
  }

  void printingToAFileGivesTheSameBook() {
    addHandWorkedRows();
    RememberBookLayout(static_cast<int>(TBookLayout::SheetPerRow));  // as last exported
    printPath_ = path(QStringLiteral("打印.pdf"));
    listAction("PrintBookAction")->trigger();
    QVERIFY(boxes_->boxes().empty());
    const int pages = PageCount(printPath_);
    QVERIFY(pages >= 4);
    QVERIFY(PageText(printPath_, 1).contains(QStringLiteral("总计 3 37.30 97.985")));
    const QString last = PageText(printPath_, pages);
    QVERIFY(last.contains(QStringLiteral("第 %1 页，共 %1 页").arg(pages)));
    QVERIFY(last.contains(QStringLiteral("清单第 3 行")));
    // A cancelled print dialog prints nothing.
    printPath_.clear();
    QVERIFY(!list()->printBook());
  }

  void cancelLeavesNoFileAndTheOldOneAsItWas_data() {
    QTest::addColumn<bool>("oldFile");
    QTest::addColumn<bool>("compact");
    QTest::newRow("new name") << false << false;
    QTest::newRow("existing file") << true << false;
    QTest::newRow("compact, existing file") << true << true;
  }
  void cancelLeavesNoFileAndTheOldOneAsItWas() {
    QFETCH(bool, oldFile);
    QFETCH(bool, compact);
    if (compact) chosenLayout_ = TBookLayout::Compact;
    addHandWorkedRows();
    model()->insertInputs(3, std::vector<takeoff::TRowInput>(200, model()->list().Row(1).Input));
    const QString target = path(QStringLiteral("旧.pdf"));
    if (oldFile) WriteBytes(target, "the old book");
    savePath_ = target;
    QVERIFY(cancelWhile([this] { listAction("ExportBookAction")->trigger(); }) > 0);
    QCOMPARE(FileBytes(target), oldFile ? QByteArray("the old book") : QByteArray());
    QCOMPARE(QFileInfo::exists(target), oldFile);
    QVERIFY(boxes_->boxes().empty());
    QVERIFY2(list()->statusBar()->currentMessage().startsWith(QStringLiteral("已取消导出计算书")),
             qPrintable(list()->statusBar()->currentMessage()));
    QCOMPARE(leftInFolder(folder_->path()).filter(QStringLiteral("旧")),
             oldFile ? QStringList{QStringLiteral("旧.pdf")} : QStringList{});
  }

  void failedWriteKeepsTheOldFileAndSaysWhy_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only file")
        << QStringLiteral("read-only") << QStringLiteral("文件是只读的");
    QTest::newRow("no such folder") << QStringLiteral("missing") << QStringLiteral("文件夹不存在");
    QTest::newRow("read-only folder")
        << QStringLiteral("locked") << QStringLiteral("没有写入该文件夹或文件的权限");
    QTest::newRow("full disk") << QStringLiteral("small") << QStringLiteral("磁盘空间不足");
  }
  void failedWriteKeepsTheOldFileAndSaysWhy() {
    QFETCH(QString, where);
    QFETCH(QString, reason);
    addHandWorkedRows();
    const QString folder = path(where);
    std::unique_ptr<TSmallDisk> disk;
    if (where == QStringLiteral("small")) {
      disk = std::make_unique<TSmallDisk>(folder);
      if (!disk->mounted()) QSKIP("mounting a small disk needs the administrator");
    } else if (where != QStringLiteral("missing")) {
      QVERIFY(QDir().mkpath(folder));
    }
    const QString target = QDir(folder).filePath(QStringLiteral("书.pdf"));
    if (where != QStringLiteral("missing")) WriteBytes(target, "the old book");
    if (where == QStringLiteral("read-only"))
      QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    if (where == QStringLiteral("locked"))
      QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const auto restore = qScopeGuard([&] {
      QFile::setPermissions(
          folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
      QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    });
    if (where == QStringLiteral("locked") && QFileInfo(folder).isWritable())
      QSKIP("the administrator writes into any folder");

    savePath_ = target;
    listAction("ExportBookAction")->trigger();
    QCOMPARE(boxes_->boxes().size(), std::size_t(1));
    const QString text = boxes_->boxes()[0].Text;
    QVERIFY2(text.startsWith(QStringLiteral("导出计算书失败：无法写入“书.pdf”：%1").arg(reason)),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("原有的同名文件没有改动")));
    if (where == QStringLiteral("missing")) {
      QVERIFY(!QFileInfo::exists(folder));
    } else {
      QCOMPARE(FileBytes(target), QByteArray("the old book"));
      QCOMPARE(leftInFolder(folder), QStringList{QStringLiteral("书.pdf")});
    }
  }
};

QELVARO_REGISTER_TEST(TestCalculationBook);

#include "calculation_book_test.moc"
