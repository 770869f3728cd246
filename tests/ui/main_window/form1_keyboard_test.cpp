// Keyboard and context-menu behaviour of Form1: Enter presses the default button, Tab visits
// only the visible edits, the edits and the first two memos open no menu, Memo3 opens its
// standard one.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <memory>

#include "test_registry.h"
#include "ui/main_window/main_window.h"
#include "ui/toolkit/line_memo.h"
#include "ui_test_support.h"

// Exercises the form through the keys and menu requests that Qt routes by focus: Enter has to
// reach Button1 from wherever the focus is, and Tab has to follow the slots that the picked solid
// shows. Each test starts in a fresh window with Button1 focused and no solid selected, and picks
// a solid first if it needs edits. OpensMenu turns a right-click request into a yes or no and
// closes what it opened, so that no popup grabs the input of the next check.
class TestForm1Keyboard : public TWindowTest {
  Q_OBJECT

  QWidget* control(const char* name) const { return Child<QWidget>(form_.get(), name); }
  QComboBox* comboBox() const { return Child<QComboBox>(form_.get(), "ComboBox1"); }
  QPushButton* button1() const { return Child<QPushButton>(form_.get(), "Button1"); }

  // Sends a right-click menu request and reports whether any popup menu opened; a menu that
  // opens is closed again.
  static bool OpensMenu(QWidget* target) {
    bool opened = false;
    // A menu run with exec() keeps sendEvent from returning. The timer fires inside the menu's own
    // event loop and closes it, without which the test would hang.
    QTimer::singleShot(0, [&opened] {
      if (QWidget* popup = QApplication::activePopupWidget()) {
        opened = true;
        popup->close();
      }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            target->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(target, &event);
    // If no menu blocked, the timer fires here. It has to fire before the return, because the
    // lambda holds a reference to the local variable.
    QApplication::processEvents();
    // Catches a menu that was shown without a loop of its own and appeared after the timer had
    // looked.
    if (QWidget* popup = QApplication::activePopupWidget()) {
      opened = true;
      popup->close();
    }
    return opened;
  }

 private slots:
  void init() {
    QVERIFY(openMainWindow());
  }
  void cleanup() {
    destroyWindows();
  }

  void enterRightAfterStartPressesButton1() {
    // The spy must exist before the key is sent. One click and no box show that Enter reached the
    // button although no solid is selected.
    QSignalSpy clicks(button1(), &QPushButton::clicked);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(clicks.count(), 1);
    QVERIFY(boxes_->boxes().empty());
  }

  void typingAndEnterInAnEditComputes() {
    PickItem(comboBox(), QStringLiteral("长方体"));
    QTest::keyClicks(control("Edit1"), QStringLiteral("2"));
    QTest::keyClick(control("Edit1"), Qt::Key_Tab);
    QTest::keyClicks(control("Edit2"), QStringLiteral("3"));
    QTest::keyClick(control("Edit2"), Qt::Key_Tab);
    QTest::keyClicks(control("Edit3"), QStringLiteral("4"));
    // Key_Enter is the key on the number pad, while the other tests use Key_Return; both must
    // compute.
    QTest::keyClick(control("Edit3"), Qt::Key_Enter);
    QCOMPARE(Child<toolkit::TLineMemo>(form_.get(), "Memo3")->line(0),
             QStringLiteral("   长方体的体积V=24.000"));
    QCOMPARE(QApplication::focusWidget(), control("Edit3"));
  }

  void enterInTheClosedComboBoxPressesButton1() {
    comboBox()->setFocus();
    QSignalSpy clicks(button1(), &QPushButton::clicked);
    QTest::keyClick(comboBox(), Qt::Key_Return);
    QCOMPARE(clicks.count(), 1);
  }

  void escapeDoesNotCloseTheWindow() {
    QTest::keyClick(button1(), Qt::Key_Escape);
    QVERIFY(form_->isVisible());
  }

  void tabVisitsTheVisibleEditsOnly() {
    PickItem(comboBox(), QStringLiteral("长方体"));
    // Starting at Button1, the five steps go once round the cycle and end there again. The hidden
    // edits 4 to 8 must be passed over.
    button1()->setFocus();
    const QStringList forward = {"ComboBox1", "Edit1", "Edit2", "Edit3", "Button1"};
    for (const QString& name : forward) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget()->objectName(), name);
    }
    // Continues from Button1, where the forward round ended, so the expected names run in the
    // opposite order.
    const QStringList backward = {"Edit3", "Edit2", "Edit1", "ComboBox1", "Button1"};
    for (const QString& name : backward) {
      // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
      QCOMPARE(QApplication::focusWidget()->objectName(), name);
    }
  }

  // With no solid picked no edit is visible, which leaves two stops, and the second Tab is back at
  // the start.
  void tabBeforeAnySelectionCyclesButtonAndComboBox() {
    QCOMPARE(QApplication::focusWidget(), control("Button1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control("ComboBox1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control("Button1"));
  }

  void tabEntryIntoAnEditSelectsItsText() {
    PickItem(comboBox(), QStringLiteral("长方体"));
    // setText leaves nothing selected, so the selection found at the end comes from entering the
    // edit with Tab.
    Child<QLineEdit>(form_.get(), "Edit2")->setText(QStringLiteral("123"));
    control("Edit1")->setFocus();
    QTest::keyClick(control("Edit1"), Qt::Key_Tab);
    QCOMPARE(Child<QLineEdit>(form_.get(), "Edit2")->selectedText(), QStringLiteral("123"));
  }

  void contextMenus() {
    PickItem(comboBox(), QStringLiteral("梯形体"));
    for (int slot = 1; slot <= 5; ++slot) {
      QWidget* edit = control(qPrintable(QStringLiteral("Edit%1").arg(slot)));
      QVERIFY2(!OpensMenu(edit), qPrintable(edit->objectName()));
    }
    for (const char* name : {"Memo1", "Memo2"}) {
      // A text edit is a scroll area whose viewport receives the mouse's menu requests, so the
      // request goes there and not to the memo itself.
      auto* memo = Child<QTextEdit>(form_.get(), name);
      QVERIFY2(!OpensMenu(memo->viewport()), name);
    }
    // Also shows that OpensMenu can detect a menu, which gives the negative results above their
    // weight.
    QVERIFY(OpensMenu(Child<QTextEdit>(form_.get(), "Memo3")->viewport()));
  }
};
QELVARO_REGISTER_TEST(TestForm1Keyboard);

#include "form1_keyboard_test.moc"
