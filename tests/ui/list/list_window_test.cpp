// The quantity list window end to end: rows added from the main window's result menu, edited in
// the table and undone, failing rows, the unsaved-changes question, files saved and opened,
// refused files, a cancelled open, and the recovery copy of a killed session.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <cmath>
#include <map>
#include <optional>

#include "takeoff/list_file.h"
#include "test_registry.h"
#include "ui/list/list_add_dialog.h"
#include "ui/list/list_commands.h"
#include "ui/list/list_exports.h"
#include "ui/list/list_file_access.h"
#include "ui/list/list_header_dialog.h"
#include "ui/list/list_materials_dialog.h"
#include "ui/list/list_questions.h"
#include "ui/list/list_recovery.h"
#include "ui/list/list_settings.h"
#include "ui/list/list_table_model.h"
#include "ui/list/list_window.h"
#include "ui/main_window/list_command_line.h"
#include "ui/toolkit/line_memo.h"
#include "ui_test_support.h"

namespace {

// Answers the list's questions instead of showing them: the add dialog with a set choice, the
// button boxes with set answers (recording what they asked), the open and save dialogs with set
// paths. Settings and recovery copies go to a temporary folder.
class TListAnswers {
 public:
  TListAnswers() {
    ListSettingsFileOverride() = folder.filePath(QStringLiteral("settings.ini"));
    TListRecovery::FolderOverride() = folder.filePath(QStringLiteral("recovery"));
    ListProgressDelayMs() = 0;
    ListAddQuestion() = [this](QWidget*, const TListAddOffer& offer, TListAddChoice& choice) {
      offers.push_back(offer);
      offeredChoices.push_back(choice);
      if (!add) return false;
      choice = *add;
      return true;
    };
    ListQuestions().Choose = [this](const TListChoiceRequest& request) {
      questions.push_back(request);
      return choices.empty() ? request.EscapeButton : choices.takeFirst();
    };
    ListQuestions().GetOpenFileName = [this](QWidget*, const QString&, const QString&,
                                             const QString&) { return openPath; };
    toolkit::PlatformSeams().GetSaveFileName = [this](QWidget*, const QString&, const QString&,
                                                      const QString& filter,
                                                      const QString& suffix) {
      saveFilters << filter;
      saveSuffixes << suffix;
      return savePath;
    };
  }
  ~TListAnswers() {
    ListHeaderQuestion() = realHeaderQuestion;
    ListMaterialsQuestion() = realMaterialsQuestion;
    ListSettingsFileOverride().clear();
    TListRecovery::FolderOverride().clear();
    ListProgressDelayMs() = 400;
    ListAddQuestion() = [](QWidget* owner, const TListAddOffer& offer, TListAddChoice& choice) {
      TListAddDialog dialog(offer, choice, owner);
      if (dialog.exec() != QDialog::Accepted) return false;
      choice = dialog.choice();
      return true;
    };
    ListQuestions() = RealListQuestions();
    toolkit::PlatformSeams().GetSaveFileName = toolkit::RealPlatformSeams().GetSaveFileName;
  }
  TListAnswers(const TListAnswers&) = delete;
  TListAnswers& operator=(const TListAnswers&) = delete;

  QTemporaryDir folder;
  const decltype(ListHeaderQuestion()) realHeaderQuestion{ListHeaderQuestion()};
  const decltype(ListMaterialsQuestion()) realMaterialsQuestion{ListMaterialsQuestion()};
  std::optional<TListAddChoice> add;
  QList<int> choices;  // the buttons chosen, in turn; then Escape
  QString openPath;
  QString savePath;
  QStringList saveFilters, saveSuffixes;  // what the save dialogs offered
  std::vector<TListAddOffer> offers;
  std::vector<TListAddChoice> offeredChoices;
  std::vector<TListChoiceRequest> questions;
};

TListAddChoice Choice(const QString& element, int count, int unit, const QString& material,
                      double density, int volumeLine, int areaLine = -1) {
  TListAddChoice choice;
  choice.Element = element;
  choice.Count = count;
  choice.UnitIndex = unit;
  choice.Material = material;
  choice.Density = density;
  choice.VolumeLine = volumeLine;
  choice.AreaLine = areaLine;
  return choice;
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestListWindow : public TWindowTest {
  Q_OBJECT

  std::unique_ptr<TListAnswers> answers_;

  QComboBox* comboBox() const { return Child<QComboBox>(form_.get(), "ComboBox1"); }
  QAction* action(const char* name) const { return form_->findChild<QAction*>(name); }
  TListWindow* list() const { return TListWindow::ExistingInstance(); }
  TListTableModel* model() const { return list()->tableModel(); }
  QString cell(int row, int column) const { return model()->index(row, column).data().toString(); }
  QString totals() const { return Child<QLabel>(list(), "TotalsLabel")->text(); }
  QString path(const QString& name) const { return answers_->folder.filePath(name); }

  void enter(const QString& solid, const QStringList& inputs) {
    PickItem(comboBox(), solid);
    for (int i = 0; i < inputs.size(); ++i) edit(i + 1)->setText(inputs[i]);
  }
  // Twelve columns KZ-3, worked by hand: π·300²·3000 mm³ = 0.848 m³ each, 10.179 m³ in all,
  // 25.447 t at 2500 kg/m³.
  void addColumns() {
    enter(QStringLiteral("园柱和空心园柱"), {"300", "200", "50", "3000"});
    answers_->add = Choice("KZ-3", 12, 0, QStringLiteral("钢筋混凝土"), 2500, 0);
    action("AddToListAction")->trigger();
  }
  // Four pile caps CT-1: F1 = 2000×2000 mm², F2 = 1000×1000 mm², h = 800 mm, faces of
  // a = 1 500 000 mm², n = 4. V = h/3·(F1 + F2 + √(F1·F2)) = 800/3·7 000 000 mm³ = 1.867 m³,
  // 7.467 m³ for four, 17.920 t at 2400 kg/m³; S = a·n + F1 + F2 = 11 m², 44 m² for four.
  void addPileCaps() {
    enter(QStringLiteral("棱台"), {"4000000", "1000000", "800", "1500000", "4"});
    answers_->add = Choice("CT-1", 4, 0, QStringLiteral("素混凝土"), 2400, 0, 1);
    action("AddToListAction")->trigger();
  }
  // The whole table as shown, for comparing one list with another.
  QStringList shownTable() const {
    QStringList rows;
    for (int row = 0; row < model()->rowCount(); ++row) {
      QStringList cells;
      for (int column = 0; column < model()->columnCount(); ++column) cells << cell(row, column);
      rows << cells.join(u'|');
    }
    return rows;
  }

 private slots:
  void init() {
    answers_ = std::make_unique<TListAnswers>();
    QVERIFY(openMainWindow());
  }
  void cleanup() {
    destroyWindows();  // the list window goes with the main window
    QVERIFY(TListWindow::ExistingInstance() == nullptr);
    answers_.reset();
  }

  void entriesFollowTheSheetEntries() {
    QVERIFY(!action("AddToListAction")->isEnabled());  // nothing to compute yet
    QVERIFY(action("OpenListWindowAction")->isEnabled());
    enter(QStringLiteral("球"), {"1"});
    QVERIFY(action("AddToListAction")->isEnabled());
    QWidget* viewport = Child<toolkit::TLineMemo>(form_.get(), "Memo3")->viewport();
    const QPoint at(20, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QStringList texts;
    for (QAction* entry : menu->actions())
      if (!entry->isSeparator()) texts << entry->text();
    menu->close();
    const QStringList tail = texts.mid(texts.size() - 5);
    QCOMPARE(tail, QStringList({QStringLiteral("复制计算结果"), QStringLiteral("导出计算书(PDF)…"),
                                QStringLiteral("打印计算书…"), QStringLiteral("加入工程量清单"),
                                QStringLiteral("打开工程量清单…")}));
    QCOMPARE(action("AddToListAction")->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    QCOMPARE(action("OpenListWindowAction")->shortcut(),
             QKeySequence(QStringLiteral("Ctrl+Shift+L")));
  }

  // The real dialog, by keyboard: the element's name is typed, Tab to the count, Enter accepts.
  void addThroughTheDialogWithEnter() {
    ListAddQuestion() = [](QWidget* owner, const TListAddOffer& offer, TListAddChoice& choice) {
      TListAddDialog dialog(offer, choice, owner);
      if (dialog.exec() != QDialog::Accepted) return false;
      choice = dialog.choice();
      return true;
    };
    enter(QStringLiteral("园柱和空心园柱"), {"300", "200", "50", "3000"});
    QString shownDimensions, titleLine;
    QStringList volumeLines;
    QTimer typist;
    typist.setInterval(10);
    QObject::connect(&typist, &QTimer::timeout, [&] {
      TListAddDialog* dialog = nullptr;
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<TListAddDialog*>(widget); found && found->isVisible())
          dialog = found;
      if (dialog == nullptr) return;
      typist.stop();
      dialog->activateWindow();
      static_cast<void>(QTest::qWaitForWindowActive(dialog));
      shownDimensions = Child<QLabel>(dialog, "DimensionsLabel")->text();
      titleLine = Child<QLabel>(dialog, "SolidLabel")->text();
      auto* volumes = Child<QComboBox>(dialog, "VolumeLineBox");
      for (int i = 0; i < volumes->count(); ++i) volumeLines << volumes->itemText(i);
      QTest::keyClicks(Child<QLineEdit>(dialog, "ElementEdit"), QStringLiteral("KZ-3"));
      QTest::keyClick(Child<QLineEdit>(dialog, "ElementEdit"), Qt::Key_Tab);
      QWidget* count = dialog->focusWidget();
      if (count != Child<QSpinBox>(dialog, "CountBox")) return;  // the test fails below
      QTest::keyClick(count, Qt::Key_A, Qt::ControlModifier);
      // What a Chinese input method commits: full-width digits.
      QInputMethodEvent commit;
      commit.setCommitString(QStringLiteral("１２"));
      QApplication::sendEvent(count, &commit);
      QTest::keyClick(count, Qt::Key_Return);
    });
    typist.start();
    QTest::keyClick(edit(4), Qt::Key_L, Qt::ControlModifier);  // Ctrl+L from a slot
    QVERIFY(list() != nullptr);
    QCOMPARE(model()->rowCount(), 1);
    QCOMPARE(shownDimensions, QStringLiteral("R=300 r=200 t=50 h=3000"));
    QCOMPARE(titleLine, QStringLiteral("形体：园柱和空心园柱　　尺寸单位：mm"));
    QCOMPARE(volumeLines.size(), 2);  // the cylinder's and the tube's
    QVERIFY(volumeLines[0].startsWith(QStringLiteral("圆柱的体积V=")));
    QVERIFY(volumeLines[1].startsWith(QStringLiteral("空心直圆柱的体积V=")));
    QCOMPARE(cell(0, lcElement), QStringLiteral("KZ-3"));
    QCOMPARE(cell(0, lcCount), QStringLiteral("12"));
    QCOMPARE(cell(0, lcUnit), QStringLiteral("mm"));
    // The tube its four slots describe, as the CSV import and qelvaro-calc take it: a wall of
    // mean radius 250 and thickness 50, 2π·250·50·3000 mm³ = 0.075π m³ = 0.236 m³, 12 of them
    // 0.9π = 2.827 m³; its whole surface (R+r)·2πh + (R²−r²)·2π = 3.1π m², 12 of them 116.867 m².
    QCOMPARE(cell(0, lcUnitVolume), QStringLiteral("0.236"));
    QCOMPARE(cell(0, lcVolume), QStringLiteral("2.83"));
    QCOMPARE(cell(0, lcArea), QStringLiteral("116.87"));
    QVERIFY(list()->isVisible());
  }

  // Hand-worked rows in mm: the columns and pile caps above, their totals per material.
  void rowsAndTotalsPerMaterial() {
    addColumns();
    addPileCaps();
    QCOMPARE(model()->rowCount(), 2);
    QCOMPARE(cell(0, lcNumber), QStringLiteral("1"));
    QCOMPARE(cell(0, lcSolid), QStringLiteral("园柱和空心园柱"));
    QCOMPARE(cell(0, lcMass), QStringLiteral("25.447"));
    QCOMPARE(cell(0, lcDensity), QStringLiteral("2500"));
    QCOMPARE(cell(0, lcLossFactor), QStringLiteral("1.00"));
    QCOMPARE(cell(1, lcDimensions),
             QStringLiteral("F1=4000000(mm²) F2=1000000(mm²) h=800 a=1500000(mm²) n=4"));
    QCOMPARE(cell(1, lcUnitVolume), QStringLiteral("1.867"));
    QCOMPARE(cell(1, lcVolume), QStringLiteral("7.47"));
    QCOMPARE(cell(1, lcUnitArea), QStringLiteral("11.000"));
    QCOMPARE(cell(1, lcArea), QStringLiteral("44.00"));
    QCOMPARE(cell(1, lcMass), QStringLiteral("17.920"));
    QCOMPARE(model()->index(1, lcVolume).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                 Qt::AlignHorizontal_Mask,
             Qt::AlignRight);
    const QString text = totals();
    QVERIFY2(text.contains(QStringLiteral("钢筋混凝土：体积合计 10.18 m³，质量合计 25.447 t")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("素混凝土：体积合计 7.47 m³，质量合计 17.920 t")),
             qPrintable(text));
    // The rows as shown: 10.18 + 7.47 m³, 25.447 + 17.920 t
    QVERIFY2(
        text.contains(QStringLiteral("体积合计 17.65 m³，质量合计 43.367 t，面积合计 44.00 m²")),
        qPrintable(text));
    QVERIFY(list()->isWindowModified());
    QVERIFY(list()->windowTitle().contains(QStringLiteral("未命名")));
  }

  void missingInputOrFailureAddsNothing_data() {
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("boxText");
    QTest::newRow("missing input")
        << QStringList{"300", "", "50", "3000"} << QStringLiteral("必须在输入框中输入数据");
    QTest::newRow("not a number") << QStringList{"3-00", "200", "50", "3000"} << QString();
  }
  void missingInputOrFailureAddsNothing() {
    QFETCH(QStringList, inputs);
    QFETCH(QString, boxText);
    enter(QStringLiteral("园柱和空心园柱"), inputs);
    answers_->add = Choice("KZ-3", 1, 0, QStringLiteral("无"), 0, 0);
    action("AddToListAction")->trigger();
    QCOMPARE(boxes_->boxes().size(), std::size_t{1});
    if (!boxText.isEmpty()) QCOMPARE(boxes_->boxes().front().Text, boxText);
    QVERIFY(answers_->offers.empty());
    QVERIFY(list() == nullptr || list()->tableModel()->rowCount() == 0);
  }

  // Every edit recomputes at once and is undone and redone as one step.
  void editingRecomputesAndUndoes() {
    addColumns();
    QUndoStack* undo = list()->undoStack();
    QVERIFY(model()->setData(model()->index(0, lcCount), QStringLiteral("6"), Qt::EditRole));
    QCOMPARE(cell(0, lcVolume), QStringLiteral("5.09"));  // 6 × 0.848230
    QVERIFY(totals().contains(QStringLiteral("体积合计 5.09 m³")));
    QVERIFY(model()->setData(model()->index(0, lcUnit), QStringLiteral("cm"), Qt::EditRole));
    QCOMPARE(cell(0, lcUnitVolume), QStringLiteral("848.230"));  // π·300²·3000 cm³
    QVERIFY(model()->setData(model()->index(0, lcDimensions), QStringLiteral("R=30 r=20 t=5 h=300"),
                             Qt::EditRole));
    QCOMPARE(cell(0, lcUnitVolume), QStringLiteral("0.848"));  // the same column in cm
    QVERIFY(
        model()->setData(model()->index(0, lcLossFactor), QStringLiteral("1.02"), Qt::EditRole));
    QCOMPARE(cell(0, lcVolume), QStringLiteral("5.19"));  // 6 × 0.848230 × 1.02
    QCOMPARE(cell(0, lcMass), QStringLiteral("12.978"));
    QVERIFY(model()->setData(model()->index(0, lcMaterial), QStringLiteral("钢材"), Qt::EditRole));
    QCOMPARE(cell(0, lcDensity), QStringLiteral("7850"));
    QCOMPARE(cell(0, lcMass), QStringLiteral("40.751"));  // 5.191168 m³ × 7.85 t/m³
    QVERIFY(totals().contains(QStringLiteral("钢材：体积合计 5.19 m³，质量合计 40.751 t")));

    for (int i = 0; i < 5; ++i) undo->undo();
    QCOMPARE(cell(0, lcVolume), QStringLiteral("10.18"));
    QCOMPARE(cell(0, lcUnit), QStringLiteral("mm"));
    QCOMPARE(cell(0, lcMaterial), QStringLiteral("钢筋混凝土"));
    QVERIFY(totals().contains(QStringLiteral("钢筋混凝土：体积合计 10.18 m³，质量合计 25.447 t")));
    for (int i = 0; i < 5; ++i) undo->redo();
    QCOMPARE(cell(0, lcMass), QStringLiteral("40.751"));

    // Refused edits change nothing and open no box.
    QVERIFY(!model()->setData(model()->index(0, lcCount), QStringLiteral("0"), Qt::EditRole));
    QVERIFY(!model()->setData(model()->index(0, lcUnit), QStringLiteral("km"), Qt::EditRole));
    QCOMPARE(cell(0, lcCount), QStringLiteral("6"));
    QVERIFY(boxes_->boxes().empty());
    QVERIFY(!list()->statusBar()->currentMessage().isEmpty());
  }

  // What a Chinese input method types into the cells: full-width digits and signs are read as
  // their ASCII forms, not dropped or refused; names and notes keep what was typed.
  void fullWidthTypingIntoCells() {
    addColumns();
    QVERIFY(model()->setData(model()->index(0, lcCount), QStringLiteral("６"), Qt::EditRole));
    QCOMPARE(cell(0, lcCount), QStringLiteral("6"));
    QVERIFY(model()->setData(model()->index(0, lcLossFactor), QStringLiteral("１．０２"),
                             Qt::EditRole));
    QCOMPARE(cell(0, lcVolume), QStringLiteral("5.19"));  // 6 × 0.848230 × 1.02
    QVERIFY(model()->setData(model()->index(0, lcDimensions),
                             QStringLiteral("Ｒ＝３０　ｒ＝２０　ｔ＝５　ｈ＝３００"), Qt::EditRole));
    QCOMPARE(cell(0, lcDimensions), QStringLiteral("R=30 r=20 t=5 h=300"));
    QVERIFY(model()->setData(model()->index(0, lcUnit), QStringLiteral("ｃｍ"), Qt::EditRole));
    QCOMPARE(cell(0, lcUnitVolume), QStringLiteral("0.848"));  // π·30²·300 cm³
    QVERIFY(model()->setData(model()->index(0, lcNote), QStringLiteral("第２层"), Qt::EditRole));
    QCOMPARE(cell(0, lcNote), QStringLiteral("第２层"));
  }

  void deleteMoveDuplicateAndUndo() {
    addColumns();
    addPileCaps();
    list()->bringToFront();
    QVERIFY(QTest::qWaitForWindowActive(list()));
    QTableView* table = list()->table();
    table->setFocus();
    table->setCurrentIndex(model()->index(1, lcElement));
    list()->findChild<QAction*>("MoveUpAction")->trigger();
    QCOMPARE(cell(0, lcElement), QStringLiteral("CT-1"));
    list()->findChild<QAction*>("DuplicateRowsAction")->trigger();
    QCOMPARE(model()->rowCount(), 3);
    QCOMPARE(cell(1, lcElement), QStringLiteral("CT-1"));
    QVERIFY(totals().contains(QStringLiteral("素混凝土：体积合计 14.94 m³")));  // 2 × 7.47, as shown
    QTest::keyClick(table, Qt::Key_Delete);
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(model()->rowCount(), 1);
    QCOMPARE(cell(0, lcElement), QStringLiteral("CT-1"));
    QVERIFY(!totals().contains(QStringLiteral("钢筋混凝土")));
    for (int i = 0; i < 4; ++i) QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(cell(0, lcElement), QStringLiteral("KZ-3"));
    QCOMPARE(cell(1, lcElement), QStringLiteral("CT-1"));
    QCOMPARE(model()->rowCount(), 2);
    QTest::keyClick(table, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(cell(0, lcElement), QStringLiteral("CT-1"));
  }

  // A dimension that no longer computes: the row says why in red, counts nothing, and the
  // status bar says so; no box.
  void failingRowCountsNothing() {
    addColumns();
    addPileCaps();
    list()->bringToFront();
    list()->table()->setCurrentIndex(model()->index(0, lcDimensions));
    QVERIFY(model()->setData(model()->index(0, lcDimensions), QStringLiteral("R=300 r=200 t=50"),
                             Qt::EditRole));
    QCOMPARE(cell(0, lcUnitVolume), QStringLiteral("缺少尺寸 h"));
    QCOMPARE(cell(0, lcVolume), QString());
    QCOMPARE(model()->index(0, lcElement).data(Qt::ForegroundRole).value<QBrush>().color(),
             QColor(0xC0, 0, 0));
    QVERIFY(totals().contains(QStringLiteral("体积合计 7.47 m³，质量合计 17.920 t")));
    QVERIFY(totals().contains(QStringLiteral("1 行不能计算")));
    QVERIFY2(list()->statusBar()->currentMessage().contains(QStringLiteral("第 1 行不能计算")),
             qPrintable(list()->statusBar()->currentMessage()));
    QVERIFY(boxes_->boxes().empty());
    list()->undoStack()->undo();
    QCOMPARE(cell(0, lcUnitVolume), QStringLiteral("0.848"));
  }

  // A volume of zero or less is marked and counted as such.
  void suspiciousRowIsMarked() {
    enter(QStringLiteral("长方体"), {"-1000", "1000", "1000"});
    answers_->add = Choice("X", 1, 0, QStringLiteral("无"), 0, 0);
    action("AddToListAction")->trigger();
    QCOMPARE(cell(0, lcUnitVolume), QStringLiteral("-1.000"));
    QVERIFY(model()->index(0, lcVolume).data(Qt::BackgroundRole).isValid());
    QVERIFY(!model()->index(0, lcNumber).data(Qt::DecorationRole).isNull());
    QVERIFY(totals().contains(QStringLiteral("其中 1 行可疑")));
  }

  // A torus with D = 99 and d = 77 against R = 10 and r = 2 computes and counts, marked with
  // both reasons in its tooltip and in the totals' count.
  void rowWithDisagreeingDimensionsIsMarked() {
    enter(QStringLiteral("圆环体"), {"10", "99", "2", "77"});
    answers_->add = Choice("R1", 1, 0, QStringLiteral("无"), 0, 0);
    action("AddToListAction")->trigger();
    QVERIFY(model()->index(0, lcVolume).data(Qt::BackgroundRole).isValid());
    QVERIFY(!model()->index(0, lcNumber).data(Qt::DecorationRole).isNull());
    const QString tip = model()->index(0, lcVolume).data(Qt::ToolTipRole).toString();
    QVERIFY2(tip.contains(QStringLiteral("尺寸不一致：D=99 不一致（D = 2 × R：20，差 395 %）")),
             qPrintable(tip));
    QVERIFY2(tip.contains(QStringLiteral("尺寸不一致：d=77 不一致")), qPrintable(tip));
    QVERIFY(!tip.contains(QStringLiteral("体积为零或负数")));
    QVERIFY2(totals().contains(QStringLiteral("1 行尺寸不一致，已标出")), qPrintable(totals()));
  }

  void unsavedChangesQuestion_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("rowsAfter");
    QTest::newRow("保存") << 0 << true << true << 1;
    QTest::newRow("不保存") << 1 << true << false << 0;
    QTest::newRow("取消") << 2 << false << false << 1;
  }
  void unsavedChangesQuestion() {
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    QFETCH(int, rowsAfter);
    addColumns();
    list()->writeRecoveryNow();
    const QString copy = list()->recoveryPath();
    QVERIFY(QFile::exists(copy));
    answers_->savePath = path(QStringLiteral("柱"));
    answers_->choices = {answer};
    QCOMPARE(list()->close(), closed);
    QCOMPARE(answers_->questions.size(), std::size_t{1});
    QCOMPARE(
        answers_->questions[0].Buttons,
        QStringList({QStringLiteral("保存"), QStringLiteral("不保存"), QStringLiteral("取消")}));
    QCOMPARE(list()->isVisible(), !closed);
    QCOMPARE(QFile::exists(path(QStringLiteral("柱.qlist"))), saved);
    QCOMPARE(model()->rowCount(), rowsAfter);
    QCOMPARE(QFile::exists(copy), !closed);  // the copy goes once the question is settled
    // Closing the main window asks the same question while the list is open and unsaved.
    if (!closed) {
      answers_->choices = {2};
      QVERIFY(!form_->close());
      QVERIFY(form_->isVisible());
      QCOMPARE(answers_->questions.size(), std::size_t{2});
    }
  }

  // Open and save again: the same bytes, the same table.
  void saveAndOpenRoundTrip() {
    addColumns();
    addPileCaps();
    QVERIFY(model()->setData(model()->index(1, lcNote), QStringLiteral("承台 见结施-05"),
                             Qt::EditRole));
    const QStringList before = shownTable();
    QVERIFY(list()->saveAs(path(QStringLiteral("清单一.qlist"))));
    QVERIFY(!list()->isWindowModified());
    QVERIFY(list()->windowTitle().startsWith(QStringLiteral("清单一.qlist")));
    QVERIFY(list()->newList());
    QCOMPARE(model()->rowCount(), 0);
    QVERIFY(list()->openFile(path(QStringLiteral("清单一.qlist"))));
    QCOMPARE(shownTable(), before);
    QVERIFY(list()->saveAs(path(QStringLiteral("清单二.qlist"))));
    const QByteArray first = FileBytes(path(QStringLiteral("清单一.qlist")));
    QVERIFY(!first.isEmpty());
    QCOMPARE(FileBytes(path(QStringLiteral("清单二.qlist"))), first);
    QCOMPARE(list()->recentFiles().value(0), path(QStringLiteral("清单二.qlist")));
    QCOMPARE(list()->recentFiles().value(1), path(QStringLiteral("清单一.qlist")));
  }

  // A failed save leaves the old file as it was, leaves no temporary file behind and says why:
  // a folder that takes no new files, and a disk that fills up while the list is written.
  void failedSaveKeepsTheOldFile_data() {
    QTest::addColumn<QString>("failure");
    QTest::newRow("read-only folder") << QStringLiteral("read-only");
    QTest::newRow("full disk") << QStringLiteral("full");
  }
  void failedSaveKeepsTheOldFile() {
#ifdef Q_OS_LINUX
    QFETCH(QString, failure);
    const QString folder = path(QStringLiteral("目标"));
    QDir().mkpath(folder);
    const auto run = [](const QString& program, const QStringList& arguments) {
      return QProcess::execute(program, arguments) == 0;
    };
    if (failure == QStringLiteral("full") &&
        !run(QStringLiteral("mount"),
             {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
              QStringLiteral("size=64k"), QStringLiteral("tmpfs"), folder}))
      QSKIP("no small disk can be mounted here (needs root)");
    const auto unmount = qScopeGuard([&] {
      if (failure == QStringLiteral("full")) run(QStringLiteral("umount"), {folder});
    });
    addColumns();
    const QString file = QDir(folder).filePath(QStringLiteral("清单.qlist"));
    QVERIFY(list()->saveAs(file));
    const QByteArray saved = FileBytes(file);
    if (failure == QStringLiteral("full")) {
      // Some thousand rows need more than the disk holds.
      takeoff::TRowInput input = model()->list().Row(0).Input;
      input.Note = std::string(60, 'x');
      list()->undoStack()->push(new TInsertRowsCommand(
          model(), 1, std::vector<takeoff::TRowInput>(1000, input), QStringLiteral("rows")));
    } else {
      addPileCaps();
      // Root writes into a folder without write permission; an immutable one it cannot.
      if (!run(QStringLiteral("chattr"), {QStringLiteral("+i"), folder}))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    }
    const bool savedAgain = list()->save();
    if (failure != QStringLiteral("full")) {
      run(QStringLiteral("chattr"), {QStringLiteral("-i"), folder});
      QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QVERIFY(!savedAgain);
    QCOMPARE(FileBytes(file), saved);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("清单.qlist")});
    QCOMPARE(boxes_->boxes().size(), std::size_t{1});
    const QString message = boxes_->boxes().front().Text;
    QVERIFY2(message.startsWith(QStringLiteral("无法保存")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("原有文件没有改动")), qPrintable(message));
    QVERIFY(list()->isWindowModified());
#else
    QSKIP("the failures are made with Linux tools");
#endif
  }

  void refusedFileLeavesTheListUnchanged_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("newer version") << QStringLiteral("newer");
    QTest::newRow("line cut short") << QStringLiteral("cut");
    QTest::newRow("line of another kind") << QStringLiteral("stray");
    QTest::newRow("foreign file") << QStringLiteral("foreign");
    QTest::newRow("empty file") << QStringLiteral("empty");
  }
  void refusedFileLeavesTheListUnchanged() {
    QFETCH(QString, change);
    addColumns();
    QVERIFY(list()->saveAs(path(QStringLiteral("good.qlist"))));
    QByteArray bytes = FileBytes(path(QStringLiteral("good.qlist")));
    if (change == QStringLiteral("newer")) {
      const qsizetype end = bytes.indexOf('\n');
      QByteArray first = bytes.left(end);
      first.replace(QByteArray::number(takeoff::kListFileVersion),
                    QByteArray::number(takeoff::kListFileVersion + 1));
      bytes = first + bytes.mid(end);
    } else if (change == QStringLiteral("cut")) {
      // The last row keeps only its first fields (keyword, element, solid); the closing
      // record after it stays.
      const qsizetype lineStart = bytes.lastIndexOf("\nrow\t") + 1;
      const qsizetype lineEnd = bytes.indexOf('\n', lineStart);
      qsizetype cut = lineStart;
      for (int field = 0; field < 3; ++field) cut = bytes.indexOf('\t', cut) + 1;
      bytes = bytes.left(cut - 1) + bytes.mid(lineEnd);
    } else if (change == QStringLiteral("stray")) {
      bytes += QStringLiteral("这不是清单的一行\n").toUtf8();
    } else if (change == QStringLiteral("foreign")) {
      bytes = BitmapBytes(4, 4);
    } else {
      bytes.clear();
    }
    QFile bad(path(QStringLiteral("bad.qlist")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(bytes);
    bad.close();
    addPileCaps();
    QVERIFY(list()->save());
    const QStringList before = shownTable();
    QVERIFY(!list()->openFile(path(QStringLiteral("bad.qlist"))));
    QCOMPARE(shownTable(), before);
    QCOMPARE(list()->filePath(), path(QStringLiteral("good.qlist")));
    QVERIFY(!list()->isWindowModified());
    QCOMPARE(boxes_->boxes().size(), std::size_t{1});
    const QString message = boxes_->boxes().front().Text;
    QVERIFY2(message.startsWith(QStringLiteral("无法打开")), qPrintable(message));
    if (change == QStringLiteral("newer"))
      QVERIFY2(message.contains(QStringLiteral("版本")), qPrintable(message));
    if (change == QStringLiteral("cut") || change == QStringLiteral("stray"))
      QVERIFY2(message.contains(QStringLiteral("行")), qPrintable(message));
  }

  // A file cut off (a full disk, a broken copy) is not read as whole; its whole records may be
  // opened as a new list, which leaves the file alone.
  void cutOffFileOffersWhatIsThere() {
    addColumns();
    addPileCaps();
    QVERIFY(list()->saveAs(path(QStringLiteral("whole.qlist"))));
    const QByteArray whole = FileBytes(path(QStringLiteral("whole.qlist")));
    // Cut inside the last row (its n = 4 and what follows are gone).
    const QByteArray cut = whole.left(whole.lastIndexOf("\t4\n"));
    QFile file(path(QStringLiteral("cut.qlist")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(cut);
    file.close();
    QVERIFY(list()->newList());

    answers_->choices = {1};  // 取消
    QVERIFY(!list()->openFile(path(QStringLiteral("cut.qlist"))));
    QCOMPARE(model()->rowCount(), 0);
    QCOMPARE(answers_->questions.size(), std::size_t{1});
    const QString question = answers_->questions[0].Text;
    QVERIFY2(question.contains(QStringLiteral("文件不完整（可能被截断）")), qPrintable(question));
    QVERIFY2(question.contains(QStringLiteral("完整的 1 行")), qPrintable(question));

    answers_->choices = {0};  // 打开
    QVERIFY(list()->openFile(path(QStringLiteral("cut.qlist"))));
    QCOMPARE(model()->rowCount(), 1);
    QCOMPARE(cell(0, lcElement), QStringLiteral("KZ-3"));
    QCOMPARE(list()->filePath(), QString());  // a new list: saving asks where
    QVERIFY(list()->isWindowModified());
    QCOMPARE(FileBytes(path(QStringLiteral("cut.qlist"))), cut);
  }

  // A file of the first version has no closing record: it opens, and the status bar says that
  // it cannot be known to be whole.
  void firstVersionFileOpensWithANote() {
    const QByteArray text = "qelvaro-list\t1\nrow\tT1\t球\tm\t1\t1\t0\t\t无\t\t\t1\n";
    QFile file(path(QStringLiteral("old.qlist")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    addColumns();
    QVERIFY(list()->saveAs(path(QStringLiteral("new.qlist"))));
    QVERIFY(list()->openFile(path(QStringLiteral("old.qlist"))));
    QCOMPARE(model()->rowCount(), 1);
    QVERIFY(boxes_->boxes().empty());
    const QString status = list()->statusBar()->currentMessage();
    QVERIFY2(status.contains(QStringLiteral("没有结束记录")), qPrintable(status));
  }

  // Two windows on one file: the other one's save is noticed, a save over it asks first, and
  // opening a file another window holds says so. The other window is played by the test: it
  // claims the file as a second Qelvaro would and writes the file as its save would.
  void secondWindowOnTheSameFile() {
    addColumns();
    const QString shared = path(QStringLiteral("shared.qlist"));
    QVERIFY(list()->saveAs(shared));
    QVERIFY(!list()->isWindowModified());
    takeoff::TQuantityList theirs = *takeoff::ParseListFile(FileBytes(shared).toStdString()).List;
    takeoff::TRowInput ball = takeoff::NewRowInput(geometry::skSphere);
    ball.Element = "B-1";
    ball.Texts[0] = "1";
    theirs.Append(ball);
    theirs.Append(ball);
    const QByteArray theirBytes = QByteArray::fromStdString(takeoff::ListFileText(theirs));
    {
      QFile file(shared);
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(theirBytes);
    }
    // The window notices: its list no longer matches the file, so closing it would ask.
    QVERIFY(QTest::qWaitFor([&] { return list()->isWindowModified(); }, 5000));
    const QString status = list()->statusBar()->currentMessage();
    QVERIFY2(status.contains(QStringLiteral("已被其他程序修改")), qPrintable(status));

    addPileCaps();
    answers_->choices = {2};  // 取消
    QVERIFY(!list()->save());
    QCOMPARE(answers_->questions.size(), std::size_t{1});
    QCOMPARE(answers_->questions[0].Text, QStringLiteral("“shared.qlist”已被其他程序修改。"));
    QCOMPARE(
        answers_->questions[0].Buttons,
        QStringList({QStringLiteral("覆盖"), QStringLiteral("另存为"), QStringLiteral("取消")}));
    QCOMPARE(FileBytes(shared), theirBytes);

    answers_->choices = {1};  // 另存为
    answers_->savePath = path(QStringLiteral("mine.qlist"));
    QVERIFY(list()->save());
    QCOMPARE(FileBytes(shared), theirBytes);
    QCOMPARE(list()->filePath(), path(QStringLiteral("mine.qlist")));

    // Opened again while another window holds it: said, and then opened.
    TListFileClaim other;
    QVERIFY(other.claim(shared));
    QVERIFY(list()->openFile(shared));
    QCOMPARE(model()->rowCount(), 3);
    QCOMPARE(boxes_->boxes().size(), std::size_t{1});
    QVERIFY2(boxes_->boxes()[0].Text.contains(QStringLiteral("已在另一个 Qelvaro 窗口中打开")),
             qPrintable(boxes_->boxes()[0].Text));
    // 覆盖 writes the window's list over the changed file.
    {
      QFile file(shared);
      QVERIFY(file.open(QIODevice::Append));
      file.write("# 另一个窗口的修改\n");
    }
    answers_->choices = {0};
    QVERIFY(list()->save());
    QCOMPARE(FileBytes(shared), theirBytes);
  }

  // What is not a regular file is refused at once, without blocking or reading without end.
  void refusesWhatIsNotARegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("endless device") << QStringLiteral("device");
    QTest::newRow("pipe without writer") << QStringLiteral("fifo");
    QTest::newRow("folder") << QStringLiteral("folder");
  }
  void refusesWhatIsNotARegularFile() {
#ifdef Q_OS_LINUX
    QFETCH(QString, kind);
    QString target = QStringLiteral("/dev/zero");
    if (kind == QStringLiteral("fifo")) {
      target = path(QStringLiteral("pipe.qlist"));
      QVERIFY(QProcess::execute(QStringLiteral("mkfifo"), {target}) == 0);
    } else if (kind == QStringLiteral("folder")) {
      target = path(QStringLiteral("folder.qlist"));
      QVERIFY(QDir().mkpath(target));
    }
    addColumns();
    QVERIFY(list()->saveAs(path(QStringLiteral("kept.qlist"))));
    const QStringList before = shownTable();
    QVERIFY(!list()->openFile(target));
    QCOMPARE(shownTable(), before);
    QCOMPARE(boxes_->boxes().size(), std::size_t{1});
    const QString message = boxes_->boxes()[0].Text;
    QVERIFY2(message.contains(kind == QStringLiteral("folder") ? QStringLiteral("文件夹")
                                                               : QStringLiteral("不是普通文件")),
             qPrintable(message));
#else
    QSKIP("devices and pipes are made with Linux tools");
#endif
  }

  // A lock left by a killed session whose list never changed (so no copy beside it) is removed
  // at the next start; a lock of a running session stays.
  void staleLocksAreRemoved() {
    const QString folder = TListRecovery::Folder();
    const QString stale = QDir(folder).filePath(QStringLiteral("list-1-2-3.qlist.lock"));
    const QString held = QDir(folder).filePath(QStringLiteral("list-4-5-6.qlist.lock"));
    {
      // A lock as a session writes it, then given the id of a process that has ended.
      QProcess ended;
      ended.start(QStringLiteral("true"), {});
      QVERIFY(ended.waitForStarted());
      const qint64 deadPid = ended.processId();
      QVERIFY(ended.waitForFinished());
      QLockFile lock(stale);
      QVERIFY(lock.tryLock(0));
      QByteArray content = FileBytes(stale);
      lock.unlock();
      content = QByteArray::number(deadPid) + content.mid(content.indexOf('\n'));
      QFile file(stale);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(content);
    }
    QLockFile running(held);
    QVERIFY(running.tryLock(0));
    QVERIFY(TListRecovery::Orphans().empty());
    QVERIFY(!QFile::exists(stale));
    QVERIFY(QFile::exists(held));
  }

  // Texts the list file could not hold are refused where they are typed, with the reason.
  void tooLongANoteIsRefusedAtTheCell() {
    addColumns();
    const QStringList before = shownTable();
    // Each backslash takes two bytes in the file: 40 000 of them pass the 64 KiB of a line.
    QVERIFY(!model()->setData(model()->index(0, lcNote), QString(40000, u'\\'), Qt::EditRole));
    QCOMPARE(shownTable(), before);
    const QString status = list()->statusBar()->currentMessage();
    QVERIFY2(status.contains(QStringLiteral("这一行的文字太长")), qPrintable(status));
    // 序号 is wide enough for the last row a list may have, beside its mark.
    QVERIFY(list()->table()->columnWidth(lcNumber) >
            list()->table()->fontMetrics().horizontalAdvance(QStringLiteral("1000000")) + 16);
  }

  // A list saved by a Chinese spreadsheet as GBK, as qelvaro-calc reads it.
  void importsAGbkList() {
    const QString file = path(QStringLiteral("gbk.csv"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(
        "\xD0\xCE\xCC\xE5,s1,\xB9\xB9\xBC\xFE\r\n\xC7\xF2,1,\xC7\xF2\xB9\xDE\r\n");  // 形体,s1,构件
                                                                                     // / 球,1,球罐
    out.close();
    answers_->openPath = file;
    addColumns();
    listAction("ImportCsvAction")->trigger();
    QCOMPARE(model()->rowCount(), 2);
    QCOMPARE(cell(1, lcElement), QStringLiteral("球罐"));
    QCOMPARE(cell(1, lcUnitVolume), QStringLiteral("0.000"));  // 4/3·π mm³
    QVERIFY(boxes_->boxes().empty());
  }

  // 取消 in the progress dialog leaves the list that was open.
  void cancelledOpenLeavesTheListAsItWas() {
    takeoff::TQuantityList big;
    takeoff::TRowInput input = takeoff::NewRowInput(geometry::skCuboid);
    input.Texts = {"1000", "2000", "3000"};
    for (int i = 0; i < 60000; ++i) {
      input.Element = "B-" + std::to_string(i);
      big.Append(input);
    }
    QFile file(path(QStringLiteral("big.qlist")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(takeoff::ListFileText(big)));
    file.close();
    addColumns();
    QVERIFY(list()->saveAs(path(QStringLiteral("small.qlist"))));
    const QStringList before = shownTable();
    bool cancelled = false;
    QTimer canceller;
    canceller.setInterval(5);
    QObject::connect(&canceller, &QTimer::timeout, [&] {
      if (auto* progress = list()->findChild<QProgressDialog*>()) {
        progress->cancel();
        cancelled = true;
      }
    });
    canceller.start();
    const bool opened = list()->openFile(path(QStringLiteral("big.qlist")));
    canceller.stop();
    if (!cancelled) QSKIP("the list was read before the progress dialog could be reached");
    QVERIFY(!opened);
    QCOMPARE(shownTable(), before);
    QCOMPARE(list()->filePath(), path(QStringLiteral("small.qlist")));
  }

  void doubleClickOnSolidPutsItBack() {
    addPileCaps();
    enter(QStringLiteral("球"), {"2"});
    list()->bringToFront();
    QVERIFY(QTest::qWaitForWindowActive(list()));
    QTableView* table = list()->table();
    const QRect cellRect = table->visualRect(model()->index(0, lcSolid));
    // A double click as the desktop delivers it: a click, then the second press as a double click.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cellRect.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cellRect.center());
    QCOMPARE(comboBox()->currentText(), QStringLiteral("棱台"));
    QCOMPARE(edit(1)->text(), QStringLiteral("4000000"));
    QCOMPARE(edit(5)->text(), QStringLiteral("4"));
    const QString firstLine = Child<toolkit::TLineMemo>(form_.get(), "Memo3")->toPlainText();
    QVERIFY2(firstLine.contains(QStringLiteral("1866666666.667")), qPrintable(firstLine));
  }

  // A session killed with unsaved rows: while it runs its copy is nobody else's; once it is
  // gone the next start offers the copy, and restoring it gives the same rows, unsaved.
  void recoveryAfterTheProgramIsKilled() {
    const QString recovery = TListRecovery::FolderOverride();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QELVARO_LIST_CHILD_FOLDER"), answers_->folder.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("TestListWindow"), QStringLiteral("childSessionToBeKilled")});
    QVERIFY(child.waitForStarted(10000));
    QVERIFY(QTest::qWaitFor(
        [&] {
          return child.readAllStandardOutput().contains("READY") ||
                 QFile::exists(path(QStringLiteral("ready")));
        },
        60000));
    QCOMPARE(QDir(recovery).entryList({QStringLiteral("list-*.qlist")}, QDir::Files).size(), 1);
    QVERIFY(TListRecovery::Orphans().empty());  // the child still runs
    child.kill();
    QVERIFY(child.waitForFinished(10000));

    answers_->choices = {0};  // 恢复
    QVERIFY(TListWindow::OfferRecovery(form_.get()));
    QCOMPARE(answers_->questions.size(), std::size_t{1});
    QCOMPARE(answers_->questions[0].Buttons.value(0), QStringLiteral("恢复"));
    QCOMPARE(model()->rowCount(), 2);
    QCOMPARE(cell(0, lcElement), QStringLiteral("KZ-3"));
    QCOMPARE(cell(0, lcVolume), QStringLiteral("10.18"));
    QCOMPARE(cell(1, lcElement), QStringLiteral("CT-1"));
    QVERIFY(list()->isWindowModified());
    QVERIFY(list()->isVisible());
    QVERIFY(TListRecovery::Orphans().empty());  // taken: not offered again
  }

  // Not a test of its own: the session recoveryAfterTheProgramIsKilled starts and kills.
  void childSessionToBeKilled() {
    const QString folder = qEnvironmentVariable("QELVARO_LIST_CHILD_FOLDER");
    if (folder.isEmpty()) QSKIP("runs only as the child of recoveryAfterTheProgramIsKilled");
    TListRecovery::FolderOverride() = QDir(folder).filePath(QStringLiteral("recovery"));
    ListSettingsFileOverride() = QDir(folder).filePath(QStringLiteral("child.ini"));
    addColumns();
    addPileCaps();
    // The copy is written a few seconds after the last change, not at once.
    QVERIFY(QDir(TListRecovery::FolderOverride())
                .entryList({QStringLiteral("list-*.qlist")}, QDir::Files)
                .isEmpty());
    QVERIFY(QTest::qWaitFor(
        [] { return QFile::exists(TListWindow::ExistingInstance()->recoveryPath()); }, 10000));
    QFile ready(QDir(folder).filePath(QStringLiteral("ready")));
    ready.open(QIODevice::WriteOnly);
    ready.close();
    std::printf("READY\n");
    std::fflush(stdout);
    for (;;) QTest::qWait(1000);  // until killed
  }

  // ---- exports, imports, header and materials ----

  QAction* listAction(const char* name) const {
    return list()->findChild<QAction*>(name);
  }

  void exportsCsvAndWorkbookThroughTheMenu() {
    addColumns();
    addPileCaps();
    // A name typed without a suffix gets the export's own.
    answers_->savePath = path(QStringLiteral("一号楼"));
    listAction("ExportCsvAction")->trigger();
    QCOMPARE(answers_->saveSuffixes.last(), QStringLiteral("csv"));
    const QByteArray csv = FileBytes(path(QStringLiteral("一号楼.csv")));
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    const QList<QByteArray> lines = csv.mid(3).split('\n');
    QCOMPARE(lines.size(), 4);  // title line, two rows, nothing after the last CR LF
    for (int i = 0; i < 3; ++i) QVERIFY2(lines[i].endsWith('\r'), lines[i].constData());
    QVERIFY(lines[0].startsWith(QStringLiteral("序号,构件,形体,尺寸").toUtf8()));
    // The hand-worked figures: 10.179 m³ and 25.447 t for the columns, 7.467 m³, 44 m² and
    // 17.920 t for the caps.
    const QString columns = QString::fromUtf8(lines[1]);
    const QString caps = QString::fromUtf8(lines[2]);
    for (const QString& figure : {QStringLiteral("KZ-3"), QStringLiteral("10.179"),
                                  QStringLiteral("25.447"), QStringLiteral("钢筋混凝土")})
      QVERIFY2(columns.contains(figure), qPrintable(columns));
    for (const QString& figure : {QStringLiteral("CT-1"), QStringLiteral("7.467"),
                                  QStringLiteral("44.000"), QStringLiteral("17.920")})
      QVERIFY2(caps.contains(figure), qPrintable(caps));

    QAction* workbook = listAction("ExportWorkbookAction");
    QCOMPARE(workbook != nullptr, ListWorkbookAvailable());
    if (workbook == nullptr) QSKIP("this build writes no workbooks");
    workbook->trigger();
    QCOMPARE(answers_->saveSuffixes.last(), QStringLiteral("xlsx"));
    const QString xlsx = path(QStringLiteral("一号楼.xlsx"));
    QVERIFY(FileBytes(xlsx).startsWith("PK\x03\x04"));
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) QSKIP("python3 is needed to read the workbook's sheet names");
    QProcess reader;
    reader.start(
        python,
        {QStringLiteral("-c"),
         QStringLiteral("import re,sys,zipfile;"
                        "x=zipfile.ZipFile(sys.argv[1]).read('xl/workbook.xml')"
                        ".decode();print('|'.join(re.findall(r'<sheet name=\"([^\"]+)\"',x)))"),
         xlsx});
    QVERIFY(reader.waitForFinished(20000));
    QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()).trimmed(),
             QStringLiteral("工程量清单|汇总|工程量计算表|清单汇总"));
    QVERIFY(boxes_->boxes().empty());
    // Nothing but the two exports and the settings is left in the folder.
    const QStringList left = QDir(answers_->folder.path()).entryList(QDir::Files);
    QCOMPARE(left.filter(QStringLiteral("一号楼")),
             QStringList({QStringLiteral("一号楼.csv"), QStringLiteral("一号楼.xlsx")}));
  }

  void failedExportSaysWhyAndLeavesNothing() {
    addColumns();
    answers_->savePath = path(QStringLiteral("没有的文件夹/清单.csv"));
    listAction("ExportCsvAction")->trigger();
    QCOMPARE(boxes_->boxes().size(), std::size_t(1));
    QCOMPARE(boxes_->boxes()[0].Icon, QMessageBox::Critical);
    QVERIFY2(boxes_->boxes()[0].Text.startsWith(QStringLiteral("导出失败：")),
             qPrintable(boxes_->boxes()[0].Text));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("没有的文件夹"))));
    // A cancelled save dialog exports nothing and says nothing.
    answers_->savePath.clear();
    listAction("ExportCsvAction")->trigger();
    QCOMPARE(boxes_->boxes().size(), std::size_t(1));
  }

  void cancelledExportLeavesTheOldFileAsItWas_data() {
    QTest::addColumn<QString>("actionName");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("csv") << QStringLiteral("ExportCsvAction") << QStringLiteral("csv");
    if (ListWorkbookAvailable())
      QTest::newRow("xlsx") << QStringLiteral("ExportWorkbookAction") << QStringLiteral("xlsx");
  }
  void cancelledExportLeavesTheOldFileAsItWas() {
    QFETCH(QString, actionName);
    QFETCH(QString, suffix);
    addColumns();
    // Enough rows for the export to report progress before it ends.
    model()->insertInputs(1, std::vector<takeoff::TRowInput>(3000, model()->list().Row(0).Input));
    const QString target = path(QStringLiteral("旧.") + suffix);
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the old file");
    old.close();
    answers_->savePath = target;
    // 取消 as soon as the progress dialog is there.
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
    listAction(qPrintable(actionName))->trigger();
    canceller.stop();
    QVERIFY(cancels > 0);
    QCOMPARE(FileBytes(target), QByteArray("the old file"));
    QVERIFY(boxes_->boxes().empty());
    QVERIFY2(list()->statusBar()->currentMessage().startsWith(QStringLiteral("已取消导出")),
             qPrintable(list()->statusBar()->currentMessage()));
    const QStringList left = QDir(answers_->folder.path()).entryList(QDir::Files);
    QCOMPARE(left.filter(QStringLiteral("旧")), QStringList({QStringLiteral("旧.") + suffix}));
  }

  void importTakesTheGoodRowsInOneStepAndNamesTheBadLines() {
    addPileCaps();
    const QString file = path(QStringLiteral("导入.csv"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QStringLiteral("solid,s1,s2,s3,s4,构件,数量,单位,材料\r\n"
                             "园柱和空心园柱,300,200,50,3000,KZ-3,12,mm,钢筋混凝土\r\n"
                             "cube,1,2,3,,X-1,1,mm,无\r\n"
                             "球,1,,,,T-1,1,m,水\r\n"
                             "园柱和空心园柱,300,200,50,3000,KZ-4,2.5,mm,无\r\n")
                  .toUtf8());
    out.close();
    answers_->openPath = file;
    const int undoBefore = list()->undoStack()->count();
    listAction("ImportCsvAction")->trigger();
    QCOMPARE(model()->rowCount(), 3);
    QCOMPARE(cell(1, lcElement), QStringLiteral("KZ-3"));
    // The tube its four slots describe, as qelvaro-calc takes the same line: 12 × 2π·0.25·0.05·3
    // = 0.9π m³, 2.25π t from the table's 2500 kg/m³.
    QCOMPARE(cell(1, lcVolume), QStringLiteral("2.83"));
    QCOMPARE(cell(1, lcMass), QStringLiteral("7.069"));
    QCOMPARE(cell(2, lcElement), QStringLiteral("T-1"));
    QCOMPARE(cell(2, lcUnitVolume), QStringLiteral("4.189"));  // 4/3·π·1 m³
    QCOMPARE(list()->undoStack()->count(), undoBefore + 1);
    QCOMPARE(boxes_->boxes().size(), std::size_t(1));
    const QString report = boxes_->boxes()[0].Text;
    QVERIFY2(report.contains(QStringLiteral("已导入 2 行")), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("以下 2 行没有导入")), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("第 3 行")), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("第 5 行")), qPrintable(report));
    QVERIFY(!report.contains(QStringLiteral("第 4 行")));

    list()->undoStack()->undo();
    QCOMPARE(model()->rowCount(), 1);
    QCOMPARE(cell(0, lcElement), QStringLiteral("CT-1"));
    list()->undoStack()->redo();
    QCOMPARE(model()->rowCount(), 3);
  }

  void importOfAForeignFileChangesNothing() {
    addPileCaps();
    const QString file = path(QStringLiteral("别的.csv"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("name,value\r\na,1\r\n");
    out.close();
    answers_->openPath = file;
    const int undoBefore = list()->undoStack()->count();
    listAction("ImportCsvAction")->trigger();
    QCOMPARE(model()->rowCount(), 1);
    QCOMPARE(list()->undoStack()->count(), undoBefore);
    QCOMPARE(boxes_->boxes().size(), std::size_t(1));
    QCOMPARE(boxes_->boxes()[0].Icon, QMessageBox::Critical);
    QVERIFY2(boxes_->boxes()[0].Text.contains(QStringLiteral("第 1 行")),
             qPrintable(boxes_->boxes()[0].Text));
  }

  void headerEditIsCleanedAndUndoneInOneStep() {
    addColumns();
    ListHeaderQuestion() = [](QWidget*, takeoff::TListHeader& header) {
      header.Project = "  一号楼\t基础\x07  ";
      header.Author = "张工";
      header.Note = "第二版\xE2\x80\xAE";  // a right-to-left override would reorder the print
      return true;
    };
    QVERIFY(listAction("ListHeaderAction")->isEnabled());
    listAction("ListHeaderAction")->trigger();
    const takeoff::TListHeader header = model()->list().Header();
    QCOMPARE(QString::fromStdString(header.Project), QStringLiteral("一号楼 基础"));
    QCOMPARE(QString::fromStdString(header.Author), QStringLiteral("张工"));
    QCOMPARE(QString::fromStdString(header.Note), QStringLiteral("第二版"));
    QVERIFY(list()->isWindowModified());
    list()->undoStack()->undo();
    QCOMPARE(model()->list().Header(), takeoff::TListHeader());
    QCOMPARE(model()->rowCount(), 1);  // the row stays
  }

  void materialEditsRecomputeTheirRowsAndUndoAsOne() {
    addColumns();   // 钢筋混凝土 2500
    addPileCaps();  // 素混凝土 2400
    ListMaterialsQuestion() = [](QWidget*, const std::vector<takeoff::TMaterial>& materials,
                                 const std::map<std::string, std::size_t>&,
                                 std::vector<TMaterialEdit>& edits) {
      for (const takeoff::TMaterial& material : materials) {
        TMaterialEdit edit{material.Name, material};
        if (material.Name == "钢筋混凝土") edit.Material.Density = 2600;
        edits.push_back(edit);
      }
      edits.push_back({"", {"C30 混凝土", 2450}});
      return true;
    };
    const int undoBefore = list()->undoStack()->count();
    listAction("MaterialsAction")->trigger();
    // 10.17876 m³ × 2.6 t/m³ = 26.465 t; the caps keep 17.920 t.
    QCOMPARE(cell(0, lcMass), QStringLiteral("26.465"));
    QCOMPARE(cell(1, lcMass), QStringLiteral("17.920"));
    QVERIFY(takeoff::FindMaterial(model()->list().Materials(), "C30 混凝土") != nullptr);
    QVERIFY2(totals().contains(QStringLiteral("26.465")), qPrintable(totals()));
    QCOMPARE(list()->undoStack()->count(), undoBefore + 1);
    list()->undoStack()->undo();
    QCOMPARE(cell(0, lcMass), QStringLiteral("25.447"));
    QCOMPARE(model()->list().Materials(), takeoff::DefaultMaterials());
  }

  void aMaterialInUseCannotBeRemoved() {
    TListMaterialsDialog dialog(takeoff::DefaultMaterials(), {{"钢筋混凝土", 12}}, nullptr);
    QTableWidget* table = dialog.table();
    const int before = table->rowCount();
    table->setCurrentCell(0, 0);  // 钢筋混凝土
    Child<QPushButton>(&dialog, "RemoveMaterialButton")->click();
    QCOMPARE(table->rowCount(), before);
    QCOMPARE(boxes_->boxes().size(), std::size_t(1));
    QVERIFY2(boxes_->boxes()[0].Text.contains(QStringLiteral("12 行使用“钢筋混凝土”，不能删除")),
             qPrintable(boxes_->boxes()[0].Text));
    table->setCurrentCell(1, 0);  // 素混凝土, which no row uses
    Child<QPushButton>(&dialog, "RemoveMaterialButton")->click();
    QCOMPARE(table->rowCount(), before - 1);
    // A density that is not a number keeps the dialog open and says where.
    table->item(0, 1)->setText(QStringLiteral("很重"));
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(Child<QLabel>(&dialog, "MaterialsProblem")->text().contains(QStringLiteral("第 1 行")));
  }
};

QELVARO_REGISTER_TEST(TestListWindow);

// A list file named on the command line, as `qelvaro LIST` and the desktop's "open with" give
// it: the list window opens with it over the main window, or a box says why it could not.
class TestListCommandLine : public TWindowTest {
  Q_OBJECT

  std::unique_ptr<TListAnswers> answers_;

  QString path(const QString& name) const { return answers_->folder.filePath(name); }
  static void write(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(bytes), bytes.size());
  }

 private slots:
  void init() {
    answers_ = std::make_unique<TListAnswers>();
    QVERIFY(openMainWindow());
  }
  void cleanup() {
    destroyWindows();
    answers_.reset();
  }

  // Two rows written by hand in the list file's format: two spheres of r = 1 m and a cuboid.
  void opensTheNamedList() {
    const QString file = path(QStringLiteral("两行清单.qlist"));
    write(
        file,
        "qelvaro-list\t1\n"
        "row\tKZ-3\t\xe7\x90\x83\tm\t2\t1\t0\t\t\xe6\x97\xa0\t\t\t1\n"
        "row\tT1\t\xe9\x95\xbf\xe6\x96\xb9\xe4\xbd\x93\tm\t1\t1\t0\t\t\xe6\x97\xa0\t\t\t2\t3\t4\n");

    QVERIFY(OpenListFromCommandLine(form_.get(), file));

    TListWindow* list = TListWindow::ExistingInstance();
    QVERIFY(list != nullptr);
    QVERIFY(list->isVisible());
    QVERIFY(boxes_->boxes().empty());
    QCOMPARE(list->filePath(), file);
    QCOMPARE(list->tableModel()->rowCount(), 2);
    QVERIFY2(list->windowTitle().startsWith(QStringLiteral("两行清单.qlist")),
             qPrintable(list->windowTitle()));
    QVERIFY(!list->isWindowModified());
    QVERIFY(form_->isVisible());
  }

  void unreadableFileLeavesTheMainWindowAlone_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("missing") << "missing" << QByteArray();
    QTest::newRow("not a list file") << "file" << QByteArray("row\tKZ-3\n");
    QTest::newRow("newer format") << "file"
                                  << "qelvaro-list\t" +
                                         QByteArray::number(takeoff::kListFileVersion + 1) + "\n";
    QTest::newRow("cut off before any row")
        << "file" << "qelvaro-list\t" + QByteArray::number(takeoff::kListFileVersion) + "\n";
    QTest::newRow("a folder") << "folder" << QByteArray();
  }
  void unreadableFileLeavesTheMainWindowAlone() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    const QString file = path(QStringLiteral("清单.qlist"));
    if (kind == QStringLiteral("file")) write(file, bytes);
    if (kind == QStringLiteral("folder")) QVERIFY(QDir().mkpath(file));

    QVERIFY(!OpenListFromCommandLine(form_.get(), file));

    QCOMPARE(boxes_->boxes().size(), 1u);
    QCOMPARE(boxes_->boxes().front().Icon, QMessageBox::Critical);
    const QString text = boxes_->boxes().front().Text;
    QVERIFY2(
        text.startsWith(QStringLiteral("无法打开“%1”：\n").arg(QDir::toNativeSeparators(file))),
        qPrintable(text));
    QVERIFY2(text.size() > QStringLiteral("无法打开“%1”：\n").arg(file).size(), "no reason given");
    const TListWindow* list = TListWindow::ExistingInstance();
    QVERIFY(list == nullptr || !list->isVisible());
    QVERIFY(form_->isVisible());
  }

  // Windows reads its wide command line instead of argv.
  void listFileArgument_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << QStringList{"qelvaro"} << QString();
    QTest::newRow("relative, Chinese")
        << QStringList{"qelvaro", "清单.qlist"} << QStringLiteral("<cwd>/清单.qlist");
    QTest::newRow("absolute, with a blank, then more")
        << QStringList{"qelvaro", "/srv/工程 A/柱.qlist", "extra"}
        << QStringLiteral("/srv/工程 A/柱.qlist");
  }
  void listFileArgument() {
#ifdef Q_OS_WIN
    QSKIP("the Windows program reads the process's own command line");
#endif
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    std::vector<QByteArray> bytes;
    for (const QString& argument : arguments) bytes.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& argument : bytes) argv.push_back(argument.data());
    argv.push_back(nullptr);
    QCOMPARE(ListFileArgument(static_cast<int>(arguments.size()), argv.data()),
             expected.replace(QStringLiteral("<cwd>"), QDir::currentPath()));
  }
};

QELVARO_REGISTER_TEST(TestListCommandLine);

#include "list_window_test.moc"
