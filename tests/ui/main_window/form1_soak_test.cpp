// A long random use of the main window: picks, typing (refused characters too), computes by
// button and by Enter, pointer moves over every control, timer ticks, the About window opened
// and closed, and diagram files removed, damaged and put back between picks. After every event
// the window must still show what a user relies on; the test keeps its own account of the
// memos, the slot texts and the picture, and any difference is a failure.
//
// QELVARO_SOAK_EVENTS sets the number of events (a short run by default), QELVARO_SOAK_SEED the
// seed; both are printed at the end, and with a failure, so the run can be replayed.
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>

#include "geometry/calc_frame.h"
#include "geometry/shown_text.h"
#include "geometry/solid_catalog.h"
#include "test_registry.h"
#include "tests/support/same_picture.h"
#include "ui/main_window/about_window.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/slot_key_filter.h"
#include "ui/toolkit/bitmap_file.h"
#include "ui/toolkit/date_time_text.h"
#include "ui/toolkit/error_box.h"
#include "ui_test_support.h"

namespace {

constexpr int kDefaultEvents = 10000;
constexpr unsigned kDefaultSeed = 20240917;

int EnvironmentNumber(const char* name, int fallback) {
  bool ok = false;
  const int value = qEnvironmentVariableIntValue(name, &ok);
  return ok && value > 0 ? value : fallback;
}

QString Composite(const std::string& text) {
  return QString::fromStdString(geometry::ShownText(text));
}

// One key a user may press in an input slot, and the character it types (none for keys that
// only move the caret).
struct TSlotKey {
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers;
  QString Text;
  std::optional<QChar> Typed;
};

std::vector<TSlotKey> SlotKeys() {
  std::vector<TSlotKey> keys;
  for (char c : std::string("0123456789-.-.0123456789-.")) {
    keys.push_back({Qt::Key(c), Qt::NoModifier, QString(QChar(c)), QChar(c)});
  }
  for (char c : std::string("aeEx +,/*")) {  // refused, each with a beep
    keys.push_back(
        {Qt::Key(QChar(c).toUpper().unicode()), Qt::NoModifier, QString(QChar(c)), QChar(c)});
  }
  for (QChar c : QStringLiteral("长，")) keys.push_back({Qt::Key_unknown, {}, QString(c), c});
  keys.push_back({Qt::Key_Backspace, {}, QStringLiteral("\b"), QChar(8)});
  keys.push_back({Qt::Key_Backspace, {}, QStringLiteral("\b"), QChar(8)});
  keys.push_back({Qt::Key_H, Qt::ControlModifier, {}, QChar(8)});   // Ctrl+H, a backspace
  keys.push_back({Qt::Key_V, Qt::ControlModifier, {}, QChar(22)});  // paste, refused
  keys.push_back({Qt::Key_C, Qt::ControlModifier, {}, QChar(3)});   // copy, refused
  keys.push_back({Qt::Key_A, Qt::ControlModifier, {}, QChar(1)});   // select all, refused
  keys.push_back({Qt::Key_Escape, {}, {}, QChar(27)});
  for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End})
    keys.push_back({key, {}, {}, std::nullopt});
  return keys;
}

// How a diagram file is spoiled between picks.
enum class TDamage { Remove, ZeroLength, Cut, CorruptHeader, Text, Restore };

}  // namespace

class TestForm1Soak : public TWindowTest {
  Q_OBJECT

  std::mt19937 random_;
  std::vector<TSlotKey> keys_ = SlotKeys();
  std::map<QString, QByteArray> originals_;  // the data folder's diagrams, by file name
  std::deque<QString> recent_;               // the last events, for a failure's report

  // The account kept alongside the window.
  std::array<QStringList, 3> memos_;
  std::array<QString, 8> slotTexts_;
  qint64 pictureKey_ = 0;
  std::size_t boxesSeen_ = 0;
  int beepsSeen_ = 0;
  bool aboutSeenOpen_ = false;
  std::map<QString, int> tally_;  // how often each outcome came up, for the closing line

  std::array<toolkit::TKeyEdit*, 8> edits() const {
    return {form_->Edit1, form_->Edit2, form_->Edit3, form_->Edit4,
            form_->Edit5, form_->Edit6, form_->Edit7, form_->Edit8};
  }
  std::array<QLabel*, 8> slotLabels() const {
    return {form_->s1, form_->s2, form_->s3, form_->s4, form_->s5, form_->s6, form_->s7, form_->s8};
  }
  std::array<toolkit::TLineMemo*, 3> memos() const {
    return {form_->Memo1, form_->Memo2, form_->Memo3};
  }
  const geometry::TSolidInfo* shownSolid() const {
    return geometry::SolidCatalog::FindByDisplayName(form_->ComboBox1->currentText().toStdString());
  }
  int below(int bound) { return static_cast<int>(random_() % static_cast<unsigned>(bound)); }
  static QStringList Lines(const toolkit::TLineMemo* memo) {
    QStringList lines;
    for (int i = 0; i < memo->lineCount(); ++i) lines << memo->line(i);
    return lines;
  }
  void note(const QString& event) {
    recent_.push_back(event);
    if (recent_.size() > 12) recent_.pop_front();
  }
  void takeAccount() {
    for (int m = 0; m < 3; ++m) memos_[m] = Lines(memos()[m]);
    for (int i = 0; i < 8; ++i) slotTexts_[i] = edits()[i]->text();
    pictureKey_ = form_->Image1->picture().cacheKey();
    boxesSeen_ = boxes_->boxes().size();
    beepsSeen_ = desktop_->beeps();
  }
  // The boxes requested since the last event.
  std::vector<toolkit::TMessageBoxRequest> newBoxes() {
    const auto& all = boxes_->boxes();
    std::vector<toolkit::TMessageBoxRequest> fresh(all.begin() + static_cast<long>(boxesSeen_),
                                                   all.end());
    boxesSeen_ = all.size();
    return fresh;
  }

  // ---- the events; each updates the account with what it should change

  void pick() {
    const auto& solids = geometry::SolidCatalog::All();
    const geometry::TSolidInfo& solid = solids[below(static_cast<int>(solids.size()))];
    note(QStringLiteral("pick %1").arg(solid.Kind));
    const std::optional<QImage> expected = expectedDiagram(solid);
    PickItem(form_->ComboBox1, QString::fromStdString(solid.DisplayName));
    checkSelection(solid, expected);
  }

  // Up or Down on the focused combo box: a pick from the keyboard, or nothing at either end.
  void pickByKey() {
    const bool down = below(2) == 0;
    note(down ? QStringLiteral("combo Down") : QStringLiteral("combo Up"));
    const int before = form_->ComboBox1->currentIndex();
    const int count = form_->ComboBox1->count();
    const int after = down ? std::min(before + 1, count - 1) : (before <= 0 ? before : before - 1);
    const geometry::TSolidInfo* solid = after < 0
                                            ? nullptr
                                            : geometry::SolidCatalog::FindByDisplayName(
                                                  form_->ComboBox1->itemText(after).toStdString());
    const std::optional<QImage> expected =
        solid != nullptr ? expectedDiagram(*solid) : std::optional<QImage>();
    form_->ComboBox1->setFocus();
    QTest::keyClick(form_->ComboBox1, down ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(form_->ComboBox1->currentIndex(), after);
    if (after == before) {
      QVERIFY(newBoxes().empty());
      return;
    }
    checkSelection(*solid, expected);
  }

  // What loading the solid's diagram gives right now: the picture, or nothing on a failure.
  std::optional<QImage> expectedDiagram(const geometry::TSolidInfo& solid) {
    try {
      return toolkit::LoadBitmapFile(QString::fromStdString(solid.DiagramFile));
    } catch (const toolkit::BitmapFileError&) {
      return std::nullopt;
    }
  }

  void checkSelection(const geometry::TSolidInfo& solid, const std::optional<QImage>& expected) {
    const auto boxes = newBoxes();
    const int shown = static_cast<int>(solid.SlotCaptions.size());
    for (int i = 0; i < shown; ++i) slotTexts_[i].clear();
    QCOMPARE(form_->focusWidget(), static_cast<QWidget*>(form_->Edit1));
    if (!expected) {  // an error box, an empty picture, and the rest of the view as usual
      QCOMPARE(boxes.size(), 1u);
      QCOMPARE(boxes.front().Icon, QMessageBox::Critical);
      QString message;
      try {
        toolkit::LoadBitmapFile(QString::fromStdString(solid.DiagramFile));
      } catch (const toolkit::BitmapFileError& error) {
        message = toolkit::ErrorBoxText(error.what());
      }
      QCOMPARE(boxes.front().Text, message);
      QVERIFY(form_->Image1->picture().isNull());
      ++tally_[QStringLiteral("failed picks")];
    } else {
      QVERIFY(boxes.empty());
      ++tally_[QStringLiteral("picks")];
    }
    if (!SamePicture(form_->Image1->picture(), expected.value_or(QImage()))) {
      // Keeps the file that loaded as two different pictures, for the report.
      const QString kept = QDir::temp().filePath(QStringLiteral("qelvaro-soak-unstable.bmp"));
      QFile::remove(kept);
      QFile::copy(QString::fromStdString(solid.DiagramFile), kept);
      QFAIL(qPrintable(QStringLiteral("%1 loads as different pictures; kept as %2")
                           .arg(QString::fromStdString(solid.DiagramFile), kept)));
    }
    pictureKey_ = form_->Image1->picture().cacheKey();
    for (int line : solid.BlankedResultLines) memos_[2][line].clear();
    for (int i = 0; i < geometry::kLegendLineCount; ++i)
      memos_[0][i] = Composite(solid.LegendLines[i]);
    for (int i = 0; i < geometry::kFormulaLineCount; ++i)
      memos_[1][i] = Composite(solid.FormulaLines[i]);
  }

  void type() {
    std::vector<toolkit::TKeyEdit*> visible;
    for (toolkit::TKeyEdit* edit : edits()) {
      if (edit->isVisibleTo(form_.get())) visible.push_back(edit);
    }
    if (visible.empty()) return pickByKey();
    toolkit::TKeyEdit* edit = visible[below(static_cast<int>(visible.size()))];
    const TSlotKey& key = keys_[below(static_cast<int>(keys_.size()))];
    note(QStringLiteral("key %1 '%2' into %3")
             .arg(static_cast<int>(key.Key), 0, 16)
             .arg(key.Typed ? QString(*key.Typed) : QString())
             .arg(edit->objectName()));
    if (form_->focusWidget() != edit) edit->setFocus();

    QString expected = edit->text();
    int cursor = edit->cursorPosition();
    const bool refused = key.Typed && !IsSlotCharacter(*key.Typed);
    if (key.Typed && !refused) {
      if (edit->hasSelectedText()) {
        cursor = edit->selectionStart();
        expected.remove(cursor, edit->selectedText().size());
        if (*key.Typed != QChar(8)) expected.insert(cursor, *key.Typed);
      } else if (*key.Typed == QChar(8)) {
        if (cursor > 0) expected.remove(cursor - 1, 1);
      } else {
        expected.insert(cursor, *key.Typed);
      }
    }
    QTest::sendKeyEvent(QTest::Click, edit, key.Key, key.Text, key.Modifiers);

    QCOMPARE(edit->text(), expected);
    QCOMPARE(desktop_->beeps() - beepsSeen_, refused ? 1 : 0);
    ++tally_[refused ? QStringLiteral("refused keys") : QStringLiteral("keys")];
    beepsSeen_ = desktop_->beeps();
    slotTexts_[edit->objectName().mid(4).toInt() - 1] = expected;
  }

  // Button1 by the mouse, or Enter in the focused control; either runs the shown solid's
  // calculator on all eight slot texts.
  void compute() {
    const bool byEnter = below(2) == 0;
    QWidget* focus = form_->focusWidget();
    note(byEnter ? QStringLiteral("Enter in %1").arg(focus ? focus->objectName() : "nothing")
                 : QStringLiteral("Button1"));
    int clicks = 0;
    const QMetaObject::Connection counter =
        connect(form_->Button1, &QPushButton::clicked, this, [&clicks] { ++clicks; });
    if (byEnter && focus != nullptr)
      QTest::keyClick(focus, Qt::Key_Return);
    else
      QTest::mouseClick(form_->Button1, Qt::LeftButton);
    disconnect(counter);
    if (byEnter && qobject_cast<QLineEdit*>(focus) != nullptr) QCOMPARE(clicks, 1);
    QVERIFY(clicks <= 1);
    const auto boxes = newBoxes();
    const geometry::TSolidInfo* solid = shownSolid();
    if (clicks == 0 || solid == nullptr) {
      QVERIFY(boxes.empty());
      return;
    }
    geometry::TSlotTexts texts;
    for (int i = 0; i < 8; ++i) texts[i] = slotTexts_[i].toStdString();
    geometry::TCalcOutcome outcome;
    try {
      outcome = geometry::ComputeSolid(*solid, texts);
    } catch (const geometry::CalcError& error) {  // nothing written, the error box shown
      QCOMPARE(boxes.size(), 1u);
      QCOMPARE(boxes.front().Icon, QMessageBox::Critical);
      QCOMPARE(boxes.front().Text, toolkit::ErrorBoxText(error.what()));
      ++tally_[QStringLiteral("failed computes")];
      return;
    }
    if (outcome.MissingInput) {  // nothing written, the warning shown, Edit1 focused
      QCOMPARE(boxes.size(), 1u);
      QCOMPARE(boxes.front().Icon, QMessageBox::Warning);
      QCOMPARE(boxes.front().Text, QStringLiteral("必须在输入框中输入数据"));
      QCOMPARE(form_->focusWidget(), static_cast<QWidget*>(form_->Edit1));
      ++tally_[QStringLiteral("missing inputs")];
      return;
    }
    QVERIFY(boxes.empty());
    ++tally_[QStringLiteral("computes")];
    for (const geometry::TResultLine& line : outcome.ResultLines)
      memos_[2][line.LineIndex] = Composite(geometry::LineText(line));
  }

  // The pointer onto a random point of a random visible control (or of the window). The
  // advert line shows over its group's own surface, lights over itself, hides over the
  // panels' and window's own surface, and stays as it was over everything else.
  void movePointer() {
    QList<QWidget*> controls = form_->findChildren<QWidget*>();
    controls.removeIf([this](QWidget* w) { return !w->isVisibleTo(form_.get()); });
    controls.append(form_.get());
    QWidget* over = controls[below(static_cast<int>(controls.size()))];
    const QPoint local(below(std::max(1, over->width())), below(std::max(1, over->height())));
    const QPoint at = over->mapTo(form_.get(), local);
    note(QStringLiteral("move over %1 at %2,%3").arg(over->objectName()).arg(at.x()).arg(at.y()));
    const QWidget* under = ControlAt(form_.get(), at);
    const QString before = advertState();
    // By way of a point off the window, so that the pointer always moves, even onto the
    // point where it already is.
    MovePointer(form_.get(), {-50, -50});
    MovePointer(form_.get(), at);
    ++tally_[QStringLiteral("pointer moves")];
    const QString name = under->objectName();
    if (under == form_.get() || name == "Panel1" || name == "Panel2" || name == "Panel3")
      QCOMPARE(advertState(), QStringLiteral("hidden"));
    else if (name == "GroupBox5")
      QCOMPARE(advertState(), QStringLiteral("shown"));
    else if (name == "Label3")
      QCOMPARE(advertState(), QStringLiteral("lit"));
    else
      QCOMPARE(advertState(), before);
  }

  // The innermost control whose area holds `at` (in the window's coordinates). Unlike
  // QWidget::childAt it counts controls that take no pointer input, such as the bevel around
  // the clock: they too cover the surface of what lies beneath.
  static const QWidget* ControlAt(const QWidget* window, QPoint at) {
    const QWidget* container = window;
    QPoint position = at;
    for (bool found = true; found;) {
      found = false;
      const QObjectList& children = container->children();
      for (auto child = children.rbegin(); child != children.rend(); ++child) {  // topmost first
        const auto* control = qobject_cast<const QWidget*>(*child);
        if (control == nullptr || control->isWindow() || control->isHidden() ||
            !control->geometry().contains(position))
          continue;
        position -= control->pos();
        container = control;
        found = true;
        break;
      }
    }
    return container;
  }

  QString advertState() const {
    QLabel* advert = form_->Label3;
    if (advert->isHidden() && form_->Label4->isHidden()) return QStringLiteral("hidden");
    if (advert->isHidden() || form_->Label4->isHidden()) return QStringLiteral("half shown");
    const bool lit = advert->font().bold();
    return lit ? QStringLiteral("lit") : QStringLiteral("shown");
  }

  void tick() {
    if (below(2) == 0) {
      // Whatever came before, a blink changes the About panel's colour to gray or green; the
      // exact sequence is the About panel test's.
      note(QStringLiteral("Timer1"));
      const QColor before = form_->Panel4->color();
      Tick(form_->Timer1);
      const QColor after = form_->Panel4->color();
      QVERIFY(after != before);
      QVERIFY(after == QColor(128, 128, 128) || after == QColor(0, 128, 0));
    } else {
      note(QStringLiteral("Timer2"));
      const QDateTime now = QDateTime(QDate(2024, 1 + below(12), 1 + below(28)),
                                      QTime(below(24), below(60), below(60)));
      desktop_->setNow(now);
      Tick(form_->Timer2);
      QCOMPARE(form_->Label5->text(), toolkit::DateTimeText(now, QLocale::system()));
    }
  }

  // A left click on the About panel opens the About window modally; the next turn of its
  // modal loop closes it again, so no run can hang on it.
  void openAbout() {
    note(QStringLiteral("About"));
    aboutSeenOpen_ = false;
    QTimer::singleShot(0, this, [this] {
      aboutSeenOpen_ = about_->isVisible() && QApplication::activeModalWidget() == about_.get();
      about_->close();
    });
    QTest::mouseClick(form_->Panel4, Qt::LeftButton);
    QVERIFY(aboutSeenOpen_);
    ++tally_[QStringLiteral("About windows")];
    QVERIFY(about_->isHidden());
    QCOMPARE(form_->Panel4->bevelOuter(), toolkit::TBevelCut::Raised);
    QVERIFY(newBoxes().empty());
  }

  void spoilDiagram() {
    const auto& solids = geometry::SolidCatalog::All();
    const QString name =
        QString::fromStdString(solids[below(static_cast<int>(solids.size()))].DiagramFile);
    // Half of the time a spoiled file is put back, so most picks still find their diagram.
    const int roll = below(10);
    const auto damage = roll < 5 ? TDamage::Restore : static_cast<TDamage>(roll - 5);
    note(QStringLiteral("damage %1 of %2").arg(static_cast<int>(damage)).arg(name));
    const QByteArray& original = originals_.at(name);
    QByteArray bytes = original;
    switch (damage) {
      case TDamage::Remove:
        directory_->removeFile(name);
        return;
      case TDamage::ZeroLength:
        bytes.clear();
        break;
      case TDamage::Cut:
        bytes.truncate(1 + below(static_cast<int>(original.size()) - 1));
        break;
      case TDamage::CorruptHeader:
        for (int flips = 1 + below(3); flips > 0; --flips)
          bytes[2 + below(52)] = static_cast<char>(random_());
        break;
      case TDamage::Text:
        bytes = "not a picture\n";
        break;
      case TDamage::Restore:
        break;
    }
    directory_->writeFile(name, bytes);
  }

  // ---- what holds after every event

  void checkInvariants() {
    const std::array<int, 3> lineCounts{geometry::kLegendLineCount, geometry::kFormulaLineCount,
                                        geometry::kResultLineCount};
    for (int m = 0; m < 3; ++m) {
      QCOMPARE(memos()[m]->lineCount(), lineCounts[m]);
      QCOMPARE(Lines(memos()[m]), memos_[m]);
    }
    const geometry::TSolidInfo* solid = shownSolid();
    const int shown = solid == nullptr ? 0 : static_cast<int>(solid->SlotCaptions.size());
    for (int i = 0; i < 8; ++i) {
      QCOMPARE(edits()[i]->isVisibleTo(form_.get()), i < shown);
      QCOMPARE(slotLabels()[i]->isVisibleTo(form_.get()), i < shown);
      if (i < shown) QCOMPARE(slotLabels()[i]->text(), Composite(solid->SlotCaptions[i]));
      QCOMPARE(edits()[i]->text(), slotTexts_[i]);
    }
    QCOMPARE(form_->Image1->picture().cacheKey(), pictureKey_);
    QVERIFY(newBoxes().empty());
    QCOMPARE(desktop_->beeps(), beepsSeen_);
    QVERIFY(advertState() != QStringLiteral("half shown"));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
  }

  void oneEvent() {
    const int roll = below(1000);
    if (roll < 50)
      pick();
    else if (roll < 65)
      pickByKey();
    else if (roll < 565)
      type();
    else if (roll < 645)
      compute();
    else if (roll < 865)
      movePointer();
    else if (roll < 945)
      tick();
    else if (roll < 948)
      openAbout();
    else
      spoilDiagram();
  }

 private slots:
  void init() {
    QVERIFY(openMainWindow(TAboutWindow::With));
    directory_->copyFilesFrom(QStringLiteral(QELVARO_DATA_DIR));
    for (const geometry::TSolidInfo& solid : geometry::SolidCatalog::All()) {
      const QString name = QString::fromStdString(solid.DiagramFile);
      QFile file(name);
      QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
      originals_[name] = file.readAll();
    }
  }
  void cleanup() {
    destroyWindows();
  }

  void randomUseKeepsTheWindowConsistent() {
    const int events = EnvironmentNumber("QELVARO_SOAK_EVENTS", kDefaultEvents);
    const auto seed = static_cast<unsigned>(EnvironmentNumber("QELVARO_SOAK_SEED", kDefaultSeed));
    random_.seed(seed);
    takeAccount();
    for (int event = 1; event <= events; ++event) {
      oneEvent();
      if (!QTest::currentTestFailed()) {
        QCoreApplication::processEvents();
        checkInvariants();
      }
      if (QTest::currentTestFailed()) {
        qInfo("soak failed at event %d of %d, seed %u; the last events:", event, events, seed);
        for (const QString& recent : recent_) qInfo("  %s", qPrintable(recent));
        return;
      }
    }
    QStringList tally;
    for (const auto& [outcome, count] : tally_)
      tally << QStringLiteral("%1 %2").arg(count).arg(outcome);
    qInfo("soak: %d events, seed %u (%s)", events, seed, qPrintable(tally.join(u", ")));
  }
};
QELVARO_REGISTER_TEST(TestForm1Soak);

#include "form1_soak_test.moc"
