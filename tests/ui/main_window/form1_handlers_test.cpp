// ComboBox1Change and Button1Click on the real widgets: what a selection shows, what a compute
// writes, and what each failure leaves behind.
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "geometry/calc_frame.h"
#include "geometry/shown_text.h"
#include "geometry/solid_catalog.h"
#include "test_registry.h"
#include "ui/main_window/main_window.h"
#include "ui/toolkit/image_box.h"
#include "ui/toolkit/line_memo.h"
#include "ui_test_support.h"

namespace {

// Takes a catalog text as UTF-8 and returns it in the form a widget should show. The expected
// values of the legend, formula and caption checks pass through it, so those checks compare the
// choice and place of a text; the private-use test below looks at the shown characters without it.
QString Composite(const std::string& text) {
  return QString::fromStdString(geometry::ShownText(text));
}

}  // namespace

// Drives the form as a user would: pick a solid in ComboBox1, fill the numbered edits, press
// Button1, then read the memos and the recorded message boxes. The order matters, because a pick
// empties the visible slots and blanks some lines of Memo3, so texts and marker lines have to be
// set after the pick that a test is about. The window, the box recorder and the diagram directory
// come from TWindowTest.
class TestForm1Handlers : public TWindowTest {
  Q_OBJECT

  QComboBox* comboBox() const { return Child<QComboBox>(form_.get(), "ComboBox1"); }
  // Slots count from 1, so slot 1 is the widget "s1". The buffer behind qPrintable lives until the
  // end of the full expression, so the name is valid just for the duration of the Child call.
  QLabel* slotLabel(int slot) const {
    return Child<QLabel>(form_.get(), qPrintable(QStringLiteral("s%1").arg(slot)));
  }
  toolkit::TLineMemo* memo(int number) const {
    return Child<toolkit::TLineMemo>(form_.get(), qPrintable(QStringLiteral("Memo%1").arg(number)));
  }
  toolkit::TImageBox* image1() const { return Child<toolkit::TImageBox>(form_.get(), "Image1"); }
  void pick(const char* name) { PickItem(comboBox(), QString::fromUtf8(name)); }
  // Fills the slots from 1 upwards and leaves those past the end of the list as they are. setText
  // sends no key events, so texts that could not be typed, such as "x", can be put in as well.
  void type(std::initializer_list<const char*> texts) {
    int slot = 1;
    for (const char* text : texts) edit(slot++)->setText(QString::fromUtf8(text));
  }
  void pressButton1() {
    QTest::mouseClick(Child<QPushButton>(form_.get(), "Button1"), Qt::LeftButton);
  }
  // The list is as long as the memo currently is, so comparing it with a list of seven entries
  // also checks that no line was added or lost.
  QStringList memoLines(int number) const {
    QStringList lines;
    for (int i = 0; i < memo(number)->lineCount(); ++i) lines << memo(number)->line(i);
    return lines;
  }
  // Gives each of the seven result lines a text of its own, "old 0" to "old 6" for the stem "old
  // ", so a check can tell an untouched line from one that was blanked, overwritten or shifted.
  void fillMemo3(const QString& stem) {
    for (int i = 0; i < 7; ++i) memo(3)->setLine(i, stem + QString::number(i));
  }

 private slots:
  // Qt Test calls init before, and cleanup after, each test function and each of its data rows, so
  // no row sees the selection, texts or boxes of the one before.
  void init() {
    QVERIFY(openMainWindow());
  }
  void cleanup() {
    destroyWindows();
  }

  // Makes one row for each solid in the catalog, so a new solid is covered without a change here.
  // The kind travels as an int, which needs no metatype declaration, and is cast back in the test.
  void selectionAppliesTheSolidsView_data() {
    QTest::addColumn<int>("kind");
    for (const geometry::TSolidInfo& solid : geometry::SolidCatalog::All())
      QTest::newRow(solid.DisplayName.c_str()) << static_cast<int>(solid.Kind);
  }
  void selectionAppliesTheSolidsView() {
    QFETCH(int, kind);
    const geometry::TSolidInfo& solid =
        geometry::SolidCatalog::InfoOf(static_cast<geometry::TSolidKind>(kind));
    // A previous solid leaves typed texts in all its slots and old lines everywhere.
    pick("梯形体");
    // Non-empty texts in the five slots of 梯形体 make the later check for empty edits meaningful:
    // without them a pick that forgot to clear the slots would pass.
    for (int slot = 1; slot <= 5; ++slot) edit(slot)->setText(QStringLiteral("9"));
    fillMemo3(QStringLiteral("old "));

    // In the row for 梯形体 this picks the solid that is already selected, and the same clearing is
    // expected of it.
    PickItem(comboBox(), QString::fromStdString(solid.DisplayName));

    QVERIFY(boxes_->boxes().empty());
    // The number of captions decides how many slots are visible. A solid with three captions shows
    // slots 1 to 3 and hides 4 to 8.
    const int shown = static_cast<int>(solid.SlotCaptions.size());
    for (int slot = 1; slot <= 8; ++slot) {
      const bool visible = slot <= shown;
      QCOMPARE(slotLabel(slot)->isVisible(), visible);
      QCOMPARE(edit(slot)->isVisible(), visible);
      // Hidden slots have no caption to compare. Leaving here also keeps SlotCaptions[slot - 1]
      // within the vector.
      if (!visible) continue;
      QCOMPARE(slotLabel(slot)->text(), Composite(solid.SlotCaptions[slot - 1]));
      QCOMPARE(edit(slot)->text(), QString());
    }
    QCOMPARE(QApplication::focusWidget(), edit(1));
    // The picture is recognised by its width alone, which has to be the one the test's diagram
    // directory gives for this kind.
    QCOMPARE(image1()->picture().width(), TDiagramDirectory::diagramWidthOf(kind));
    for (int i = 0; i < geometry::kLegendLineCount; ++i)
      QCOMPARE(memo(1)->line(i), Composite(solid.LegendLines[i]));
    for (int i = 0; i < geometry::kFormulaLineCount; ++i)
      QCOMPARE(memo(2)->line(i), Composite(solid.FormulaLines[i]));
    // The result lines do not all change on a pick: the indexes in BlankedResultLines become empty
    // and the others keep the text of the previous solid, here "old " and the index.
    for (int i = 0; i < geometry::kResultLineCount; ++i) {
      const bool blanked =
          std::find(solid.BlankedResultLines.begin(), solid.BlankedResultLines.end(), i) !=
          solid.BlankedResultLines.end();
      QCOMPARE(memo(3)->line(i), blanked ? QString() : QStringLiteral("old %1").arg(i));
    }
    QCOMPARE(memo(3)->lineCount(), 7);
  }

  void memoTextsShowThePrivateSymbolsComposed() {
    pick("球带体");
    const QString shown = memoLines(1).join(u'\n') + memoLines(2).join(u'\n');
    // U+E000 to U+F8FF is Unicode's private use area, whose characters have no agreed shape. The
    // joining line breaks lie outside it and do not disturb the check.
    for (QChar c : shown) QVERIFY2(c.unicode() < 0xE000 || c.unicode() > 0xF8FF, "private-use");
  }

  // One solid of each formula family, worked out by hand; an empty entry is a line the
  // compute leaves as it was.
  void computeWritesTheLinesAtTheirIndexes_data() {
    // The column "written" holds seven entries, one for each line of Memo3, and the position in
    // the list is the line index that the text must land on.
    QTest::addColumn<QString>("solid");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("written");
    // V = 2·3·4 = 24, S = 2·(6 + 8 + 12) = 52, S1 = 2·(2 + 3)·4 = 40.
    QTest::newRow("prisms") << "长方体" << QStringList{"2", "3", "4"}
                            << QStringList{"   长方体的体积V=24.000", "   长方体的表面积S=52.000",
                                           "   长方体的侧表面积S1=40.000", "", "", "", ""};
    // V = ⅓·9·2, S = 4·3 + 9, S1 = 4·3.
    QTest::newRow("pyramid") << "棱锥" << QStringList{"4", "9", "2", "3"}
                             << QStringList{"   棱锥的体积V=6.000", "   棱锥的表面积S=21.000",
                                            "   棱锥的侧表面积S1=12.000", "", "", "", ""};
    // 45π, 48π, 30π; the tube 25π, 60π, 50π.
    QTest::newRow("cylinders") << "园柱和空心园柱" << QStringList{"3", "2", "1", "5"}
                               << QStringList{"   圆柱的体积V=141.372",
                                              "   圆柱的表面积S=150.796",
                                              "   圆柱的侧表面积S1=94.248",
                                              "   空心直圆柱的体积V=78.540",
                                              "   空心直圆柱表面积S=188.496",
                                              "   空心直圆柱侧表面积S1=157.080",
                                              ""};
    // V = 4/3·π·2³ = 33.510 and S = 4π·2² = 50.265.
    QTest::newRow("spheres") << "球" << QStringList{"2"}
                             << QStringList{"   球的体积V=33.510", "   球的表面积S=50.265", "", "",
                                            "", "", ""};
    // V = π/6·(27 + 48 + 1), S = 25π + 10π, the band 10π.
    QTest::newRow("spherical zone")
        << "球带体" << QStringList{"5", "3", "4", "1"}
        << QStringList{"   球带体的体积V=39.794", "   球带体的表面积Sq=109.956",
                       "   球带体的侧表面积S=31.416", "", "", "", ""};
    // V = 2π²·5·1², S = 4π²·5·1.
    QTest::newRow("torus") << "圆环体" << QStringList{"5", "10", "1", "2"}
                           << QStringList{"   圆环体的体积V=98.696", "   圆环体的表面积S=197.392",
                                          "", "", "", "", ""};
    // V = 5/6·(1·2 + 4·6 + 3·4).
    QTest::newRow("trapezoidal body")
        << "梯形体" << QStringList{"1", "2", "3", "4", "5"}
        << QStringList{"", "", "", "    梯形体的体积V=31.667", "", "", ""};
  }
  void computeWritesTheLinesAtTheirIndexes() {
    QFETCH(QString, solid);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, written);
    PickItem(comboBox(), solid);
    // Comes after the pick because the pick blanks some of these lines; filled earlier, they could
    // not show what the compute itself left alone.
    fillMemo3(QStringLiteral("kept "));
    for (int i = 0; i < inputs.size(); ++i) edit(i + 1)->setText(inputs[i]);
    const QStringList legendBefore = memoLines(1);
    QLineEdit* last = edit(static_cast<int>(inputs.size()));
    // The last input gets the focus so that the final check can show that Enter computes without
    // moving it.
    last->setFocus();

    QTest::keyClick(last, Qt::Key_Return);  // Enter presses Button1 and leaves the focus

    QVERIFY(boxes_->boxes().empty());
    QStringList expectedLines;
    for (int i = 0; i < written.size(); ++i)
      expectedLines << (written[i].isEmpty() ? QStringLiteral("kept %1").arg(i) : written[i]);
    QCOMPARE(memoLines(3), expectedLines);
    // A compute writes to Memo3 and must leave the typed texts and the legend as they were.
    for (int i = 0; i < inputs.size(); ++i) QCOMPARE(edit(i + 1)->text(), inputs[i]);
    QCOMPARE(memoLines(1), legendBefore);
    QCOMPARE(QApplication::focusWidget(), last);
  }

  void oldTrapezoidLineSurvivesTheCuboid() {
    pick("梯形体");
    type({"1", "2", "3", "4", "5"});
    pressButton1();
    const QString trapezoidLine = memo(3)->line(3);
    // Makes sure there is a real result to follow. Had the first compute written nothing, the two
    // comparisons below would match an unchanged line and prove nothing.
    QVERIFY(trapezoidLine.startsWith(QStringLiteral("    梯形体的体积V=")));
    pick("长方体");
    QCOMPARE(memo(3)->line(3), trapezoidLine);
    type({"2", "3", "4"});
    pressButton1();
    QCOMPARE(memo(3)->line(0), QStringLiteral("   长方体的体积V=24.000"));
    QCOMPARE(memo(3)->line(3), trapezoidLine);
  }

  // With no solid selected, a press must neither warn about missing input nor touch Memo3.
  void button1BeforeAnySelectionDoesNothing() {
    fillMemo3(QStringLiteral("line "));
    pressButton1();
    QVERIFY(boxes_->boxes().empty());
    QCOMPARE(memo(3)->line(0), QStringLiteral("line 0"));
  }

  // Edit1 ends with the focus and its text selected, so the next digit replaces the text,
  // whether or not it had the focus before the compute.
  void missingInputWarnsAndFocusesEdit1_data() {
    QTest::addColumn<int>("focusedSlot");
    QTest::newRow("from Edit3") << 3;
    QTest::newRow("from Edit1") << 1;
  }
  void missingInputWarnsAndFocusesEdit1() {
    QFETCH(int, focusedSlot);
    pick("长方体");
    type({"x", "3", ""});  // a bad slot 1 is never converted once slot 3 is found empty
    fillMemo3(QStringLiteral("line "));
    edit(focusedSlot)->setFocus();
    // Removes any selection first, so the selected "x" found at the end can have come just from
    // the compute. This matters most in the row where Edit1 already has the focus.
    edit(focusedSlot)->deselect();
    QTest::keyClick(edit(focusedSlot), Qt::Key_Return);  // Enter presses Button1
    // One box and no more: the search for empty slots ends the compute before "x" is converted, so
    // no conversion error follows the warning.
    QCOMPARE(boxes_->boxes().size(), 1u);
    const toolkit::TMessageBoxRequest& box = boxes_->boxes().front();
    QCOMPARE(box.Icon, QMessageBox::Warning);
    QCOMPARE(box.Caption, QStringLiteral("警告！"));
    QCOMPARE(box.Text, QStringLiteral("必须在输入框中输入数据"));
    QCOMPARE(box.Owner, static_cast<QWidget*>(form_.get()));
    QCOMPARE(QApplication::focusWidget(), edit(1));
    QCOMPARE(edit(1)->selectedText(), QStringLiteral("x"));
    for (int i = 0; i < 7; ++i) QCOMPARE(memo(3)->line(i), QStringLiteral("line %1").arg(i));
    // With "x" selected, the key replaces it and leaves "2". With the caret merely placed in the
    // edit, the "x" would remain beside the digit.
    QTest::keyClick(edit(1), Qt::Key_2);
    QCOMPARE(edit(1)->text(), QStringLiteral("2"));
  }

  void failuresShowTheErrorBoxAndWriteNothing_data() {
    QTest::addColumn<QString>("solid");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("text");
    // Three blanks are not an empty slot. They pass the check for missing input and fail in the
    // conversion, whose message quotes them unchanged.
    QTest::newRow("blanks") << "长方体" << QStringList{"2", "3", "   "}
                            << "'   ' is not a valid floating point value.";
    // The key filter lets digits and minus signs through in any order, so "1-2" can be typed and
    // it is the conversion that has to refuse it.
    QTest::newRow("last slot not a number") << "梯形体" << QStringList{"1", "2", "3", "4", "1-2"}
                                            << "'1-2' is not a valid floating point value.";
    QTest::newRow("division by zero")
        << "斜截直园柱" << QStringList{"1", "1", "1", "1e19"} << "Floating point division by zero.";
    // -1 converts without trouble, so this error comes from the formula and not from reading the
    // slots.
    QTest::newRow("square root of a negative")
        << "棱台" << QStringList{"-1", "1", "1", "1", "1"} << "Invalid floating point operation.";
    // 1e200·1e200 is 1e400, beyond the largest double of about 1.8e308.
    QTest::newRow("overflow") << "长方体" << QStringList{"1e200", "1e200", "1"}
                              << "Floating point overflow.";
  }
  void failuresShowTheErrorBoxAndWriteNothing() {
    QFETCH(QString, solid);
    QFETCH(QStringList, inputs);
    QFETCH(QString, text);
    // The pick has to come first, since it empties the slots and blanks result lines; the inputs
    // and the marker lines would otherwise be lost before the press.
    PickItem(comboBox(), solid);
    for (int i = 0; i < inputs.size(); ++i) edit(i + 1)->setText(inputs[i]);
    fillMemo3(QStringLiteral("line "));
    pressButton1();
    QCOMPARE(boxes_->boxes().size(), 1u);
    const toolkit::TMessageBoxRequest& box = boxes_->boxes().front();
    // Failed conversions and failed arithmetic share the Critical box under the application's
    // caption, unlike the Warning box for an empty slot.
    QCOMPARE(box.Icon, QMessageBox::Critical);
    QCOMPARE(box.Caption, QStringLiteral("Qelvaro"));
    QCOMPARE(box.Text, text);
    // A failure leaves no partial output: the seven lines keep their markers, and the inputs stay
    // in place to be corrected.
    for (int i = 0; i < 7; ++i) QCOMPARE(memo(3)->line(i), QStringLiteral("line %1").arg(i));
    for (int i = 0; i < inputs.size(); ++i) QCOMPARE(edit(i + 1)->text(), inputs[i]);
  }

  // Puts p9.bmp (the sphere's diagram) in the state the row names.
  void spoilSphereDiagram(const QString& damage, const QByteArray& bytes) {
    // What the bytes mean depends on the damage: the file's content for "write", the path of the
    // target for "link", the leading part of the file for "sparse". "remove" and "fifo" ignore
    // them.
    const QString name = QStringLiteral("p9.bmp");
    if (damage == u"remove") {
      directory_->removeFile(name);
    } else if (damage == u"write") {
      directory_->writeFile(name, bytes);
    } else if (damage == u"fifo") {
      if (!directory_->makeFifo(name)) QSKIP("no FIFO on this system");
    } else if (damage == u"link") {
      if (!QFileInfo::exists(QString::fromUtf8(bytes))) QSKIP("no such device here");
      if (!directory_->makeLink(name, QString::fromUtf8(bytes))) QSKIP("no links here");
    } else if (damage == u"sparse") {
      // A valid small bitmap at the front, then a hole up to 2 GB: no picture file is that long.
      if (!directory_->writeSparseFile(name, bytes, qint64{2} << 30)) QSKIP("no 2 GB file here");
    }
  }

  // A diagram that cannot be loaded: the error box with the loader's message, no picture, and
  // the new solid's view all the same (slots, legend, formulas, blanked result lines); the
  // window goes on working with the new solid. Hostile files (a FIFO, a device, a huge file)
  // are refused without reading them.
  void diagramFailureStillAppliesTheRestOfTheView_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("missing") << "remove" << QByteArray() << "Cannot open file p9.bmp.";
    // Three bytes carry the "BM" signature but end inside the 14-byte file header, so the loader
    // runs out of data instead of finding a wrong format.
    QTest::newRow("short") << "write" << QByteArray("BM\x10", 3) << "Stream read error.";
    // 64 bytes are enough for the usual bitmap headers, 14 + 40, so this row fails on the missing
    // signature and not on the length.
    QTest::newRow("not a bitmap") << "write" << QByteArray(64, 'x') << "Bitmap image is not valid.";
    // An empty file counts as an invalid bitmap, not as a read error like the three-byte file
    // above.
    QTest::newRow("empty") << "write" << QByteArray() << "Bitmap image is not valid.";
    // Opening or reading a FIFO that has no writer can block for good, so a loader that tried it
    // would hang the window. It is reported like a missing file.
    QTest::newRow("FIFO") << "fifo" << QByteArray() << "Cannot open file p9.bmp.";
    // A device such as this one delivers bytes without end, so reading up to the end of the file
    // would not finish.
    QTest::newRow("link to /dev/zero")
        << "link" << QByteArray("/dev/zero") << "Cannot open file p9.bmp.";
    QTest::newRow("link to /dev/urandom")
        << "link" << QByteArray("/dev/urandom") << "Cannot open file p9.bmp.";
    // The front of the file is a valid bitmap, which leaves the length of 2·2³⁰ = 2147483648 bytes
    // as the reason for the refusal.
    QTest::newRow("2 GB sparse file")
        << "sparse" << BitmapBytes(7, 5) << "Bitmap image is not valid.";
  }
  void diagramFailureStillAppliesTheRestOfTheView() {
    QFETCH(QString, damage);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // The damage is done before 球 is picked because the pick loads the diagram. The file of 长方体 is
    // left whole, so the first pick and compute raise no box.
    spoilSphereDiagram(damage, bytes);
    pick("长方体");
    type({"2", "3", "4"});
    pressButton1();
    // Holds the cuboid's results as the starting point from which the expected lines after the
    // failed pick are derived.
    const QStringList resultsBefore = memoLines(3);

    pick("球");

    QCOMPARE(boxes_->boxes().size(), 1u);
    QCOMPARE(boxes_->boxes().front().Icon, QMessageBox::Critical);
    QCOMPARE(boxes_->boxes().front().Text, text);
    QCOMPARE(comboBox()->currentText(), QStringLiteral("球"));
    QCOMPARE(slotLabel(1)->text(), QStringLiteral("r="));
    QVERIFY(edit(1)->isVisible());
    QCOMPARE(edit(1)->text(), QString());
    QCOMPARE(QApplication::focusWidget(), edit(1));
    // The cuboid had shown slots 2 and 3, so these must have been hidden by the pick whose diagram
    // failed.
    for (int slot = 2; slot <= 8; ++slot) {
      QVERIFY(!slotLabel(slot)->isVisible());
      QVERIFY(!edit(slot)->isVisible());
    }
    // The picture must be empty; the cuboid's diagram may not stay beside the sphere's formulas.
    QVERIFY(image1()->picture().isNull());
    const geometry::TSolidInfo& sphere = geometry::SolidCatalog::InfoOf(geometry::skSphere);
    for (int i = 0; i < geometry::kLegendLineCount; ++i)
      QCOMPARE(memo(1)->line(i), Composite(sphere.LegendLines[i]));
    for (int i = 0; i < geometry::kFormulaLineCount; ++i)
      QCOMPARE(memo(2)->line(i), Composite(sphere.FormulaLines[i]));
    // Expected lines are the earlier ones with the sphere's blanked indexes cleared, so the
    // blanking must happen despite the error, and lines outside that list must survive.
    QStringList results = resultsBefore;
    for (int line : sphere.BlankedResultLines) results[line].clear();
    QCOMPARE(memoLines(3), results);
    // Checked apart from the catalog: if its list of blanked lines lacked index 0, the comparison
    // above would accept the old volume.
    QCOMPARE(memo(3)->line(0), QString());  // the cuboid's volume line is gone

    // A compute in this state uses the newly picked solid.
    type({"2"});
    pressButton1();
    QCOMPARE(memo(3)->line(0), QStringLiteral("   球的体积V=33.510"));
    QCOMPARE(memo(3)->line(1), QStringLiteral("   球的表面积S=50.265"));
  }

  // Without any diagram file every pick reports its file, and still shows the legend and the
  // formulas.
  void withoutDiagramsEveryPickStillShowsLegendAndFormulas() {
    for (const geometry::TSolidInfo& solid : geometry::SolidCatalog::All())
      directory_->removeFile(QString::fromStdString(solid.DiagramFile));
    for (const char* name : {"圆环体", "长方体"}) {
      pick(name);
      // The pointer is used unchecked, so each name in the loop must be the exact display name of
      // a catalog solid.
      const geometry::TSolidInfo& solid =
          *geometry::SolidCatalog::FindByDisplayName(std::string(name));
      // The recorded boxes pile up over the loop and the newest is last. The count of 2 after the
      // loop shows that each pick reported its file once.
      QCOMPARE(
          boxes_->boxes().back().Text,
          QStringLiteral("Cannot open file %1.").arg(QString::fromStdString(solid.DiagramFile)));
      QCOMPARE(memo(1)->line(0), Composite(solid.LegendLines[0]));
      QCOMPARE(memo(2)->line(0), Composite(solid.FormulaLines[0]));
      QVERIFY(image1()->picture().isNull());
    }
    QCOMPARE(boxes_->boxes().size(), 2u);
  }
};
// The .moc include below is needed because a class with Q_OBJECT declared in a .cpp file has its
// meta-object code compiled along with that file.
QELVARO_REGISTER_TEST(TestForm1Handlers);

#include "form1_handlers_test.moc"
