// The list window's entry panel: elements typed in one after another with the keyboard alone,
// the solid found by either spelling, the lines a tube takes, full-width digits, a selected row
// shown and written back, new materials and sections, failing input refused, and the panel
// hidden and remembered.
#include <QAction>
#include <QComboBox>
#include <QAbstractButton>
#include <QMenu>
#include <QMenuBar>
#include <QMultiMap>
#include <QCompleter>
#include <QAbstractItemView>
#include <QDir>
#include <QImage>
#include <QScopeGuard>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <cmath>

#include "takeoff/materials.h"
#include "test_registry.h"
#include "ui/list/list_entry_panel.h"
#include "ui/list/list_questions.h"
#include "ui/list/list_recovery.h"
#include "ui/list/list_row_editing.h"
#include "ui/list/list_settings.h"
#include "ui/list/list_table_model.h"
#include "ui/list/list_window.h"
#include "ui_test_support.h"

namespace {

// Keys pressed on the widget with the keyboard, counted.
class TKeyboard {
 public:
  void type(QWidget* widget, const QString& text) {
    QTest::keyClicks(widget, text);
    count += static_cast<int>(text.size());
  }
  void press(QWidget* widget, Qt::Key key) {
    QTest::keyClick(widget, key);
    ++count;
  }
  int count = 0;
};

}  // namespace

class TestListEntryPanel : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> folder_;

  TListWindow* window() const { return TListWindow::Instance(); }
  TListEntryPanel* panel() const { return window()->entryPanel(); }
  TListTableModel* model() const { return window()->tableModel(); }
  const takeoff::TRowInput& row(int at) const {
    return model()->list().Row(static_cast<std::size_t>(at)).Input;
  }
  template <typename T>
  T* field(const char* name) const {
    return Child<T>(panel(), name);
  }
  QString status() const { return window()->statusBar()->currentMessage(); }
  // Types into the focused widget, as the user does.
  QWidget* focused() const { return QApplication::focusWidget(); }
  // The solid's box given a (Chinese) name the way an input method commits it, then Enter.
  void pickSolid(const QString& name) {
    panel()->solidBox()->setFocus();
    panel()->solidBox()->setEditText(name);
    QTest::keyClick(panel()->solidBox(), Qt::Key_Return);
  }
  void showWindow() {
    window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
  }

 private slots:
  void init() {
    folder_ = std::make_unique<QTemporaryDir>();
    ListSettingsFileOverride() = folder_->filePath(QStringLiteral("settings.ini"));
    TListRecovery::FolderOverride() = folder_->filePath(QStringLiteral("recovery"));
    ListQuestions().Choose = [](const TListChoiceRequest&) { return 1; };
  }
  void cleanup() {
    TListWindow::DestroyInstance();
    ListQuestions() = RealListQuestions();
    ListSettingsFileOverride().clear();
    TListRecovery::FolderOverride().clear();
    folder_.reset();
  }

  // Ten cuboid footings typed one after the other: the dimensions, Tab between them, Enter.
  // Each row is 2.4 × 2.4 × (1.0 + 0.1·i) m typed in mm, 5.76·(1 + 0.1·i) m³.
  void tenElementsFromTheKeyboard() {
    showWindow();
    pickSolid(QStringLiteral("长方体"));
    QCOMPARE(panel()->solid(), geometry::skCuboid);
    QCOMPARE(focused(), panel()->slotEdit(0));
    TKeyboard keys;
    for (int i = 0; i < 10; ++i) {
      const int before = keys.count;
      keys.type(focused(), QStringLiteral("2400"));
      keys.press(focused(), Qt::Key_Tab);
      keys.type(focused(), QStringLiteral("2400"));
      keys.press(focused(), Qt::Key_Tab);
      keys.type(focused(), QString::number(1000 + 100 * i));
      keys.press(focused(), Qt::Key_Return);
      QCOMPARE(model()->rowCount(), i + 1);
      // Ready for the next element: the keyboard is back on the first slot, its text selected.
      QCOMPARE(focused(), panel()->slotEdit(0));
      QCOMPARE(panel()->slotEdit(0)->selectedText(), QStringLiteral("2400"));
      if (i == 0) QCOMPARE(keys.count - before, 4 + 4 + 4 + 3);
    }
    for (int i = 0; i < 10; ++i) {
      QCOMPARE(row(i).Solid, geometry::skCuboid);
      QCOMPARE(row(i).Texts[2], QString::number(1000 + 100 * i).toStdString());
      QCOMPARE(row(i).Texts[3], std::string());
      const long double volume = model()->list().Row(static_cast<std::size_t>(i)).Result.VolumeSubtotal;
      QVERIFY(std::fabs(static_cast<double>(volume) - 5.76 * (1 + 0.1 * i)) < 1e-9);
    }
    // 5.76 × (10 + 4.5) = 83.52 m³ in all; each element is one undoable step.
    QVERIFY(std::fabs(static_cast<double>(model()->list().Totals().Volume) - 83.52) < 1e-9);
    QCOMPARE(window()->undoStack()->count(), 10);
    window()->undoStack()->undo();
    QCOMPARE(model()->rowCount(), 9);
  }

  // Either spelling of 园 finds the solid, so do the English names and a part of one name; an
  // unknown or ambiguous name keeps the solid there was.
  void solidByEitherSpelling_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("solid");
    QTest::newRow("直园锥") << QStringLiteral("直园锥") << int(geometry::skRightCone);
    QTest::newRow("直圆锥") << QStringLiteral("直圆锥") << int(geometry::skRightCone);
    QTest::newRow("圆柱和空心圆柱") << QStringLiteral("圆柱和空心圆柱")
                                   << int(geometry::skCylinderAndTube);
    QTest::newRow("alias") << QStringLiteral("TUBE") << int(geometry::skCylinderAndTube);
    QTest::newRow("part") << QStringLiteral("圆台") << int(geometry::skConeFrustum);
    QTest::newRow("ambiguous") << QStringLiteral("锥") << int(geometry::skCuboid);
    QTest::newRow("unknown") << QStringLiteral("八面体") << int(geometry::skCuboid);
  }
  void solidByEitherSpelling() {
    QFETCH(QString, typed);
    QFETCH(int, solid);
    showWindow();
    pickSolid(typed);
    QCOMPARE(int(panel()->solid()), solid);
    QCOMPARE(panel()->solidBox()->currentText(),
             QString::fromStdString(
                 geometry::SolidCatalog::InfoOf(static_cast<geometry::TSolidKind>(solid))
                     .DisplayName));
    // The slots carry the solid's captions, the unused ones hidden.
    const auto& info = geometry::SolidCatalog::InfoOf(panel()->solid());
    for (int slot = 0; slot < geometry::kSlotCount; ++slot)
      QCOMPARE(panel()->slotEdit(slot)->isVisible(),
               slot < static_cast<int>(info.SlotCaptions.size()));
  }

  // The tube R=400 r=350 t=50 h=4200 mm ×8 is the hollow body, π(0.4² − 0.35²)·4.2 × 8 =
  // 3.958 m³, as qelvaro-calc and the import take it; typed with no wall it is the solid
  // cylinder, π·0.4²·4.2 = 2.111 m³.
  void tubeTakesTheLinesItsDimensionsDescribe() {
    showWindow();
    pickSolid(QStringLiteral("园柱和空心园柱"));
    const QStringList tube = {"400", "350", "50", "4200"};
    for (int slot = 0; slot < 4; ++slot) panel()->slotEdit(slot)->setText(tube[slot]);
    field<QLineEdit>("EntryCountEdit")->setText(QStringLiteral("8"));
    QVERIFY(panel()->addRow());
    QCOMPARE(row(0).VolumeLine, 3);
    QVERIFY(std::fabs(static_cast<double>(model()->list().Row(0).Result.VolumeSubtotal) -
                      8 * M_PI * (0.16 - 0.1225) * 4.2) < 1e-9);
    panel()->slotEdit(1)->setText(QStringLiteral("0"));
    panel()->slotEdit(2)->setText(QStringLiteral("0"));
    field<QLineEdit>("EntryCountEdit")->setText(QStringLiteral("1"));
    QVERIFY(panel()->addRow());
    QCOMPARE(row(1).VolumeLine, 0);
    QVERIFY(std::fabs(static_cast<double>(model()->list().Row(1).Result.VolumeSubtotal) -
                      M_PI * 0.16 * 4.2) < 1e-9);
  }

  // The main window's diagram of the chosen solid stands beside the slots, scaled down to the
  // panel's height with its proportions, named for screen readers, changing with the solid; a
  // picture that cannot be read leaves the box empty and the panel working.
  void diagramFollowsTheSolid() {
    const QString previous = QDir::currentPath();
    const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
    QDir::setCurrent(QStringLiteral(QELVARO_DATA_DIR));
    showWindow();
    QImage last;
    for (geometry::TSolidKind kind : {geometry::skCuboid, geometry::skSphere,
                                      geometry::skCylinderAndTube}) {
      panel()->setSolid(kind);
      const geometry::TSolidInfo& solid = geometry::SolidCatalog::InfoOf(kind);
      const QLabel* diagram = panel()->diagram();
      const QImage shown = diagram->pixmap().toImage();
      const QImage file(QString::fromStdString(solid.DiagramFile));  // read here independently
      QVERIFY(!file.isNull() && !shown.isNull());
      QVERIFY(diagram->isVisible());
      QVERIFY(shown.width() < file.width() && shown.height() < file.height());
      QVERIFY(shown.height() <= panel()->height());
      QVERIFY(std::fabs(double(shown.width()) / shown.height() -
                        double(file.width()) / file.height()) < 0.05);
      QVERIFY(diagram->accessibleName().contains(QString::fromStdString(solid.DisplayName)));
      QVERIFY(shown != last);
      last = shown;
    }
    // Beside the slots: on their line, to their right.
    const QWidget* slot = panel()->slotEdit(0);
    QVERIFY(panel()->diagram()->geometry().left() > slot->geometry().right());
    QVERIFY(panel()->diagram()->geometry().top() <= slot->geometry().bottom());

    QTemporaryDir empty;
    QDir::setCurrent(empty.path());
    pickSolid(QStringLiteral("长方体"));
    QCOMPARE(panel()->solid(), geometry::skCuboid);
    QVERIFY(panel()->diagram()->pixmap().isNull());
    QVERIFY(panel()->diagram()->toolTip().contains(QStringLiteral("无法读取")));
    panel()->slotEdit(0)->setText(QStringLiteral("1"));
    panel()->slotEdit(1)->setText(QStringLiteral("1"));
    panel()->slotEdit(2)->setText(QStringLiteral("1"));
    QVERIFY(panel()->addRow());
  }

  // Enter in the open completion list takes the solid, the one picked there or else the one
  // the typed part names, and goes on to its first slot, empty (another solid's dimensions are
  // not carried over), ready to type.
  void solidPickedFromTheCompletionList_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pick");
    QTest::newRow("picked in the list") << QStringLiteral("球") << true;
    QTest::newRow("typed part, nothing picked") << QStringLiteral("球缺") << false;
  }
  void solidPickedFromTheCompletionList() {
    QFETCH(QString, typed);
    QFETCH(bool, pick);
    showWindow();
    panel()->slotEdit(0)->setText(QStringLiteral("2400"));
    QComboBox* box = panel()->solidBox();
    box->setFocus();
    box->lineEdit()->setText(typed);
    QCompleter* completer = box->completer();
    completer->setCompletionPrefix(typed);
    completer->complete();
    QTRY_VERIFY(completer->popup()->isVisible());
    if (pick) completer->popup()->setCurrentIndex(completer->completionModel()->index(0, 0));
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    const geometry::TSolidKind expected = pick ? geometry::skSphere : geometry::skSphericalCap;
    QCOMPARE(panel()->solid(), expected);
    QTRY_COMPARE(focused(), panel()->slotEdit(0));
    QCOMPARE(panel()->slotEdit(0)->text(), QString());
    if (!pick) return;
    TKeyboard keys;
    keys.type(focused(), QStringLiteral("500"));
    keys.press(focused(), Qt::Key_Return);
    QCOMPARE(model()->rowCount(), 1);
    QCOMPARE(row(0).Solid, geometry::skSphere);
    QCOMPARE(row(0).Texts[0], std::string("500"));
  }

  // Digits and signs a Chinese input method types full-width are taken as ASCII.
  void fullWidthDigits() {
    showWindow();
    pickSolid(QStringLiteral("长方体"));
    panel()->slotEdit(0)->setText(QStringLiteral("２４００"));
    panel()->slotEdit(1)->setText(QStringLiteral("１２００．５"));
    panel()->slotEdit(2)->setText(QStringLiteral("３００"));
    field<QLineEdit>("EntryCountEdit")->setText(QStringLiteral("１２"));
    field<QLineEdit>("EntryLossEdit")->setText(QStringLiteral("１．０５"));
    QVERIFY(panel()->addRow());
    QCOMPARE(row(0).Texts[0], std::string("2400"));
    QCOMPARE(row(0).Texts[1], std::string("1200.5"));
    QCOMPARE(row(0).Count, 12);
    QCOMPARE(row(0).LossFactor, 1.05);
  }

  // A selected row fills the panel; 修改本行 writes the panel back, one undoable step, keeping
  // what the panel does not show.
  void selectedRowShownAndWrittenBack() {
    showWindow();
    pickSolid(QStringLiteral("球"));
    panel()->slotEdit(0)->setText(QStringLiteral("1"));
    field<QLineEdit>("EntryElementEdit")->setText(QStringLiteral("S1"));
    QComboBox* unit = field<QComboBox>("EntryUnitBox");
    unit->setCurrentIndex(2);  // m
    QVERIFY(panel()->addRow());
    pickSolid(QStringLiteral("长方体"));
    for (int slot = 0; slot < 3; ++slot) panel()->slotEdit(slot)->setText(QStringLiteral("2"));
    field<QLineEdit>("EntryElementEdit")->setText(QStringLiteral("T1"));
    QVERIFY(panel()->addRow());

    window()->table()->setCurrentIndex(model()->index(0, lcElement));
    QCOMPARE(panel()->solid(), geometry::skSphere);
    QCOMPARE(panel()->slotEdit(0)->text(), QStringLiteral("1"));
    QCOMPARE(field<QLineEdit>("EntryElementEdit")->text(), QStringLiteral("S1"));
    QCOMPARE(unit->currentText(), QStringLiteral("m"));

    field<QLineEdit>("EntryCountEdit")->setText(QStringLiteral("3"));
    field<QLineEdit>("EntryNoteEdit")->setText(QStringLiteral("三个"));
    const int steps = window()->undoStack()->count();
    QTest::mouseClick(field<QPushButton>("EntryUpdateButton"), Qt::LeftButton);
    QCOMPARE(model()->rowCount(), 2);
    QCOMPARE(row(0).Count, 3);
    QCOMPARE(row(0).Note, std::string("三个"));
    QCOMPARE(row(1).Element, std::string("T1"));
    QCOMPARE(window()->undoStack()->count(), steps + 1);
    // 4/3·π·1³ × 3 = 12.566 m³
    QVERIFY(std::fabs(static_cast<double>(model()->list().Row(0).Result.VolumeSubtotal) -
                      4 * M_PI) < 1e-9);
    window()->undoStack()->undo();
    QCOMPARE(row(0).Count, 1);
  }

  // A material of the table brings its density; a new one joins the table with the density
  // typed beside it, and leaves it again with the undo. A new section is the row's.
  void materialsAndSections() {
    showWindow();
    pickSolid(QStringLiteral("长方体"));
    for (int slot = 0; slot < 3; ++slot) panel()->slotEdit(slot)->setText(QStringLiteral("1000"));
    QComboBox* material = field<QComboBox>("EntryMaterialBox");
    QLineEdit* density = field<QLineEdit>("EntryDensityEdit");
    material->setFocus();
    material->setEditText(QStringLiteral("钢材"));
    QTest::keyClick(material, Qt::Key_Return);  // Enter in any field adds the row
    QCOMPARE(model()->rowCount(), 1);
    QCOMPARE(density->text(), QStringLiteral("7850"));
    QCOMPARE(row(0).Density, std::optional<double>(7850));
    QVERIFY(std::fabs(static_cast<double>(*model()->list().Row(0).Result.Mass) - 7.85) < 1e-9);

    material->setEditText(QStringLiteral("C30混凝土"));
    density->setText(QStringLiteral("2450"));
    field<QComboBox>("EntrySectionBox")->setEditText(QStringLiteral("基础"));
    const std::size_t materials = model()->list().Materials().size();
    QVERIFY(panel()->addRow());
    QCOMPARE(row(1).Material, std::string("C30混凝土"));
    QCOMPARE(row(1).Section, std::string("基础"));
    QCOMPARE(model()->list().Materials().size(), materials + 1);
    QVERIFY(takeoff::FindMaterial(model()->list().Materials(), "C30混凝土") != nullptr);
    QCOMPARE(material->findText(QStringLiteral("C30混凝土")) >= 0, true);
    window()->undoStack()->undo();
    QCOMPARE(model()->rowCount(), 1);
    QCOMPARE(model()->list().Materials().size(), materials);
  }

  // Input that cannot be a row adds nothing and says why, in Chinese.
  void refusedInput_data() {
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("why");
    QTest::newRow("empty slot") << QString() << QStringLiteral("1") << QString();
    QTest::newRow("letters") << QStringLiteral("3x") << QStringLiteral("1")
                             << QStringLiteral("“3x”不是有效的数字");
    QTest::newRow("count") << QStringLiteral("3") << QStringLiteral("2.5")
                           << QStringLiteral("数量“2.5”不是整数");
    QTest::newRow("no count") << QStringLiteral("3") << QStringLiteral("0") << QString();
  }
  void refusedInput() {
    QFETCH(QString, slot);
    QFETCH(QString, count);
    QFETCH(QString, why);
    showWindow();
    pickSolid(QStringLiteral("长方体"));
    panel()->slotEdit(0)->setText(QStringLiteral("1"));
    panel()->slotEdit(1)->setText(QStringLiteral("1"));
    panel()->slotEdit(2)->setText(slot);
    field<QLineEdit>("EntryCountEdit")->setText(count);
    QVERIFY(!panel()->addRow());
    QCOMPARE(model()->rowCount(), 0);
    QVERIFY2(status().startsWith(QStringLiteral("未加入：")), qPrintable(status()));
    if (!why.isEmpty()) QVERIFY2(status().contains(why), qPrintable(status()));
  }

  // Every field has a name for assistive technology; the panel hides and the window remembers.
  void namedFieldsAndRememberedPanel() {
    showWindow();
    pickSolid(QStringLiteral("园柱和空心园柱"));
    for (QWidget* widget : panel()->findChildren<QWidget*>()) {
      if (!widget->isVisible() || widget->focusPolicy() == Qt::NoFocus) continue;
      if (qobject_cast<QLabel*>(widget) != nullptr) continue;
      if (widget->parentWidget() != panel()) continue;  // the combo boxes' own line edits
      QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
    }
    QCOMPARE(panel()->slotEdit(0)->accessibleName(), QStringLiteral("尺寸 R"));
    QAction* toggle = window()->findChild<QAction*>(QStringLiteral("EntryPanelAction"));
    QVERIFY(toggle != nullptr);
    QVERIFY(toggle->isChecked());
    toggle->trigger();
    QVERIFY(!panel()->isVisible());
    TListWindow::DestroyInstance();
    showWindow();
    QVERIFY(!panel()->isVisible());
    QVERIFY(!window()->findChild<QAction*>(QStringLiteral("EntryPanelAction"))->isChecked());
    window()->findChild<QAction*>(QStringLiteral("EntryPanelAction"))->trigger();
    QVERIFY(panel()->isVisible());
  }

  // Every Alt+letter of the window does one thing: the menu bar's titles, the panel's and the
  // window's labels and buttons share no letter, and no menu names one letter twice (Qt then
  // cycles between the entries instead of acting).
  void mnemonicsAreUnambiguous() {
    showWindow();
    QMultiMap<QKeySequence, QString> windowKeys;
    for (QAction* title : window()->menuBar()->actions())
      if (title->isVisible()) windowKeys.insert(QKeySequence::mnemonic(title->text()), title->text());
    for (QLabel* label : window()->findChildren<QLabel*>())
      if (label->isVisible() && label->buddy() != nullptr)
        windowKeys.insert(QKeySequence::mnemonic(label->text()), label->text());
    for (QAbstractButton* button : window()->findChildren<QAbstractButton*>())
      if (button->isVisible())
        windowKeys.insert(QKeySequence::mnemonic(button->text()), button->text());
    QStringList clashes;
    for (const QKeySequence& key : windowKeys.uniqueKeys())
      if (!key.isEmpty() && windowKeys.count(key) > 1) clashes << windowKeys.values(key).join(u'/');
    for (QAction* title : window()->menuBar()->actions()) {
      QMultiMap<QKeySequence, QString> menuKeys;
      if (title->menu() == nullptr) continue;
      for (QAction* entry : title->menu()->actions())
        if (entry->isVisible() && !entry->isSeparator())
          menuKeys.insert(QKeySequence::mnemonic(entry->text()), entry->text());
      for (const QKeySequence& key : menuKeys.uniqueKeys())
        if (!key.isEmpty() && menuKeys.count(key) > 1)
          clashes << title->text() + u':' + menuKeys.values(key).join(u'/');
    }
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("; "))));
  }

  // Fill down over a selection: the first row's 数量 over the others when that column is
  // selected; 单位, 材料 with its density, 损耗系数 and 分部 too when whole rows are; each one
  // undoable step.
  void fillDownOverTheSelection() {
    showWindow();
    pickSolid(QStringLiteral("长方体"));
    for (int slot = 0; slot < 3; ++slot) panel()->slotEdit(slot)->setText(QStringLiteral("1000"));
    field<QLineEdit>("EntryCountEdit")->setText(QStringLiteral("4"));
    field<QComboBox>("EntryMaterialBox")->setEditText(QStringLiteral("钢材"));
    field<QLineEdit>("EntryDensityEdit")->setText(QStringLiteral("7850"));
    field<QComboBox>("EntrySectionBox")->setEditText(QStringLiteral("基础"));
    field<QLineEdit>("EntryLossEdit")->setText(QStringLiteral("1.02"));
    QVERIFY(panel()->addRow());
    field<QLineEdit>("EntryCountEdit")->setText(QStringLiteral("1"));
    field<QComboBox>("EntryMaterialBox")->setEditText(QStringLiteral("无"));
    field<QLineEdit>("EntryDensityEdit")->clear();
    field<QComboBox>("EntrySectionBox")->setEditText(QString());
    field<QLineEdit>("EntryLossEdit")->setText(QStringLiteral("1"));
    for (int i = 0; i < 3; ++i) QVERIFY(panel()->addRow());
    QTableView* table = window()->table();
    table->setFocus();
    const int steps = window()->undoStack()->count();

    // The 数量 column of rows 1 to 3 (0-based 0..2): 4 m³ each, row 4 left as it was.
    table->selectionModel()->select(QItemSelection(model()->index(0, lcCount), model()->index(2, lcCount)),
                                    QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(table, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(row(1).Count, 4);
    QCOMPARE(row(2).Count, 4);
    QCOMPARE(row(3).Count, 1);
    QCOMPARE(row(1).Material, std::string("无"));  // only the selected column
    QCOMPARE(window()->undoStack()->count(), steps + 1);
    QVERIFY(std::fabs(static_cast<double>(model()->list().Totals().Volume) - 13.08) < 1e-9);  // 4 × 1.02 + 4 + 4 + 1

    // Whole rows 1 and 4: everything but the dimensions and the name.
    table->selectionModel()->clearSelection();
    for (int at : {0, 3})
      table->selectionModel()->select(
          QItemSelection(model()->index(at, 0), model()->index(at, kListColumnCount - 1)),
          QItemSelectionModel::Select);
    QTest::keyClick(table, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(row(3).Count, 4);
    QCOMPARE(row(3).Material, std::string("钢材"));
    QCOMPARE(row(3).Density, std::optional<double>(7850));
    QCOMPARE(row(3).LossFactor, 1.02);
    QCOMPARE(row(3).Section, std::string("基础"));
    QCOMPARE(row(3).Texts, row(0).Texts);
    QCOMPARE(window()->undoStack()->count(), steps + 2);
    window()->undoStack()->undo();
    QCOMPARE(row(3).Count, 1);
    QCOMPARE(row(3).Material, std::string("无"));
    QCOMPARE(row(3).Section, std::string());
    window()->undoStack()->undo();
    QCOMPARE(row(1).Count, 1);
  }

  // The panel's row goes in above the selected row; Ctrl+Shift+D duplicates the selection.
  void insertsAboveAndDuplicates() {
    showWindow();
    pickSolid(QStringLiteral("球"));
    for (const char* element : {"A", "B"}) {
      panel()->slotEdit(0)->setText(QStringLiteral("1"));
      field<QLineEdit>("EntryElementEdit")->setText(QString::fromLatin1(element));
      QVERIFY(panel()->addRow());
    }
    QTableView* table = window()->table();
    table->setFocus();
    table->selectionModel()->select(QItemSelection(model()->index(1, 0), model()->index(1, 0)),
                                    QItemSelectionModel::ClearAndSelect);
    field<QLineEdit>("EntryElementEdit")->setText(QStringLiteral("上"));
    window()->findChild<QAction*>(QStringLiteral("InsertAboveAction"))->trigger();
    QCOMPARE(model()->rowCount(), 3);
    QCOMPARE(row(1).Element, std::string("上"));
    QCOMPARE(row(2).Element, std::string("B"));
    table->setFocus();
    table->selectionModel()->select(QItemSelection(model()->index(0, 0), model()->index(1, 0)),
                                    QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(table, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(model()->rowCount(), 5);
    QCOMPARE(row(2).Element, std::string("A"));
    QCOMPARE(row(3).Element, std::string("上"));
  }
};

QELVARO_REGISTER_TEST(TestListEntryPanel);
#include "list_entry_panel_test.moc"
