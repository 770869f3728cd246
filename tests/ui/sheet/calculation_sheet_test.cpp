// The calculation sheet end to end: from the main window's entries to the PDF as a reader gets
// it back (pdftotext, pdfinfo, pdftoppm), and the copy on the clipboard.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>

#include "geometry/calc_frame.h"
#include "geometry/solid_catalog.h"
#include "test_registry.h"
#include "ui/main_window/main_window.h"
#include "ui/sheet/calculation_sheet.h"
#include "ui/sheet/sheet_actions.h"
#include "ui/sheet/sheet_fonts.h"
#include "ui/sheet/sheet_header_dialog.h"
#include "ui/sheet/sheet_text.h"
#include "ui/toolkit/line_memo.h"
#include "ui/toolkit/save_file_dialog.h"
#include "ui_test_support.h"

namespace {

// Runs one of poppler's tools and returns what it printed.
QString RunTool(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList TextLines(const QString& pdf) {
  return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                               QStringLiteral("UTF-8"), pdf, QStringLiteral("-")})
      .split(u'\n');
}

// The text in reading order, one trimmed run of text per line, blanks collapsed.
QStringList SimplifiedText(const QString& pdf) {
  QStringList lines;
  const QString text =
      RunTool(QStringLiteral("pdftotext"),
              {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
  for (const QString& line : text.split(u'\n'))
    if (!line.simplified().isEmpty()) lines << line.simplified();
  return lines;
}

bool HasLine(const QStringList& lines, const QString& wanted) {
  for (const QString& line : lines)
    if (line.trimmed() == wanted) return true;
  return false;
}

bool HasText(const QStringList& lines, const QString& wanted) {
  for (const QString& line : lines)
    if (line.contains(wanted)) return true;
  return false;
}

// A table row: the caption, then blanks, then the value, each standing alone.
bool HasRow(const QStringList& lines, const QString& caption, const QString& value) {
  const QRegularExpression row(
      QStringLiteral("(^|\\s)%1\\s+%2(\\s|$)")
          .arg(QRegularExpression::escape(caption), QRegularExpression::escape(value)));
  for (const QString& line : lines)
    if (row.match(line).hasMatch()) return true;
  return false;
}

// Stands in for the dialogs and the clipboard: the save dialog answers with a set path, the
// print dialog sends the printer to a PDF file, the header question answers with set fields.
class TSheetDialogs {
 public:
  TSheetDialogs() {
    toolkit::TPlatformSeams& seams = toolkit::PlatformSeams();
    // Gives the set path as the real dialog would: with the default suffix added to a name
    // typed without one.
    seams.GetSaveFileName = [this](QWidget*, const QString&, const QString& suggested,
                                   const QString&, const QString& defaultSuffix) {
      suggestions.push_back(suggested);
      defaultSuffixes.push_back(defaultSuffix);
      if (savePath.isEmpty() || !QFileInfo(savePath).suffix().isEmpty()) return savePath;
      return savePath + u'.' + defaultSuffix;
    };
    seams.RunPrintDialog = [this](QWidget*, QPrinter& printer) {
      ++printDialogs;
      if (printPath.isEmpty()) return false;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(printPath);
      return true;
    };
    seams.SetClipboardText = [this](const QString& text) { clipboard.push_back(text); };
    SheetHeaderQuestion() = [this](QWidget*, TSheetHeader& header) {
      offeredHeaders.push_back(header);
      if (!answer) return false;
      header = *answer;
      return true;
    };
    previousStore_ = SheetSettingsStore();
    SheetSettingsStore() = [path = settingsPath()] {
      return std::make_unique<QSettings>(path, QSettings::IniFormat);
    };
  }
  ~TSheetDialogs() {
    const toolkit::TPlatformSeams real = toolkit::RealPlatformSeams();
    toolkit::TPlatformSeams& seams = toolkit::PlatformSeams();
    seams.GetSaveFileName = real.GetSaveFileName;
    seams.RunPrintDialog = real.RunPrintDialog;
    seams.SetClipboardText = real.SetClipboardText;
    SheetHeaderQuestion() = AskSheetHeader;
    SheetSettingsStore() = previousStore_;
  }
  TSheetDialogs(const TSheetDialogs&) = delete;
  TSheetDialogs& operator=(const TSheetDialogs&) = delete;

  // The settings file that stands in for the user's; it outlives a window, as the user's
  // settings outlive the program.
  QString settingsPath() const { return settingsFolder_.filePath(QStringLiteral("settings.ini")); }

  QString savePath;
  QString printPath;
  std::optional<TSheetHeader> answer = TSheetHeader{};
  std::vector<QString> suggestions;
  std::vector<QString> defaultSuffixes;
  int printDialogs = 0;
  std::vector<QString> clipboard;
  std::vector<TSheetHeader> offeredHeaders;

 private:
  QTemporaryDir settingsFolder_;
  std::function<std::unique_ptr<QSettings>()> previousStore_;
};

// The bytes of a file, or an empty array when it cannot be read.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A folder on a file system of 64 KiB, mounted for the test and taken down again; a PDF sheet is
// larger than that. Mounting needs the administrator: without it the test is skipped.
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
  // Fills what is left of the disk, so that no file can grow any more.
  void fill() const {
    QFile filler(QDir(folder_).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly)) return;
    const QByteArray block(1024, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
  }

 private:
  QString folder_;
  bool mounted_ = false;
};

// Each word pdftotext finds, with its box in points from the page's top left.
struct TWord {
  int Page;
  QString Text;
  QRectF Box;
};

std::vector<TWord> Words(const QString& pdf) {
  const QString html =
      RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                            QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
  std::vector<TWord> words;
  int page = 0;
  const QRegularExpression word(
      QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                     "yMax=\"([\\d.]+)\">([^<]*)</word>"));
  for (const QString& line : html.split(u'\n')) {
    if (line.contains(QStringLiteral("<page "))) ++page;
    const QRegularExpressionMatch m = word.match(line);
    if (!m.hasMatch()) continue;
    words.push_back({page, m.captured(5),
                     QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
  }
  return words;
}

constexpr double kPointsPerMm = 72 / 25.4;

}  // namespace

class TestCalculationSheet : public TWindowTest {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> output_;
  std::unique_ptr<TSheetDialogs> dialogs_;

  QComboBox* comboBox() const { return Child<QComboBox>(form_.get(), "ComboBox1"); }
  QAction* action(const char* name) const { return form_->findChild<QAction*>(name); }
  QString outputPath(const QString& name) const { return output_->filePath(name); }

  void enter(const QString& solid, const QStringList& inputs) {
    PickItem(comboBox(), solid);
    for (int i = 0; i < inputs.size(); ++i) edit(i + 1)->setText(inputs[i]);
  }
  QString exportTo(const QString& name) {
    dialogs_->savePath = outputPath(name);
    action("ExportSheetAction")->trigger();
    return dialogs_->savePath;
  }

  // The menu Memo3 opens on a right-click, as the user gets it.
  QMenu* openMemo3Menu() {
    QWidget* viewport = memo3()->viewport();
    const QPoint at(20, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000))
      return nullptr;
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }

 private slots:
  void init() {
    output_ = std::make_unique<QTemporaryDir>();
    desktop_ = std::make_unique<TDesktopRecorder>();
    desktop_->setNow(QDateTime(QDate(2026, 3, 9), QTime(14, 5, 30)));
    dialogs_ = std::make_unique<TSheetDialogs>();
    QVERIFY(openMainWindow());
  }
  void cleanup() {
    destroyWindows();
    dialogs_.reset();
    output_.reset();
  }

  // Result lines worked by hand: the tube 10, 2, 3, 5 has V = 500π, S = 300π, S1 = 100π and,
  // with the mean radius 6, Vt = 180π, St = 120π + 96·2π, S1t = 120π; the zone 5, 4, 3, 1 has
  // V = π/6·(48 + 27 + 1), Sq = 10π + 25π, S = 10π.
  void exportedSheetReadsBackAsText_data() {
    QTest::addColumn<QString>("solid");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("formulas");
    QTest::addColumn<QStringList>("results");
    QTest::newRow("cylinder and tube")
        << "园柱和空心园柱" << QStringList{"R=", "r=", "t=", "h="}
        << QStringList{"10", "2", "3", "5"}
        << QStringList{"圆柱的体积：V = π × R² × h", "圆柱的表面积：S = 2 × π × R × h + 2 × π × R²",
                       "空心直圆柱的体积：V = 2 × π × p × t × h", "其中 p = (R + r)/2",
                       "空心直圆柱侧表面积：S1 = 2 × π × (R + r) × h"}
        << QStringList{"圆柱的体积V=1570.796",      "圆柱的表面积S=942.478",
                       "圆柱的侧表面积S1=314.159",  "空心直圆柱的体积V=565.487",
                       "空心直圆柱表面积S=980.177", "空心直圆柱侧表面积S1=376.991"};
    QTest::newRow("spherical zone, indexed symbols")
        << "球带体" << QStringList{"R=", "r1=", "r2=", "h="} << QStringList{"5", "4.0", "3", "1"}
        << QStringList{"球带体的体积：V = π × h/6 × (3 × r₁² + 3 × r₂² + h²)",
                       "球带体的表面积：Sq = 2 × π × R × h + π × (r₁² + r₂²)",
                       "球带体的侧表面积：S = 2 × π × R × h"}
        << QStringList{"球带体的体积V=39.794", "球带体的表面积Sq=109.956",
                       "球带体的侧表面积S=31.416"};
    QTest::newRow("sphere, cubes") << "球" << QStringList{"r="} << QStringList{"2"}
                                   << QStringList{"球的体积：V = 4/3 × π × r³",
                                                  "球的表面积：S = 4 × π × r²"}
                                   << QStringList{"球的体积V=33.510", "球的表面积S=50.265"};
    QTest::newRow("cuboid") << "长方体" << QStringList{"a=", "b=", "h="}
                            << QStringList{"2", "3", "04"} << QStringList{}
                            << QStringList{"长方体的体积V=24.000", "长方体的表面积S=52.000",
                                           "长方体的侧表面积S1=40.000"};
  }
  void exportedSheetReadsBackAsText() {
    QFETCH(QString, solid);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, formulas);
    QFETCH(QStringList, results);
    enter(solid, inputs);
    dialogs_->answer = TSheetHeader{QStringLiteral("幸福小区3号楼"), QStringLiteral("J-3"),
                                    QStringLiteral("张工"), QStringLiteral("按施工图复核")};

    const QString pdf = exportTo(QStringLiteral("sheet.pdf"));

    QVERIFY(boxes_->boxes().empty());
    QVERIFY(QFileInfo::exists(pdf));
    const QStringList lines = TextLines(pdf);
    QVERIFY2(HasLine(lines, QStringLiteral("计算书")), qPrintable(lines.join(u'\n')));
    QVERIFY(HasLine(lines, solid));
    for (int i = 0; i < inputs.size(); ++i)
      QVERIFY2(HasRow(lines, captions[i], inputs[i]), qPrintable(captions[i] + inputs[i]));
    // The formulas are the steps' own, in the symbols of the captions.
    const QStringList simplified = SimplifiedText(pdf);
    for (const QString& formula : formulas)
      QVERIFY2(HasText(simplified, formula), qPrintable(formula));
    for (const QString& result : results) QVERIFY2(HasLine(lines, result), qPrintable(result));
    // The header's labels and fields, the time of the computation and the program's version.
    for (const char* text : {"工程名称", "幸福小区3号楼", "构件", "J-3", "计算人", "张工", "备注",
                             "按施工图复核", "2026-03-09 14:05:30"})
      QVERIFY2(HasText(lines, QString::fromUtf8(text)), text);
    QVERIFY(HasText(lines, QStringLiteral("Qelvaro ") + QCoreApplication::applicationVersion()));
    QVERIFY(!QCoreApplication::applicationVersion().isEmpty());
    // No private-use character reaches the reader.
    for (const QString& line : lines)
      for (QChar c : line) QVERIFY(c.unicode() < 0xE000 || c.unicode() > 0xF8FF);
  }

  // Every solid's texts fit the page: nothing is cut short, each legend and formula line reads
  // back whole (a long legend line may wrap, so blanks and line breaks are not compared), and
  // the widest dimension and result texts stay whole too.
  void everySolidsTextsFitTheSheet_data() {
    QTest::addColumn<int>("kind");
    for (const geometry::TSolidInfo& solid : geometry::SolidCatalog::All())
      QTest::newRow(solid.DisplayName.c_str()) << static_cast<int>(solid.Kind);
  }
  void everySolidsTextsFitTheSheet() {
    QFETCH(int, kind);
    const geometry::TSolidInfo& solid =
        geometry::SolidCatalog::InfoOf(static_cast<geometry::TSolidKind>(kind));
    geometry::TSlotTexts texts;
    texts.fill("-12345678.901234");
    geometry::TCalcOutcome outcome;
    for (int line = 0; line < geometry::kResultLineCount; ++line)
      // The widest value printed with decimals: 1E18 and above are printed in scientific form,
      // and the largest double below it is 10^18 - 128.
      outcome.ResultLines.push_back({line, "    空心直圆柱侧表面积S1=", -999999999999999872.0});
    const TSheetContent content =
        BuildSheetContent(solid, texts, outcome, QImage(), TSheetHeader{}, QDateTime());
    const QString pdf = outputPath(QStringLiteral("fit.pdf"));
    WriteSheetPdf(pdf, content);

    QString text = SimplifiedText(pdf).join(QString());
    text.remove(u' ');
    QVERIFY2(!text.contains(u'…'), qPrintable(text));
    const auto wholeIn = [&text](QString expected) {
      expected.remove(u' ');
      return text.contains(expected);
    };
    for (const QString& line : content.LegendLines) QVERIFY2(wholeIn(line), qPrintable(line));
    // R_F and R_D are printed with subscripts, without the underscore.
    for (const QString& line : content.FormulaLines)
      QVERIFY2(wholeIn(SubscriptedText(line)), qPrintable(line));
    for (const QString& note : content.FormulaNotes) QVERIFY2(wholeIn(note), qPrintable(note));
    QVERIFY(wholeIn(QStringLiteral("-12345678.901234")));
    QVERIFY(wholeIn(QStringLiteral("空心直圆柱侧表面积S1=-999999999999999872.000")));
    QCOMPARE(content.ResultLines.size(), geometry::kResultLineCount);
  }

  // Every solid with ordinary dimensions: its sheet takes one A4 page, or two where the
  // computation goes on over the next page, and every step of the computation and every
  // dimension check reads back whole. QELVARO_SHEET_COPIES names a folder
  // that receives a copy of each page, for looking at them.
  void everySolidsComputationFitsItsPage_data() {
    QTest::addColumn<QString>("solid");
    QTest::addColumn<QStringList>("inputs");
    const std::vector<std::pair<const char*, QStringList>> rows = {
        {"长方体", {"2", "3", "4"}},
        {"交叉圆柱体", {"0.5", "20", "3"}},
        {"棱台", {"16", "9", "6", "15", "4"}},
        {"棱锥", {"4", "16", "6", "20"}},
        {"球", {"2"}},
        {"球带体", {"5", "4", "3", "1"}},
        {"球缺", {"1", "3"}},
        {"球扇形", {"3", "4.472", "1"}},
        {"三棱柱", {"3", "4", "5", "10", "6"}},
        {"梯形体", {"2", "3", "1", "1", "6"}},
        {"桶形", {"2", "1.6", "3"}},
        {"椭球体", {"3", "2", "1"}},
        {"斜截直园柱", {"1", "3", "1", "0.7853981634"}},
        {"园台", {"4", "1", "4", "5"}},
        {"园柱和空心园柱", {"300", "250", "50", "3000"}},
        {"圆环体", {"10", "20", "2", "4"}},
        {"直园锥", {"3", "4"}},
    };
    for (const auto& [solid, inputs] : rows)
      QTest::newRow(solid) << QString::fromUtf8(solid) << inputs;
    // Bodies of building size, whose intermediates need more than three decimals.
    QTest::newRow("直园锥 300 500") << QStringLiteral("直园锥") << QStringList{"300", "500"};
    QTest::newRow("椭球体 2000 1500 30")
        << QStringLiteral("椭球体") << QStringList{"2000", "1500", "30"};
    QTest::newRow("园柱和空心园柱 10 2 3 5")
        << QStringLiteral("园柱和空心园柱") << QStringList{"10", "2", "3", "5"};
    QTest::newRow("交叉圆柱体 100 1000 150")
        << QStringLiteral("交叉圆柱体") << QStringList{"100", "1000", "150"};
  }
  void everySolidsComputationFitsItsPage() {
    QFETCH(QString, solid);
    QFETCH(QStringList, inputs);
    directory_->copyFilesFrom(QStringLiteral(QELVARO_DATA_DIR));
    enter(solid, inputs);
    const QString pdf = exportTo(QStringLiteral("computation.pdf"));
    const QString copies = qEnvironmentVariable("QELVARO_SHEET_COPIES");
    if (!copies.isEmpty())
      QFile::copy(pdf, QDir(copies).filePath(QString::fromUtf8(QTest::currentDataTag()) +
                                             QStringLiteral(".pdf")));

    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(QRegularExpression(QStringLiteral("Pages:\\s+[12]\\n")).match(info).hasMatch(),
             qPrintable(info));
    QString text = SimplifiedText(pdf).join(QString());
    text.remove(u' ');
    const auto wholeIn = [&text](QString expected) {
      expected.remove(u' ');
      return text.contains(expected);
    };
    QVERIFY(wholeIn(QStringLiteral("四、计算过程")));
    const geometry::TSolidInfo& info1 =
        *geometry::SolidCatalog::FindByDisplayName(solid.toStdString());
    geometry::TSlotTexts texts;
    for (int i = 0; i < inputs.size(); ++i) texts[i] = inputs[i].toStdString();
    const TSheetSteps computation =
        BuildSheetSteps(info1, texts, geometry::ComputeSolid(info1, texts));
    QVERIFY(!computation.Blocks.empty());
    for (const TSheetStepBlock& block : computation.Blocks) {
      QVERIFY2(wholeIn(block.ResultLine), qPrintable(block.ResultLine));
      QVERIFY(!block.Steps.isEmpty());
      for (const QString& step : block.Steps)
        QVERIFY2(wholeIn(SubscriptedText(step)), qPrintable(step));
      if (!block.Note.isEmpty())
        QVERIFY2(wholeIn(SubscriptedText(block.Note)), qPrintable(block.Note));
    }
    for (const TSheetCheckRow& row : computation.Checks)
      for (const QString& cell : {row.Typed, row.Formula, row.Implied, row.Verdict})
        QVERIFY2(wholeIn(cell), qPrintable(cell));
    QCOMPARE(wholeIn(QStringLiteral("五、尺寸校核")), !computation.Checks.empty());
  }

  // The tube of 10, 2, 3, 5 worked by hand: the mean radius (10 + 2)/2 = 6, Vt = 2π · 6 · 3 · 5
  // = 180π; its wall 3 is not 10 − 2 = 8.
  void computationSectionReadsAsWorkedByHand() {
    enter(QStringLiteral("园柱和空心园柱"), {"10", "2", "3", "5"});
    const QStringList lines = SimplifiedText(exportTo(QStringLiteral("tube.pdf")));
    for (const char* expected :
         {"V = π × R² × h = π × 10² × 5 = 1570.796", "p = (R + r)/2 = (10 + 2)/2 = 6.000",
          "V = 2 × π × p × t × h = 2 × π × 6.000 × 3 × 5 = 565.487"})
      QVERIFY2(HasText(lines, QString::fromUtf8(expected)), expected);
    QVERIFY(HasText(lines, QStringLiteral("推得值由 t = R − r")));
    const QStringList layout = TextLines(exportTo(QStringLiteral("tube2.pdf")));
    QVERIFY2(QRegularExpression(QStringLiteral("t=\\s+3\\s+8\\s+不一致"))
                 .match(layout.join(u'\n'))
                 .hasMatch(),
             qPrintable(layout.join(u'\n')));
  }

  // A solid's remarks on its formulas stand between the formulas and the results. The crossed
  // cylinders 1, 10, 10: 2π·10 − 16/3; the barrel 4, 2, 6: 2π/5·(32 + 8 + 3) and π/2·(32 + 4).
  void formulaNotesStandUnderTheFormulas_data() {
    QTest::addColumn<QString>("solid");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("result");
    QTest::newRow("crossed cylinders")
        << "交叉圆柱体" << QStringList{"1", "10", "10"}
        << "注：本式与常见表列公式V=πr²(l+l1-2r/3)不同：后者未正确扣除两圆柱的公共部分"
        << "交叉圆柱体的体积V=57.499";
    QTest::newRow("barrel") << "桶形" << QStringList{"4", "2", "6"}
                            << "注：对于圆形桶板的体积V为近似值（开普勒桶形公式），"
                               "略大于圆弧形桶板的实际体积"
                            << "对于圆形桶板的体积V=56.549";
  }
  void formulaNotesStandUnderTheFormulas() {
    QFETCH(QString, solid);
    QFETCH(QStringList, inputs);
    QFETCH(QString, note);
    QFETCH(QString, result);
    enter(solid, inputs);
    const QStringList lines = SimplifiedText(exportTo(QStringLiteral("notes.pdf")));
    const auto indexOf = [&lines](const QString& wanted) {
      for (qsizetype i = 0; i < lines.size(); ++i)
        if (QString(lines[i]).remove(u' ') == QString(wanted).remove(u' ')) return i;
      return qsizetype(-1);
    };
    const qsizetype formulas = indexOf(QStringLiteral("三、计算公式"));
    const qsizetype noteLine = indexOf(note);
    const qsizetype results = indexOf(QStringLiteral("四、计算过程"));
    QVERIFY2(formulas >= 0 && noteLine > formulas && results > noteLine,
             qPrintable(lines.join(u'\n')));
    QVERIFY2(indexOf(result) > results, qPrintable(result));
  }

  void exportedSheetIsOneA4Page() {
    enter(QStringLiteral("直园锥"), {"3", "4"});
    const QString info = RunTool(QStringLiteral("pdfinfo"), {exportTo(QStringLiteral("a4.pdf"))});
    QVERIFY2(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")).match(info).hasMatch(),
             qPrintable(info));
    QVERIFY2(QRegularExpression(
                 QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))
                 .match(info)
                 .hasMatch(),
             qPrintable(info));
  }

  // The test diagrams are plain red (200, 30, 30), a colour nothing else on the sheet has. The
  // tube's is 34 × 10 pixels, printed at three times its screen size: 27 × 8 mm.
  void renderedSheetShowsTheDiagram_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("expectedMm2");
    // The tube's test diagram, 34 × 10 pixels, printed at three times its screen size.
    QTest::newRow("small, three times") << 34 << 10 << (34 * 3 * 25.4 / 96) * (10 * 3 * 25.4 / 96);
    // A picture far larger than the box is fitted into its width: 84 mm less 3 mm each side.
    QTest::newRow("large, fitted") << 3000 << 1500 << 78.0 * 39.0;
  }
  void renderedSheetShowsTheDiagram() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, expectedMm2);
    directory_->writeFile(QStringLiteral("p5.bmp"), BitmapBytes(width, height));
    enter(QStringLiteral("园柱和空心园柱"), {"10", "2", "3", "5"});
    const QString pdf = exportTo(QStringLiteral("diagram.pdf"));
    const QString stem = outputPath(QStringLiteral("page"));
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), pdf, stem});
    const QImage page(stem + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    QCOMPARE(page.width(), 827);  // 210 mm at 100 dpi
    // The test diagrams are plain red (200, 30, 30), a colour nothing else on the sheet has.
    int red = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) {
        const QColor c = page.pixelColor(x, y);
        if (qAbs(c.red() - 200) < 12 && c.green() < 50 && c.blue() < 50) ++red;
      }
    const double expected = expectedMm2 * (100 / 25.4) * (100 / 25.4);
    QVERIFY2(red > expected * 0.8 && red < expected * 1.2,
             qPrintable(QStringLiteral("%1 red pixels, %2 expected").arg(red).arg(expected)));
  }

  // Export, print and copy against the compute button in the same state: the same box, and
  // no file, no dialog, no clipboard text.
  void failuresShowTheComputeButtonsBoxes_data() {
    QTest::addColumn<QString>("solid");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("entry");
    const struct {
      const char* name;
      const char* solid;
      QStringList inputs;
    } states[] = {{"missing input", "园柱和空心园柱", {"10", "2", "", "5"}},
                  {"not a number", "园柱和空心园柱", {"10", "2", "3", "1-2"}},
                  {"overflow", "长方体", {"1e200", "1e200", "1"}}};
    for (const auto& state : states)
      for (const char* entry : {"ExportSheetAction", "PrintSheetAction", "CopyResultsAction"})
        QTest::addRow("%s, %s", state.name, entry)
            << QString::fromUtf8(state.solid) << state.inputs << QString::fromLatin1(entry);
  }
  void failuresShowTheComputeButtonsBoxes() {
    QFETCH(QString, solid);
    QFETCH(QStringList, inputs);
    QFETCH(QString, entry);
    enter(solid, inputs);
    QTest::mouseClick(Child<QPushButton>(form_.get(), "Button1"), Qt::LeftButton);
    QCOMPARE(boxes_->boxes().size(), 1u);
    const toolkit::TMessageBoxRequest fromButton = boxes_->boxes().front();
    QWidget* focusAfterButton = QApplication::focusWidget();
    edit(2)->setFocus();
    for (int i = 0; i < 7; ++i) memo3()->setLine(i, QStringLiteral("line %1").arg(i));
    dialogs_->savePath = outputPath(QStringLiteral("never.pdf"));
    dialogs_->printPath = outputPath(QStringLiteral("never-printed.pdf"));

    action(qPrintable(entry))->trigger();

    QCOMPARE(boxes_->boxes().size(), 2u);
    const toolkit::TMessageBoxRequest& fromEntry = boxes_->boxes().back();
    QCOMPARE(fromEntry.Icon, fromButton.Icon);
    QCOMPARE(fromEntry.Caption, fromButton.Caption);
    QCOMPARE(fromEntry.Text, fromButton.Text);
    QCOMPARE(fromEntry.Owner, fromButton.Owner);
    if (fromButton.Icon == QMessageBox::Warning)
      QCOMPARE(QApplication::focusWidget(), focusAfterButton);
    for (int i = 0; i < 7; ++i) QCOMPARE(memo3()->line(i), QStringLiteral("line %1").arg(i));
    QVERIFY(QDir(output_->path()).entryList(QDir::Files).isEmpty());
    QVERIFY(dialogs_->offeredHeaders.empty());
    QVERIFY(dialogs_->suggestions.empty());
    QCOMPARE(dialogs_->printDialogs, 0);
    QVERIFY(dialogs_->clipboard.empty());
  }

  // Memo3 may still hold an older solid's line; the copy holds this computation's lines only,
  // each as the panel shows it, leading blanks included.
  void copyPutsExactlyTheResultLines() {
    enter(QStringLiteral("梯形体"), {"2", "3", "1", "2", "6"});
    QTest::mouseClick(Child<QPushButton>(form_.get(), "Button1"), Qt::LeftButton);
    enter(QStringLiteral("园柱和空心园柱"), {"10", "2", "3", "5"});

    action("CopyResultsAction")->trigger();

    QCOMPARE(dialogs_->clipboard.size(), 1u);
    QCOMPARE(dialogs_->clipboard.front(), QStringLiteral("   圆柱的体积V=1570.796\n"
                                                         "   圆柱的表面积S=942.478\n"
                                                         "   圆柱的侧表面积S1=314.159\n"
                                                         "   空心直圆柱的体积V=565.487\n"
                                                         "   空心直圆柱表面积S=980.177\n"
                                                         "   空心直圆柱侧表面积S1=376.991"));
    // The panel shows the same lines, as the compute button would have written them.
    QCOMPARE(memo3()->line(0), QStringLiteral("   圆柱的体积V=1570.796"));
    QCOMPARE(memo3()->line(5), QStringLiteral("   空心直圆柱侧表面积S1=376.991"));
    QVERIFY(dialogs_->offeredHeaders.empty());
  }

  // On A4 the printed page is the exported one; on Letter paper it is scaled down to fit, and
  // still reads the same.
  void printingToAPdfFileGivesTheExportedText_data() {
    QTest::addColumn<int>("paper");
    QTest::addColumn<QString>("pageSize");
    QTest::newRow("A4") << static_cast<int>(QPageSize::A4) << "(A4)";
    QTest::newRow("Letter") << static_cast<int>(QPageSize::Letter) << "(letter)";
  }
  void printingToAPdfFileGivesTheExportedText() {
    QFETCH(int, paper);
    QFETCH(QString, pageSize);
    enter(QStringLiteral("园柱和空心园柱"), {"10", "2", "3", "5"});
    dialogs_->answer = TSheetHeader{QStringLiteral("工程"), QStringLiteral("J-3"),
                                    QStringLiteral("计算人甲"), QString()};
    const QString exported = exportTo(QStringLiteral("exported.pdf"));
    const QString printedPath = outputPath(QStringLiteral("printed.pdf"));
    toolkit::PlatformSeams().RunPrintDialog = [&](QWidget*, QPrinter& printer) {
      ++dialogs_->printDialogs;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(printedPath);
      printer.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(paper)));
      return true;
    };

    action("PrintSheetAction")->trigger();

    QCOMPARE(dialogs_->printDialogs, 1);
    QVERIFY(boxes_->boxes().empty());
    const QStringList printed = SimplifiedText(printedPath);
    QVERIFY(printed.contains(QStringLiteral("空心直圆柱侧表面积S1=376.991")));
    // The tube's dimension check goes on over a second page.
    QVERIFY(printed.contains(QStringLiteral("第 2 页，共 2 页")));
    QCOMPARE(printed, SimplifiedText(exported));
    const QString info = RunTool(QStringLiteral("pdfinfo"), {printedPath});
    QVERIFY2(info.contains(pageSize), qPrintable(info));
    QVERIFY2(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")).match(info).hasMatch(),
             qPrintable(info));
  }

  void cancelledDialogsWriteNothing() {
    enter(QStringLiteral("球"), {"2"});
    dialogs_->answer.reset();  // the header dialog cancelled
    action("ExportSheetAction")->trigger();
    action("PrintSheetAction")->trigger();
    QCOMPARE(dialogs_->offeredHeaders.size(), 2u);
    QVERIFY(dialogs_->suggestions.empty());
    QCOMPARE(dialogs_->printDialogs, 0);

    dialogs_->answer = TSheetHeader{};
    dialogs_->savePath.clear();  // the save dialog cancelled
    action("ExportSheetAction")->trigger();
    action("PrintSheetAction")->trigger();  // no print path: the print dialog cancelled
    QCOMPARE(dialogs_->suggestions.size(), 1u);
    QCOMPARE(dialogs_->printDialogs, 1);
    QVERIFY(QDir(output_->path()).entryList(QDir::Files).isEmpty());
    QVERIFY(boxes_->boxes().empty());
  }

  // The save dialog opens on the solid's name and the date, in the folder of the last export;
  // the header dialog opens with the last fields.
  void sessionRemembersFolderAndHeader() {
    enter(QStringLiteral("园柱和空心园柱"), {"10", "2", "3", "5"});
    const TSheetHeader first{QStringLiteral("工程甲"), QStringLiteral("J-3"),
                             QStringLiteral("李工"), QStringLiteral("备注甲")};
    dialogs_->answer = first;
    QDir(output_->path()).mkdir(QStringLiteral("sheets"));
    exportTo(QStringLiteral("sheets/first"));  // no suffix given: the dialog adds ".pdf"
    QVERIFY(QFileInfo::exists(outputPath(QStringLiteral("sheets/first.pdf"))));
    QCOMPARE(dialogs_->defaultSuffixes.front(), QStringLiteral("pdf"));
    QCOMPARE(QFileInfo(dialogs_->suggestions.front()).fileName(),
             QStringLiteral("园柱和空心园柱_J-3_2026-03-09.pdf"));

    PickItem(comboBox(), QStringLiteral("球"));
    edit(1)->setText(QStringLiteral("2"));
    exportTo(QStringLiteral("second.pdf"));

    QCOMPARE(dialogs_->suggestions.back(),
             outputPath(QStringLiteral("sheets/球_J-3_2026-03-09.pdf")));
    QCOMPARE(dialogs_->offeredHeaders.size(), 2u);
    const TSheetHeader& offered = dialogs_->offeredHeaders.back();
    QCOMPARE(offered.Project, first.Project);
    QCOMPARE(offered.Element, first.Element);
    QCOMPARE(offered.Author, first.Author);
    QCOMPARE(offered.Note, first.Note);
  }

  // The sheet reads the solid's own diagram file: after a failed load the window may still show
  // another solid's picture, which must not reach the sheet.
  void missingDiagramFileShowsTheLoadersBox() {
    directory_->removeFile(QStringLiteral("p9.bmp"));
    enter(QStringLiteral("长方体"), {"2", "3", "4"});
    PickItem(comboBox(), QStringLiteral("球"));  // fails: the cuboid's picture stays
    QCOMPARE(boxes_->boxes().size(), 1u);
    edit(1)->setText(QStringLiteral("2"));
    dialogs_->savePath = outputPath(QStringLiteral("sphere.pdf"));
    action("ExportSheetAction")->trigger();
    QCOMPARE(boxes_->boxes().size(), 2u);
    QCOMPARE(boxes_->boxes().back().Icon, QMessageBox::Critical);
    QCOMPARE(boxes_->boxes().back().Text, QStringLiteral("Cannot open file p9.bmp."));
    QVERIFY(!QFileInfo::exists(dialogs_->savePath));
    QVERIFY(dialogs_->suggestions.empty());
  }

  void unwritableFileShowsTheErrorBox() {
    enter(QStringLiteral("球"), {"2"});
    exportTo(QStringLiteral("no-such-folder/sheet.pdf"));
    QCOMPARE(boxes_->boxes().size(), 1u);
    QCOMPARE(boxes_->boxes().front().Icon, QMessageBox::Critical);
    QVERIFY2(boxes_->boxes().front().Text.startsWith(
                 QStringLiteral("无法写入文件 %1：")
                     .arg(QDir::toNativeSeparators(outputPath("no-such-folder/sheet.pdf")))),
             qPrintable(boxes_->boxes().front().Text));
    QVERIFY(!QFileInfo::exists(outputPath(QStringLiteral("no-such-folder"))));
  }

  // Memo3's menu keeps the standard edit entries and ends with the sheet's three, which are
  // usable only once a solid is selected, and the quantity list's two after them.
  void memo3MenuEndsWithTheSheetEntries() {
    QMenu* menu = openMemo3Menu();
    QVERIFY(menu != nullptr);
    QList<QAction*> entries = menu->actions();
    const qsizetype listEntries = 2;
    QVERIFY(entries.size() > 4 + listEntries);
    const QList<QAction*> last = entries.mid(entries.size() - 3 - listEntries, 3);
    QCOMPARE(last[0]->text(), QStringLiteral("复制计算结果"));
    QCOMPARE(last[1]->text(), QStringLiteral("导出计算书(PDF)…"));
    QCOMPARE(last[2]->text(), QStringLiteral("打印计算书…"));
    QVERIFY(entries[entries.size() - 4 - listEntries]->isSeparator());
    QVERIFY(!entries.front()->isSeparator());  // the standard entries come first
    for (QAction* entry : last) QVERIFY(!entry->isEnabled());
    menu->close();

    enter(QStringLiteral("球"), {"2"});
    menu = openMemo3Menu();
    QVERIFY(menu != nullptr);
    entries = menu->actions();
    for (QAction* entry : entries.mid(entries.size() - 5, 3)) QVERIFY(entry->isEnabled());
    menu->close();
  }

  // In a slot edit Ctrl+S and Ctrl+P are the window's shortcuts, not refused characters.
  void shortcutsWorkFromTheSlotEdits() {
    enter(QStringLiteral("园柱和空心园柱"), {"10", "2", "3", "5"});
    edit(4)->setFocus();
    dialogs_->savePath = outputPath(QStringLiteral("shortcut.pdf"));
    QTest::keyClick(edit(4), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(edit(4), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(dialogs_->suggestions.size(), 1u);
    QCOMPARE(dialogs_->printDialogs, 1);
    QVERIFY(QFileInfo::exists(dialogs_->savePath));
    QCOMPARE(desktop_->beeps(), 0);
    QCOMPARE(edit(4)->text(), QStringLiteral("5"));
    // Other control characters are still refused.
    QTest::keyClick(edit(4), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(desktop_->beeps(), 1);
  }

  void shortcutsDoNothingBeforeASelection() {
    QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(form_.get(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(dialogs_->offeredHeaders.empty());
    QVERIFY(boxes_->boxes().empty());
  }

  // A failed export leaves the file it was to replace exactly as it was, and nothing beside it:
  // a read-only file (left alone even by the administrator), a full disk.
  void failedExportKeepsTheOldFile_data() {
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("read-only file") << false;
    QTest::newRow("full disk") << true;
  }
  void failedExportKeepsTheOldFile() {
    QFETCH(bool, fullDisk);
    const QString folder = outputPath(QStringLiteral("disk"));
    QDir().mkpath(folder);
    std::unique_ptr<TSmallDisk> disk;
    if (fullDisk) {
      disk = std::make_unique<TSmallDisk>(folder);
      if (!disk->mounted()) QSKIP("mounting a small file system needs the administrator");
    }
    const QString old = QDir(folder).filePath(QStringLiteral("sheet.pdf"));
    const QByteArray oldBytes = QByteArray("%PDF-1.4 the sheet signed last week\n").repeated(20);
    {
      QFile file(old);
      QVERIFY(file.open(QIODevice::WriteOnly));
      QCOMPARE(file.write(oldBytes), oldBytes.size());
    }
    if (fullDisk)
      disk->fill();
    else
      QVERIFY(QFile::setPermissions(old, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);

    enter(QStringLiteral("园柱和空心园柱"), {"10", "2", "3", "5"});
    exportTo(QStringLiteral("disk/sheet.pdf"));

    QCOMPARE(boxes_->boxes().size(), 1u);
    QCOMPARE(boxes_->boxes().front().Icon, QMessageBox::Critical);
    const QString text = boxes_->boxes().front().Text;
    const QString start = QStringLiteral("无法写入文件 %1：").arg(QDir::toNativeSeparators(old));
    QVERIFY2(text.startsWith(start) && text.size() > start.size() + 1, qPrintable(text));
    QCOMPARE(FileBytes(old), oldBytes);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
    QFile::setPermissions(old, QFile::ReadOwner | QFile::WriteOwner);
  }

  // Printing to a PDF file on a full disk: the box says so, and no broken file is left, while a
  // file the print replaces keeps its content.
  void printingToAFullDiskReportsIt_data() {
    QTest::addColumn<bool>("existing");
    QTest::newRow("new file") << false;
    QTest::newRow("existing file") << true;
  }
  void printingToAFullDiskReportsIt() {
    QFETCH(bool, existing);
    const QString folder = outputPath(QStringLiteral("disk"));
    TSmallDisk disk(folder);
    if (!disk.mounted()) QSKIP("mounting a small file system needs the administrator");
    const QString target = QDir(folder).filePath(QStringLiteral("printed.pdf"));
    const QByteArray oldBytes("%PDF-1.4 printed before\n");
    if (existing) {
      QFile file(target);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(oldBytes);
    }
    disk.fill();
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    enter(QStringLiteral("园柱和空心园柱"), {"10", "2", "3", "5"});
    dialogs_->printPath = target;

    action("PrintSheetAction")->trigger();

    QCOMPARE(boxes_->boxes().size(), 1u);
    QCOMPARE(boxes_->boxes().front().Icon, QMessageBox::Critical);
    QVERIFY2(boxes_->boxes().front().Text.startsWith(
                 QStringLiteral("无法写入文件 %1：").arg(QDir::toNativeSeparators(target))),
             qPrintable(boxes_->boxes().front().Text));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
    if (existing) QCOMPARE(FileBytes(target), oldBytes);
  }

  // The real save dialog: a name typed without ".pdf" is asked about as the file it will be,
  // so an existing "keep.pdf" is not replaced without the dialog's question.
  void saveDialogAsksAboutTheNameWithItsSuffix() {
    const QString kept = outputPath(QStringLiteral("keep.pdf"));
    {
      QFile file(kept);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("kept");
    }
    const std::unique_ptr<QFileDialog> dialog = toolkit::MakeSaveFileDialog(
        form_.get(), QStringLiteral("导出计算书"), outputPath(QStringLiteral("other.pdf")),
        QStringLiteral("PDF 文件 (*.pdf)"), QStringLiteral("pdf"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->open();
    QTRY_VERIFY(dialog->isVisible());
    QLineEdit* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name != nullptr);
    name->setText(QStringLiteral("keep"));
    QString question;
    QTimer::singleShot(0, [&question] {
      QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      question = box->text();
      box->button(QMessageBox::No)->click();
    });
    static_cast<QDialog*>(dialog.get())->accept();  // as the dialog's save button does
    QVERIFY2(question.contains(QStringLiteral("keep.pdf")), qPrintable(question));
    QVERIFY(dialog->isVisible());  // "No": the dialog stays open for another name
    QCOMPARE(dialog->selectedFiles().value(0), kept);
    dialog->reject();
    QCOMPARE(FileBytes(kept), QByteArray("kept"));
  }

  // Header fields as typed with characters that would hide or reorder what a reader sees.
  void headerTextIsCleaned_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("plain") << QStringLiteral("幸福小区3号楼") << QStringLiteral("幸福小区3号楼");
    QTest::newRow("C0 controls") << QStringLiteral("幸福\u0001小区\u001B3号楼\u0000")
                                 << QStringLiteral("幸福小区3号楼");
    QTest::newRow("line breaks and tab")
        << QStringLiteral("一期\n二期\r\n三期\t四期\u2028五期\u2029六期")
        << QStringLiteral("一期 二期  三期 四期 五期 六期");
    QTest::newRow("bidi override")
        << QStringLiteral("\u202E楼号3区小福幸\u202C") << QStringLiteral("楼号3区小福幸");
    QTest::newRow("isolates and embeddings")
        << QStringLiteral("A\u202AB\u202BC\u202DD\u2066E\u2067F\u2068G\u2069H\u200FI")
        << QStringLiteral("ABCDEFGHI");
    QTest::newRow("blanks at the ends")
        << QStringLiteral("  \t张工 \u2028") << QStringLiteral("张工");
  }
  void headerTextIsCleaned() {
    QFETCH(QString, typed);
    QFETCH(QString, cleaned);
    QCOMPARE(CleanHeaderText(typed, kProjectMaxLength), cleaned);
  }

  // A project name of sixty characters is printed whole (wrapped if need be), never cut short,
  // and cleaned fields reach the page without their hidden characters.
  void longProjectNameIsPrintedWhole() {
    const QString project =
        QStringLiteral("杭州市城市轨道交通三号线一期工程土建施工总承包项目第二标段");
    const QString sixty =
        project + QStringLiteral("（含车站附属结构、出入口、风亭、区间联络通道及主变电所等工程）");
    QCOMPARE(sixty.size(), 60);
    enter(QStringLiteral("园柱和空心园柱"), {"10", "2", "3", "5"});
    dialogs_->answer = TSheetHeader{sixty, QStringLiteral("KZ-3"), QStringLiteral("张\u202E工"),
                                    QStringLiteral("按施工图\u2028复核")};

    const QString pdf = exportTo(QStringLiteral("long.pdf"));

    QVERIFY(boxes_->boxes().empty());
    QString text = SimplifiedText(pdf).join(QString());
    text.remove(u' ');
    QVERIFY2(!text.contains(u'…'), qPrintable(text));
    QVERIFY2(text.contains(sixty), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("张工")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("按施工图复核")), qPrintable(text));
    for (QChar c : text) QVERIFY(c.unicode() != 0x202E && c.unicode() != 0x2028);
  }

  // Four long typed dimensions: every line of the sheet stays on its page, inside the margins
  // and above the footer. Ninety characters fit the table, set small and wrapped; four hundred
  // do not: the table shows how each begins and marks it, and the whole value follows under 附注.
  void veryLongDimensionsStayOnThePage_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("shortened");
    QTest::newRow("ninety characters") << 90 << false;
    QTest::newRow("four hundred characters") << 400 << true;
  }
  void veryLongDimensionsStayOnThePage() {
    QFETCH(int, length);
    QFETCH(bool, shortened);
    QStringList values;
    for (int slot = 0; slot < 4; ++slot) {
      QString value = QString::number(slot + 1) + u'.';
      while (value.size() < length) value += QString::number((value.size() * 7 + slot) % 10);
      values << value;
    }
    enter(QStringLiteral("园柱和空心园柱"), values);
    const QString pdf = exportTo(QStringLiteral("long-dimensions-%1.pdf").arg(length));
    QVERIFY2(boxes_->boxes().empty(),
             boxes_->boxes().empty() ? "" : qPrintable(boxes_->boxes().front().Text));

    const std::vector<TWord> words = Words(pdf);
    QVERIFY(!words.empty());
    std::map<int, double> footerTop;  // by page
    for (const TWord& word : words) {
      QVERIFY2(
          word.Box.left() >= 20 * kPointsPerMm - 1 && word.Box.right() <= 190 * kPointsPerMm + 1,
          qPrintable(word.Text));
      if (word.Text.startsWith(QStringLiteral("本计算书由"))) footerTop[word.Page] = word.Box.top();
    }
    for (const auto& [page, top] : footerTop) QVERIFY(top > 270 * kPointsPerMm);
    for (const TWord& word : words) {
      QVERIFY2(footerTop.count(word.Page) == 1, qPrintable(word.Text));
      const double foot = footerTop[word.Page];
      QVERIFY2(word.Box.top() >= foot - 1 || word.Box.bottom() < foot, qPrintable(word.Text));
    }

    // The text without the pages' heads and feet, which may come between parts of a value.
    QString text;
    for (const QString& line : SimplifiedText(pdf))
      if (!line.startsWith(QStringLiteral("计算书（续）")) &&
          !line.startsWith(QStringLiteral("本计算书由")) && !line.startsWith(QStringLiteral("第 ")) &&
          line != QStringLiteral("计算书") && !line.startsWith(QStringLiteral("工程名称：")))
        text += line;
    text.remove(u' ');
    for (const QString& value : values) QVERIFY2(text.contains(value), qPrintable(value));
    for (int note = 1; note <= 4; ++note)
      QCOMPARE(text.contains(QStringLiteral("〔注%1〕").arg(note)), shortened);
    QCOMPARE(text.contains(QStringLiteral("上表只列出其开头")), shortened);
    QVERIFY(!text.contains(u'…') || shortened);
    // The results are computed from the typed values and printed whole.
    QVERIFY(text.contains(QStringLiteral("空心直圆柱侧表面积S1=")));
    // Whole values take room: with the computation's steps the sheet may go on to a second
    // page, numbered as such, but not further.
    if (!shortened) {
      QVERIFY(footerTop.size() <= 2u);
      QVERIFY(SimplifiedText(pdf).join(u'\n').contains(
          QStringLiteral("共 %1 页").arg(footerTop.size())));
    }
  }

  // Values too long for one page continue on further pages, each whole, each page numbered.
  void dimensionsLongerThanAPageContinueOnTheNextPages() {
    const geometry::TSolidInfo& solid = geometry::SolidCatalog::InfoOf(geometry::skPyramidFrustum);
    geometry::TSlotTexts texts;
    for (int slot = 0; slot < 5; ++slot)
      texts[slot] = std::string(3000, static_cast<char>('1' + slot));
    geometry::TCalcOutcome outcome;
    outcome.ResultLines.push_back({0, "   棱台的体积V=", 1.0});
    const TSheetContent content =
        BuildSheetContent(solid, texts, outcome, QImage(), TSheetHeader{}, QDateTime());
    const QString pdf = outputPath(QStringLiteral("pages.pdf"));
    WriteSheetPdf(pdf, content);

    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)\\n")).match(info);
    QVERIFY2(pages.hasMatch(), qPrintable(info));
    const int count = pages.captured(1).toInt();
    QVERIFY(count >= 2);
    // The text without the pages' heads and feet, which come between the parts of a value.
    QString text;
    for (const QString& line : SimplifiedText(pdf))
      if (!line.startsWith(QStringLiteral("计算书（续）")) &&
          !line.startsWith(QStringLiteral("本计算书由")) && !line.startsWith(QStringLiteral("第 ")) &&
          line != QStringLiteral("计算书") && !line.startsWith(QStringLiteral("工程名称：")))
        text += line;
    text.remove(u' ');
    for (int slot = 0; slot < 5; ++slot)
      QVERIFY2(text.contains(QString(3000, QChar(u'1' + slot))), qPrintable(QString::number(slot)));
    QString pageFeet = SimplifiedText(pdf).join(QString());
    pageFeet.remove(u' ');
    for (int page = 1; page <= count; ++page)
      QVERIFY(pageFeet.contains(QStringLiteral("第%1页，共%2页").arg(page).arg(count)));
    for (const TWord& word : Words(pdf))
      QVERIFY2(word.Box.bottom() <= 297 * kPointsPerMm - 5, qPrintable(word.Text));
  }

  // 计算, 校核 and 审核 sign at the foot of the sheet: name, room to sign, date.
  void signOffRowAtTheFoot() {
    enter(QStringLiteral("直园锥"), {"3", "4"});
    dialogs_->answer = TSheetHeader{QStringLiteral("工程"), QStringLiteral("KZ-3"),
                                    QStringLiteral("张工"), QString(),
                                    QStringLiteral("李工"), QStringLiteral("王工")};
    const QString pdf = exportTo(QStringLiteral("signed.pdf"));
    const std::vector<TWord> words = Words(pdf);
    const auto find = [&words](const QString& text) -> std::optional<QRectF> {
      for (const TWord& word : words)
        if (word.Text == text) return word.Box;
      return std::nullopt;
    };
    double lowestResult = 0;
    for (const TWord& word : words)
      if (word.Text.contains(QStringLiteral("表面积")))
        lowestResult = std::max(lowestResult, word.Box.bottom());
    const QStringList roles{QStringLiteral("计算人"), QStringLiteral("校核人"),
                            QStringLiteral("审核人")};
    const QStringList names{QStringLiteral("张工"), QStringLiteral("李工"), QStringLiteral("王工")};
    for (int i = 0; i < 3; ++i) {
      const std::optional<QRectF> role = find(roles[i]);
      const std::optional<QRectF> name = find(names[i]);
      QVERIFY2(role && name, qPrintable(roles[i]));
      QVERIFY(role->top() > lowestResult);
      QVERIFY(role->top() > 240 * kPointsPerMm && role->bottom() < 281 * kPointsPerMm);
      QVERIFY(qAbs(name->center().y() - role->center().y()) < 3);  // on the role's row
      QVERIFY(name->left() > role->right());
    }
    int signatures = 0, dates = 0;
    for (const TWord& word : words) {
      if (word.Text == QStringLiteral("签字")) ++signatures;
      if (word.Text == QStringLiteral("日期")) ++dates;
    }
    QCOMPARE(signatures, 3);
    QCOMPARE(dates, 3);
    QVERIFY(HasText(TextLines(pdf), QStringLiteral("2026-03-09")));
  }

  // The cut cylinder's angle slot is read in radians; the sheet says so beside its value.
  void angleIsMarkedAsRadians() {
    enter(QStringLiteral("斜截直园柱"), {"1", "2", "1", "0.5236"});
    const QString pdf = exportTo(QStringLiteral("angle.pdf"));
    const QStringList lines = TextLines(pdf);
    // The caption says once that the formulas call the angle α.
    QVERIFY2(HasRow(lines, QStringLiteral("a（即 α）"), QStringLiteral("0.5236 (弧度)")),
             qPrintable(lines.join(u'\n')));
    QVERIFY(HasRow(lines, QStringLiteral("r="), QStringLiteral("1")));
    QVERIFY(!HasText(lines, QStringLiteral("1 (弧度)")));
  }

  // The header fields and the folder of the last export are still there when the program
  // starts again, and they are kept in the settings file, not elsewhere.
  void headerAndFolderOutliveTheWindow() {
    enter(QStringLiteral("园柱和空心园柱"), {"10", "2", "3", "5"});
    const TSheetHeader typed{QStringLiteral("工程甲"), QStringLiteral("KZ-3"),
                             QStringLiteral("李工"),   QStringLiteral("备注甲"),
                             QStringLiteral("校核乙"), QStringLiteral("审核丙")};
    dialogs_->answer = typed;
    QDir(output_->path()).mkdir(QStringLiteral("sheets"));
    exportTo(QStringLiteral("sheets/first.pdf"));
    QVERIFY(boxes_->boxes().empty());

    form_.reset();  // the program closes and starts again
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    enter(QStringLiteral("园柱和空心园柱"), {"10", "2", "3", "5"});
    exportTo(QStringLiteral("second.pdf"));

    QCOMPARE(dialogs_->offeredHeaders.size(), 2u);
    const TSheetHeader& offered = dialogs_->offeredHeaders.back();
    QCOMPARE(offered.Project, typed.Project);
    QCOMPARE(offered.Element, typed.Element);
    QCOMPARE(offered.Author, typed.Author);
    QCOMPARE(offered.Note, typed.Note);
    QCOMPARE(offered.Checker, typed.Checker);
    QCOMPARE(offered.Approver, typed.Approver);
    QCOMPARE(dialogs_->suggestions.back(),
             outputPath(QStringLiteral("sheets/园柱和空心园柱_KZ-3_2026-03-09.pdf")));
    QSettings stored(dialogs_->settingsPath(), QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("sheet/project")).toString(), typed.Project);
  }

  void suggestedFileName_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no element") << QString() << QStringLiteral("园柱和空心园柱_2026-12-17.pdf");
    QTest::newRow("element") << QStringLiteral("KZ-3")
                             << QStringLiteral("园柱和空心园柱_KZ-3_2026-12-17.pdf");
    QTest::newRow("characters a name cannot hold")
        << QStringLiteral("KZ/3:A*?\"<>|\\")
        << QStringLiteral("园柱和空心园柱_KZ_3_A________2026-12-17.pdf");
    QTest::newRow("dots and blanks at the ends")
        << QStringLiteral(" .KZ 3. ") << QStringLiteral("园柱和空心园柱_KZ 3_2026-12-17.pdf");
    QTest::newRow("only dots") << QStringLiteral("...")
                               << QStringLiteral("园柱和空心园柱_2026-12-17.pdf");
  }
  void suggestedFileName() {
    QFETCH(QString, element);
    QFETCH(QString, expected);
    QCOMPARE(SuggestedSheetFileName(QStringLiteral("园柱和空心园柱"), element, QDate(2026, 12, 17)),
             expected);
  }

  // The header dialog asks for the people who check and approve the sheet too, and keeps its
  // fields within what the page holds.
  void headerDialogAsksForCheckerAndApprover() {
    TSheetHeader header;
    header.Checker = QStringLiteral("旧校核");
    TSheetHeaderDialog dialog(header, form_.get());
    QCOMPARE(Child<QLineEdit>(&dialog, "CheckerEdit")->text(), QStringLiteral("旧校核"));
    Child<QLineEdit>(&dialog, "CheckerEdit")->setText(QStringLiteral("李工"));
    Child<QLineEdit>(&dialog, "ApproverEdit")->setText(QStringLiteral("王工\u202E"));
    QCOMPARE(Child<QLineEdit>(&dialog, "ProjectEdit")->maxLength(), kProjectMaxLength);
    QCOMPARE(dialog.header().Checker, QStringLiteral("李工"));
    QCOMPARE(dialog.header().Approver, QStringLiteral("王工"));
  }

  // The real header dialog: it opens with the fields given and returns what the user typed.
  void headerDialogReturnsTheTypedFields() {
    TSheetHeader header{QStringLiteral("旧工程"), QStringLiteral("J-1"), QString(), QString()};
    QString shownProject;
    QTimer::singleShot(0, [&shownProject] {
      QTRY_VERIFY(qobject_cast<TSheetHeaderDialog*>(QApplication::activeModalWidget()));
      QWidget* dialog = QApplication::activeModalWidget();
      shownProject = Child<QLineEdit>(dialog, "ProjectEdit")->text();
      Child<QLineEdit>(dialog, "ProjectEdit")->setText(QStringLiteral("新工程"));
      Child<QLineEdit>(dialog, "AuthorEdit")->setText(QStringLiteral("王工"));
      QTest::mouseClick(Child<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
    });
    QVERIFY(AskSheetHeader(form_.get(), header));
    QCOMPARE(shownProject, QStringLiteral("旧工程"));
    QCOMPARE(header.Project, QStringLiteral("新工程"));
    QCOMPARE(header.Element, QStringLiteral("J-1"));
    QCOMPARE(header.Author, QStringLiteral("王工"));

    QTimer::singleShot(0, [] {
      QTRY_VERIFY(qobject_cast<TSheetHeaderDialog*>(QApplication::activeModalWidget()));
      QTest::mouseClick(Child<QPushButton>(QApplication::activeModalWidget(), "CancelButton"),
                        Qt::LeftButton);
    });
    QVERIFY(!AskSheetHeader(form_.get(), header));
    QCOMPARE(header.Project, QStringLiteral("新工程"));
  }
};

QELVARO_REGISTER_TEST(TestCalculationSheet);

// The sheet's Latin face comes from the program itself. ctest runs this class with a font
// configuration that shows the CJK faces alone (tests/ui/CMakeLists.txt), as on a Windows
// without DejaVu; the sheet must still name DejaVu Serif and keep every digit as text.
class TestSheetShippedFonts : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> output_;
  std::unique_ptr<TDiagramDirectory> directory_;
  std::unique_ptr<TMessageBoxRecorder> boxes_;
  std::unique_ptr<TSheetDialogs> dialogs_;
  std::unique_ptr<TForm1> form_;

 private slots:
  void init() {
    output_ = std::make_unique<QTemporaryDir>();
    directory_ = std::make_unique<TDiagramDirectory>();
    boxes_ = std::make_unique<TMessageBoxRecorder>();
    dialogs_ = std::make_unique<TSheetDialogs>();
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }
  void cleanup() {
    form_.reset();
    dialogs_.reset();
    boxes_.reset();
    directory_.reset();
    output_.reset();
  }

  // The test means something only when the system's own DejaVu is out of sight.
  void systemDejaVuIsHidden() {
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
      QSKIP("run by ctest, whose font configuration hides the system's DejaVu");
    QProcess fcList;
    fcList.start(QStringLiteral("fc-list"), {QStringLiteral(":"), QStringLiteral("family")});
    QVERIFY(fcList.waitForFinished(60000));
    const QString families = QString::fromUtf8(fcList.readAllStandardOutput());
    QVERIFY2(families.contains(QStringLiteral("Noto Serif CJK SC")), qPrintable(families));
    QVERIFY2(!families.contains(QStringLiteral("DejaVu")), qPrintable(families));
  }

  void bothFacesAreRegistered() {
    QVERIFY(LoadSheetFonts().isEmpty());
    QVERIFY(QFontDatabase::families().contains(QStringLiteral("DejaVu Serif")));
    const QStringList styles = QFontDatabase::styles(QStringLiteral("DejaVu Serif"));
    QVERIFY2(styles.contains(QStringLiteral("Book")) && styles.contains(QStringLiteral("Bold")),
             qPrintable(styles.join(u',')));
  }

  // The tube 10, 2, 3, 5 worked by hand: V = 500π, S = 300π, S1 = 100π, and with the mean
  // radius 6, Vt = 180π, St = 120π + 96·2π, S1t = 120π; the results hold all ten digits.
  void exportedSheetNamesTheShippedFaceAndKeepsEveryDigit() {
    PickItem(Child<QComboBox>(form_.get(), "ComboBox1"), QStringLiteral("园柱和空心园柱"));
    const QStringList inputs{"10", "2", "3", "5"};
    for (int i = 0; i < inputs.size(); ++i)
      Child<QLineEdit>(form_.get(), qPrintable(QStringLiteral("Edit%1").arg(i + 1)))
          ->setText(inputs[i]);
    TSheetHeader header;
    header.Project = QStringLiteral("幸福小区");
    header.Element = QStringLiteral("KZ-3");
    header.Author = QStringLiteral("张工");
    dialogs_->answer = header;
    dialogs_->savePath = output_->filePath(QStringLiteral("sheet.pdf"));
    form_->findChild<QAction*>("ExportSheetAction")->trigger();
    QVERIFY(boxes_->boxes().empty());

    const QString fonts = RunTool(QStringLiteral("pdffonts"), {dialogs_->savePath});
    // The face embedded for the digits and signs, by its PostScript name (a subset may carry
    // a six-letter tag before it).
    const QRegularExpression dejaVu(QStringLiteral("^([A-Z]{6}\\+)?DejaVuSerif\\s"),
                                    QRegularExpression::MultilineOption);
    QVERIFY2(dejaVu.match(fonts).hasMatch(), qPrintable(fonts));

    const QStringList lines = TextLines(dialogs_->savePath);
    const QStringList captions{"R=", "r=", "t=", "h="};
    for (int i = 0; i < inputs.size(); ++i)
      QVERIFY2(HasRow(lines, captions[i], inputs[i]), qPrintable(lines.join(u'\n')));
    for (const char* result :
         {"圆柱的体积V=1570.796", "圆柱的表面积S=942.478", "圆柱的侧表面积S1=314.159",
          "空心直圆柱的体积V=565.487", "空心直圆柱表面积S=980.177", "空心直圆柱侧表面积S1=376.991"})
      QVERIFY2(HasLine(lines, QString::fromUtf8(result)), result);
  }
};

QELVARO_REGISTER_TEST(TestSheetShippedFonts);

#include "calculation_sheet_test.moc"
