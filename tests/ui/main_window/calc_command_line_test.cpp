// qelvaro-calc beside the window: for the same texts the program prints exactly the lines the
// compute handler writes into Memo3, or on standard error the failure the window's box shows, in
// Chinese; and the exit statuses and messages of the three kinds of failure.
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "test_registry.h"
#include "ui/main_window/main_window.h"
#include "ui/toolkit/line_memo.h"
#include "ui_test_support.h"

namespace {

// Status stays -1 when the program did not start or did not exit normally. No test expects -1, so
// such a run fails the comparison with 0, 1 or 2.
struct TCalcRun {
  int Status = -1;
  QString Out, Err;  // decoded, without a byte-order mark
  // The bytes as printed. QString::fromUtf8 drops a leading byte-order mark, so only these bytes
  // can show that the mark is there or be compared with a written file.
  QByteArray RawOut;
};

// The window's box keeps the core's English texts; qelvaro-calc says the same failure in Chinese.
QString InChinese(const QString& boxText) {
  // Begins with the closing quote, so the length cut off below covers both quotes. For '1-2' the
  // box text has 42 characters and this ending 38, and mid(1, 42 - 1 - 38) leaves the three
  // characters 1-2.
  static const QString kNotANumber = QStringLiteral("' is not a valid floating point value.");
  if (boxText.startsWith(u'\'') && boxText.endsWith(kNotANumber))
    return QStringLiteral("“%1”不是有效的数字").arg(boxText.mid(1, boxText.size() - 1 - kNotANumber.size()));
  if (boxText == QStringLiteral("Floating point division by zero.")) return QStringLiteral("除数为零");
  if (boxText == QStringLiteral("Invalid floating point operation."))
    return QStringLiteral("运算无效（如负数开平方）");
  if (boxText == QStringLiteral("Floating point overflow.")) return QStringLiteral("数值超出范围");
  return boxText;  // the missing-input warning is Chinese already
}

// Runs the program once to its end, feeding `input` to its standard input, and gathers both output
// streams. The path is compiled in through QELVARO_CALC_PATH.
TCalcRun RunCalc(const QStringList& arguments, const QByteArray& input = {}) {
  QProcess process;
  process.start(QStringLiteral(QELVARO_CALC_PATH), arguments);
  if (!process.waitForStarted()) return {};
  process.write(input);
  // Marks the end of input. Without it a run that reads its list from standard input would go on
  // waiting for more.
  process.closeWriteChannel();
  process.waitForFinished(30000);
  const QByteArray out = process.readAllStandardOutput();
  // An exit code means something only after a normal exit, so a crash is reported as -1.
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(out), QString::fromUtf8(process.readAllStandardError()), out};
}

}  // namespace

class TestCalcCommandLine : public TWindowTest {
  Q_OBJECT

 private slots:
  // Qt Test calls init before and cleanup after each data row, so every row gets a window opened
  // for it and no typed text or memo line carries over.
  void init() { QVERIFY(openMainWindow()); }
  void cleanup() { destroyWindows(); }

  // Every solid once with texts it computes, and failures of each kind on a few solids.
  void sameLinesAsTheWindow_data() {
    // The solid is the drop-down's item and also a name the program takes; the alias is its ASCII
    // name. The texts fill the input slots in order and follow the name as arguments.
    QTest::addColumn<QString>("solid");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QStringList>("texts");
    const auto row = [](const char* name, const char* solid, const char* alias,
                        const QStringList& texts) {
      QTest::newRow(name) << QString::fromUtf8(solid) << QString::fromUtf8(alias) << texts;
    };
    row("cuboid", "长方体", "cuboid", {"2.979", "5.552", "29.235"});
    row("crossed cylinders", "交叉圆柱体", "crossed-cylinders", {"9.180", "5.046", "22.569"});
    row("pyramid frustum", "棱台", "pyramid-frustum",
        {"5.217", "3.946", "9.933", "28.580", "36.160"});
    row("pyramid", "棱锥", "pyramid", {"9.439", "4.414", "15.435", "19.604"});
    row("sphere", "球", "sphere", {"8.502"});
    row("spherical zone", "球带体", "spherical-zone", {"2.785", "7.630", "12.093", "5.064"});
    row("spherical cap", "球缺", "spherical-cap", {"1.779", "12.542"});
    row("spherical sector", "球扇形", "spherical-sector", {"5.401", "3.878", "13.089"});
    row("triangular prism", "三棱柱", "triangular-prism",
        {"9.926", "4.406", "12.522", "19.884", "45.290"});
    row("trapezoidal body", "梯形体", "trapezoidal-body",
        {"8.465", "13.482", "5.271", "18.720", "35.935"});
    row("barrel", "桶形", "barrel", {"7.400", "12.026", "21.609"});
    row("ellipsoid", "椭球体", "ellipsoid", {"4.827", "8.572", "24.687"});
    row("truncated cylinder", "斜截直园柱", "truncated-cylinder",
        {"7.980", "15.338", "19.455", "13.848"});
    row("cone frustum", "园台", "cone-frustum", {"7.629", "6.582", "23.190", "9.484"});
    row("cylinder and tube", "园柱和空心园柱", "tube", {"10", "2", "3", "5"});
    row("torus", "圆环体", "torus", {"4.826", "8.376", "5.379", "25.400"});
    row("right cone", "直园锥", "cone", {"2.689", "7.584"});
    // Number forms that must be read alike on both sides: 2 between blanks, 5 written with a sign,
    // no leading digit and an exponent, and -4 ending in its point.
    row("blanks, sign, exponent", "长方体", "cuboid", {" 2 ", "+.5e1", "-4."});
    row("missing input", "园台", "cone-frustum", {"1", "", "3", "4"});
    row("not a number", "球", "sphere", {"1-2"});
    row("blanks only", "长方体", "cuboid", {"2", "3", "   "});
    row("division by zero", "斜截直园柱", "truncated-cylinder", {"1", "1", "1", "1e19"});
    row("root of a negative", "棱台", "pyramid-frustum", {"-1", "1", "1", "1", "1"});
    // 1e200 times 1e200 would be 1e400, far beyond the largest double, about 1.8e308.
    row("overflow", "长方体", "cuboid", {"1e200", "1e200", "1"});
  }
  // The window is the reference: its compute handler runs first, and what it wrote or the box it
  // showed is then expected of the program. No result is spelled out in the rows.
  void sameLinesAsTheWindow() {
    QFETCH(QString, solid);
    QFETCH(QString, alias);
    QFETCH(QStringList, texts);

    PickItem(Child<QComboBox>(form_.get(), "ComboBox1"), solid);
    // Markers tell the lines the handler writes from those it leaves alone. They are set after the
    // solid is picked, so that nothing the pick does to the memo counts as a result.
    for (int i = 0; i < 7; ++i) memo3()->setLine(i, QStringLiteral("kept %1").arg(i));
    // Edits are numbered from 1, so texts[0] goes into edit 1.
    for (int i = 0; i < texts.size(); ++i) edit(i + 1)->setText(texts[i]);
    QTest::mouseClick(Child<QPushButton>(form_.get(), "Button1"), Qt::LeftButton);
    QStringList written;
    for (int i = 0; i < 7; ++i)
      if (memo3()->line(i) != QStringLiteral("kept %1").arg(i)) written << memo3()->line(i);

    for (const QString& name : {solid, alias}) {
      // The "--" ends the options; without it a text such as "-4." or "-1" could be taken for one.
      const TCalcRun run = RunCalc(QStringList{QStringLiteral("--"), name} + texts);
      if (boxes_->boxes().empty()) {
        QVERIFY(!written.isEmpty());
        QCOMPARE(run.Status, 0);
        QCOMPARE(run.Out, written.join(u'\n') + u'\n');
        // Standard error only says which typed dimensions the others contradict, if any.
        for (const QString& said : run.Err.split(u'\n', Qt::SkipEmptyParts))
          QVERIFY2(said.startsWith(QStringLiteral("尺寸校核：")), qPrintable(said));
      } else {
        // A failed calculation must leave all seven markers in place, just as the program must
        // print nothing on standard output.
        QVERIFY(written.isEmpty());
        QCOMPARE(run.Status, 1);
        QCOMPARE(run.Out, QString());
        QCOMPARE(run.Err, InChinese(boxes_->boxes().front().Text) + u'\n');
      }
    }
  }

  // Status 1 means the solid was understood but its calculation failed; status 2 means the command
  // itself could not be carried out.
  void failureKindsExitStatusAndMessage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("firstErrorLine");
    // A cuboid has three slots and only two are given: a slot left off the end counts as empty.
    QTest::newRow("missing input")
        << QStringList{"长方体", "2", "3"} << 1 << "必须在输入框中输入数据";
    QTest::newRow("empty argument is an empty slot")
        << QStringList{"长方体", "2", "", "4"} << 1 << "必须在输入框中输入数据";
    QTest::newRow("conversion") << QStringList{"球", "2x"} << 1
                                << "“2x”不是有效的数字";
    QTest::newRow("arithmetic") << QStringList{"长方体", "1e200", "1e200", "1"} << 1
                                << "数值超出范围";
    QTest::newRow("comma decimal separator refuses a point")
        << QStringList{"--decimal-separator", ",", "球", "2.5"} << 1
        << "“2.5”不是有效的数字";
    QTest::newRow("unknown solid")
        << QStringList{"圆桶", "1", "2", "3", "4"} << 2
        << "qelvaro-calc: 不认识的形体“圆桶”（qelvaro-calc --list 列出全部形体）";
    QTest::newRow("too many slots")
        << QStringList{"球", "1", "2"} << 2 << "qelvaro-calc: 球只有1个输入框，给出了2个文字";
    QTest::newRow("unknown option")
        << QStringList{"--fast", "球", "1"} << 2 << "qelvaro-calc: 不认识的选项 --fast";
    QTest::newRow("no arguments") << QStringList{} << 2 << "qelvaro-calc: 没有给出形体";
  }
  void failureKindsExitStatusAndMessage() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, firstErrorLine);
    const TCalcRun run = RunCalc(arguments);
    QCOMPARE(run.Status, status);
    QCOMPARE(run.Out, QString());
    // Only the first line is compared, because the synopsis may follow it.
    QCOMPARE(run.Err.section(u'\n', 0, 0), firstErrorLine);
    // A usage error is followed by the synopsis; a failed calculation, and a solid's name that
    // names none, print their text alone.
    QCOMPARE(run.Err.contains(QStringLiteral("用法：qelvaro-calc")),
             status == 2 && !firstErrorLine.contains(QStringLiteral("不认识的形体")));
  }

  // The separator applies both ways: "2,0" is read as r = 2, and V = 4/3·π·2³ = 33.510 and S =
  // 4π·2² = 50.265 are printed with commas.
  void commaSeparatorInAndOut() {
    const TCalcRun run = RunCalc({"--decimal-separator", ",", "球", "2,0"});
    QCOMPARE(run.Status, 0);
    QCOMPARE(run.Out, QStringLiteral("   球的体积V=33,510\n   球的表面积S=50,265\n"));
  }

  // Row A computes and row B fails on "x". The failure does not stop the list: it is written in
  // the row's own error column, standard error stays empty, and the status is 1 for the run.
  void listFromStandardInputAndFileToFile() {
    const QByteArray list = "构件,solid,s1,s2,s3\r\nA,球,2,,\r\nB,长方体,2,x,4\r\n";
    const TCalcRun piped = RunCalc({"--csv"}, list);
    QCOMPARE(piped.Status, 1);
    QCOMPARE(piped.Err, QString());
    const QStringList rows = piped.Out.split(QStringLiteral("\r\n"));
    // The text ends in CRLF, so split gives an empty fourth part.
    QCOMPARE(rows.size(), 4);  // header, two rows, nothing after the last CRLF
    QVERIFY(piped.RawOut.startsWith("\xEF\xBB\xBF"));  // the byte-order mark spreadsheets look for
    QCOMPARE(rows[0], QStringLiteral("构件,solid,s1,s2,s3,line0,line1,line2,line3,line4,line5,"
                                     "line6,error,value0,value1,value2,value3,value4,value5,"
                                     "value6,volume,area,尺寸校核"));
    // The line columns hold the window's rounded text, the value columns the same numbers in full;
    // volume and area repeat them under fixed names. Unused columns stay empty, so each row keeps
    // the header's 23 fields.
    QCOMPARE(rows[1], QStringLiteral("A,球,2,,,   球的体积V=33.510,   球的表面积S=50.265,,,,,,,"
                                     "33.51032163829113,50.26548245743669,,,,,,"
                                     "33.51032163829113,50.26548245743669,"));
    // The eight commas after 4 pass over line0 to line6 and reach the error column; the ten after
    // the message leave the values, volume, area and check empty.
    QCOMPARE(rows[2], QStringLiteral("B,长方体,2,x,4,,,,,,,,“x”不是有效的数字,,,,,,,,,,"));

    QTemporaryDir folder;
    const QString input = folder.filePath(QStringLiteral("清单.csv"));
    const QString output = folder.filePath(QStringLiteral("结果.csv"));
    QFile file(input);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(list);
    file.close();
    const TCalcRun toFile = RunCalc({"--csv", input, "-o", output});
    QCOMPARE(toFile.Status, 1);
    QCOMPARE(toFile.Out, QString());
    QFile result(output);
    QVERIFY(result.open(QIODevice::ReadOnly));
    // Byte for byte the piped output, byte-order mark and CRLF line ends included.
    QCOMPARE(result.readAll(), piped.RawOut);

    // Writing over the input would destroy it before it is read.
    const TCalcRun overItself = RunCalc({"--csv", input, "-o", input});
    // The refusal must come before the output is opened for writing, which is why the list is read
    // back and compared below.
    QCOMPARE(overItself.Status, 2);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), list);
  }

  void listThatIsNotUtf8NamesTheLine() {
    const TCalcRun run = RunCalc({"--csv", "-"}, "solid,s1\n球,2\n球,\xE7\x90\n");
    QCOMPARE(run.Status, 2);
    QCOMPARE(run.Err, QStringLiteral("qelvaro-calc: 标准输入: 第3行：不是有效的UTF-8编码（GBK或"
                                     "GB18030编码的清单请加 --encoding gbk）\n"));
  }

  // A list that cannot be opened gives status 2, unlike a list with a failing row, which gives 1.
  void missingListFile() {
    const TCalcRun run = RunCalc({"--csv", QStringLiteral("/nonexistent/list.csv")});
    QCOMPARE(run.Status, 2);
    QCOMPARE(run.Err,
             QStringLiteral("qelvaro-calc: 无法读取文件 /nonexistent/list.csv：文件或文件夹不存在\n"));
  }
};
// The runner's main goes through TestRegistry(), so a class that is not registered would not run.
QELVARO_REGISTER_TEST(TestCalcCommandLine);

#include "calc_command_line_test.moc"
