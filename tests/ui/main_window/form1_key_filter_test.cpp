// The key filter of Form1's eight input slots: what typing, shortcuts, the mouse and input
// methods can bring into a slot, and the beeps for what they cannot.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "geometry/calc_frame.h"
#include "test_registry.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/startup.h"
#include "ui/toolkit/line_memo.h"
#include "ui_test_support.h"

namespace {

// One key press as the test sends it: a key with modifiers and the text the platform attaches.
struct TKeyStroke {
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers;
  // Empty when the key brings no character. It can also be a control character, and the same key
  // may be sent with or without one, as the two Escape rows do.
  QString Text;
};

TKeyStroke Plain(Qt::Key key, const QString& text = QString()) {
  return {key, Qt::NoModifier, text};
}
// The control character is the letter's place in the alphabet, as terminals and X11 deliver it: 3
// for C, 22 for V, 24 for X, 26 for Z.
TKeyStroke WithCtrl(Qt::Key key, char16_t control) {
  return {key, Qt::ControlModifier, QString(QChar(control))};
}

// sendEvent delivers directly and returns after the widget has handled the event, so text and
// beeps can be checked at once. The release goes to the same widget even when the press has moved
// the focus.
void Press(QWidget* edit, const TKeyStroke& stroke) {
  QKeyEvent press(QEvent::KeyPress, stroke.Key, stroke.Modifiers, stroke.Text);
  QApplication::sendEvent(edit, &press);
  QKeyEvent release(QEvent::KeyRelease, stroke.Key, stroke.Modifiers, stroke.Text);
  QApplication::sendEvent(edit, &release);
}

}  // namespace

// Lets QTest columns carry the struct and lists of it. The macro must stand at global scope, hence
// outside the unnamed namespace.
Q_DECLARE_METATYPE(TKeyStroke)
Q_DECLARE_METATYPE(QList<TKeyStroke>)

class TestForm1KeyFilter : public TWindowTest {
  Q_OBJECT

  // Shows all eight slots and puts the focus into the first.
  void pickSolidWithEightSlots() {
    // This solid shows five slots of its own; the loop then shows the remaining three, so that the
    // eight key handlers can be tested in one window.
    PickItem(Child<QComboBox>(form_.get(), "ComboBox1"), QStringLiteral("梯形体"));
    for (int slot = 1; slot <= 8; ++slot) {
      if (edit(slot)->isHidden()) edit(slot)->show();
    }
    edit(1)->setFocus();
  }

 private slots:
  void init() {
    QVERIFY(openMainWindow());
    pickSolidWithEightSlots();
  }
  void cleanup() {
    destroyWindows();
    // The decimal separator is state of the whole process and two tests below change it. Restoring
    // it here also covers a test that stopped at a failed check; otherwise the next tests would
    // filter with the wrong separator.
    ApplySystemDecimalSeparator();
  }

  void typedCharacters_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("beeps");
    QTest::newRow("digits") << "0123456789"
                            << "0123456789" << 0;
    // The filter judges single characters and not the number they form. Whether "1-2..3-" is a
    // number is left to the conversion at compute time.
    QTest::newRow("minus and point anywhere, any number of times") << "1-2..3-"
                                                                   << "1-2..3-" << 0;
    // The "e" is dropped while the digits around it stay, so "1e5" becomes "15" and exponent
    // notation cannot be typed.
    QTest::newRow("exponent letter") << "1e5"
                                     << "15" << 1;
    QTest::newRow("plus") << "+1"
                          << "1" << 1;
    // Refused while the separator is a point; commaLocaleSeparator below shows the same key
    // accepted.
    QTest::newRow("comma") << "1,5"
                           << "15" << 1;
    QTest::newRow("blank") << "1 2"
                           << "12" << 1;
    // The beeps count refused characters, not refused words: six letters give six.
    QTest::newRow("letters") << "abcXYZ"
                             << "" << 6;
    QTest::newRow("Chinese characters") << "长方体"
                                        << "" << 3;
    // QChar::isDigit accepts the full-width １, so a filter built on it would let these characters
    // in. The filter must accept the plain digits 0 to 9 alone.
    QTest::newRow("full-width digit and point") << "１．５"
                                                << "" << 3;
    // "12" loses its last character to the backspace and then gains the 3, giving "13". The
    // backspace arrives as text with an unknown key code here.
    QTest::newRow("backspace takes the last character") << "12\b3"
                                                        << "13" << 0;
    // The tab character sent as text is refused, whereas the real Tab key in the next table moves
    // the focus without a beep.
    QTest::newRow("control character 9 (Ctrl+I)") << "1\t"
                                                  << "1" << 1;
  }
  // Typed into every slot: the eight key handlers filter alike.
  void typedCharacters() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(int, beeps);
    for (int slot = 1; slot <= 8; ++slot) {
      // init runs once for a row and not for each slot, so the beep count and the text are reset
      // by hand before the next slot.
      desktop_->reset();
      edit(slot)->clear();
      // The key code is unknown on purpose: the character itself has to decide. Since a release
      // follows each press, the exact count also shows that releases do not beep.
      for (QChar key : typed) Press(edit(slot), Plain(Qt::Key_unknown, QString(key)));
      QCOMPARE(edit(slot)->text(), kept);
      QCOMPARE(desktop_->beeps(), beeps);
    }
  }

  // Sent as the X11 platform delivers them, some with a control character attached. Each row
  // starts from "123" in Edit1 with the caret at the end.
  void keysThatTypeNoCharacter_data() {
    QTest::addColumn<QList<TKeyStroke>>("strokes");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QString>("focusAfter");
    // The 4 lands after the 3, which shows that End took the caret back to the end and that Up,
    // Down and PageUp left it there.
    QTest::newRow("arrows, Home and End move the caret")
        << QList<TKeyStroke>{Plain(Qt::Key_Left),   Plain(Qt::Key_Home),
                             Plain(Qt::Key_Right),  Plain(Qt::Key_End),
                             Plain(Qt::Key_Up),     Plain(Qt::Key_Down),
                             Plain(Qt::Key_PageUp), Plain(Qt::Key_4, QStringLiteral("4"))}
        << "1234" << 0 << "Edit1";
    // Home puts the caret before the 1, so Delete leaves "23". The attached \x7f must not be
    // treated as a refused character.
    QTest::newRow("Delete removes the character after the caret")
        << QList<TKeyStroke>{Plain(Qt::Key_Home), Plain(Qt::Key_Delete, QStringLiteral("\x7f"))}
        << "23" << 0 << "Edit1";
    QTest::newRow("Backspace") << QList<TKeyStroke>{Plain(Qt::Key_Backspace, QStringLiteral("\b"))}
                               << "12" << 0 << "Edit1";
    QTest::newRow("Escape is refused with a beep")
        << QList<TKeyStroke>{Plain(Qt::Key_Escape, QStringLiteral("\x1b"))} << "123" << 1
        << "Edit1";
    // Without text there is no character to refuse, so the beep cannot rest on the attached \x1b
    // alone.
    QTest::newRow("Escape without a character attached beeps too")
        << QList<TKeyStroke>{Plain(Qt::Key_Escape)} << "123" << 1 << "Edit1";
    QTest::newRow("Tab moves the focus")
        << QList<TKeyStroke>{Plain(Qt::Key_Tab, QStringLiteral("\t"))} << "123" << 0 << "Edit2";
    QTest::newRow("Shift+Tab moves it back")
        << QList<TKeyStroke>{{Qt::Key_Backtab, Qt::ShiftModifier, QString()}} << "123" << 0
        << "ComboBox1";
  }
  void keysThatTypeNoCharacter() {
    QFETCH(QList<TKeyStroke>, strokes);
    QFETCH(QString, kept);
    QFETCH(int, beeps);
    QFETCH(QString, focusAfter);
    // These digits are accepted silently, so the beep count is still 0 when the strokes of the row
    // begin.
    QTest::keyClicks(edit(1), QStringLiteral("123"));
    // The target is looked up again for each stroke, so keys follow the focus as they would on a
    // real keyboard.
    for (const TKeyStroke& stroke : strokes) Press(QApplication::focusWidget(), stroke);
    QCOMPARE(edit(1)->text(), kept);
    QCOMPARE(desktop_->beeps(), beeps);
    QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
    // Escape closes many dialogs by default; here the window must stay open whatever the row
    // sends.
    QVERIFY(form_->isVisible());
  }

  void enterPressesComputeWithoutABeep() {
    // Replaces the eight-slot arrangement of init with a solid of three slots, so 2·3·4 = 24 can
    // be computed without filling the others.
    PickItem(Child<QComboBox>(form_.get(), "ComboBox1"), QStringLiteral("长方体"));
    QTest::keyClicks(edit(1), QStringLiteral("2"));
    QTest::keyClicks(edit(2), QStringLiteral("3"));
    QTest::keyClicks(edit(3), QStringLiteral("4"));
    QTest::keyClick(edit(3), Qt::Key_Return);
    QCOMPARE(Child<toolkit::TLineMemo>(form_.get(), "Memo3")->line(0),
             QStringLiteral("   长方体的体积V=24.000"));
    QCOMPARE(desktop_->beeps(), 0);
  }

  void clipboardShortcutsBeepAndChangeNothing_data() {
    QTest::addColumn<TKeyStroke>("stroke");
    QTest::newRow("Ctrl+C") << WithCtrl(Qt::Key_C, 3);
    QTest::newRow("Ctrl+V") << WithCtrl(Qt::Key_V, 22);
    QTest::newRow("Ctrl+X") << WithCtrl(Qt::Key_X, 24);
    QTest::newRow("Ctrl+Z") << WithCtrl(Qt::Key_Z, 26);
    // Here the text is an ordinary "v" and no control character, so the shortcut has to be
    // recognised by key and modifier.
    QTest::newRow("Ctrl+V without its control character")
        << TKeyStroke{Qt::Key_V, Qt::ControlModifier, QStringLiteral("v")};
    QTest::newRow("Shift+Insert") << TKeyStroke{Qt::Key_Insert, Qt::ShiftModifier, QString()};
    QTest::newRow("Ctrl+Insert") << TKeyStroke{Qt::Key_Insert, Qt::ControlModifier, QString()};
    // Cuts in a standard Qt edit on some platforms, so it is refused although plain Delete is
    // allowed.
    QTest::newRow("Shift+Delete") << TKeyStroke{Qt::Key_Delete, Qt::ShiftModifier, QString()};
  }
  void clipboardShortcutsBeepAndChangeNothing() {
    QFETCH(TKeyStroke, stroke);
    // The clipboard and the edit hold different texts, so either direction shows: a paste would
    // bring "987" into the edit, a copy or cut would put "12" on the clipboard.
    QApplication::clipboard()->setText(QStringLiteral("987"));
    QTest::keyClicks(edit(1), QStringLiteral("12"));
    // Without a selection, copy and cut would have nothing to act on and the test would pass for
    // the wrong reason.
    edit(1)->selectAll();
    Press(edit(1), stroke);
    QCOMPARE(edit(1)->text(), QStringLiteral("12"));
    QCOMPARE(desktop_->beeps(), 1);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("987"));
  }

  void middleClickAndDropBringNothing() {
    // The separate selection clipboard, from which a middle click pastes, exists on systems such
    // as X11 and is filled where the platform has it.
    if (QApplication::clipboard()->supportsSelection())
      QApplication::clipboard()->setText(QStringLiteral("55"), QClipboard::Selection);
    QApplication::clipboard()->setText(QStringLiteral("55"));
    QTest::mouseClick(edit(1), Qt::MiddleButton);
    QCOMPARE(edit(1)->text(), QString());
    // No drop is simulated; a widget that does not accept drops is not offered them by Qt.
    for (int slot = 1; slot <= 8; ++slot) QVERIFY(!edit(slot)->acceptDrops());
    QCOMPARE(desktop_->beeps(), 0);
  }

  void inputMethodCommitsMeetTheFilter_data() {
    QTest::addColumn<QString>("committed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("beeps");
    QTest::newRow("Chinese word") << "长方体"
                                  << "" << 3;
    QTest::newRow("digits") << "12.5"
                            << "12.5" << 0;
    QTest::newRow("full-width digits") << "１２"
                                       << "" << 2;
    QTest::newRow("mixed") << "3米"
                           << "3" << 1;
  }
  void inputMethodCommitsMeetTheFilter() {
    QFETCH(QString, committed);
    QFETCH(QString, kept);
    QFETCH(int, beeps);
    // The composing text is a preview and not part of text(), so the edit still reads as empty
    // until the commit.
    QInputMethodEvent composing(QStringLiteral("changfangti"), {});
    QApplication::sendEvent(edit(1), &composing);
    QCOMPARE(edit(1)->text(), QString());
    QInputMethodEvent commit;
    // A commit brings several characters in one event, and each goes through the filter by itself:
    // "3米" leaves "3" and gives one beep.
    commit.setCommitString(committed);
    QApplication::sendEvent(edit(1), &commit);
    QCOMPARE(edit(1)->text(), kept);
    QCOMPARE(desktop_->beeps(), beeps);
  }

  void inputMethodCannotReplaceText() {
    QTest::keyClicks(edit(1), QStringLiteral("123"));
    QInputMethodEvent commit;
    // Asks to replace the three characters before the caret, which would turn "123" into "9". The
    // request to replace is ignored and the 9 is inserted at the caret, giving "1239".
    commit.setCommitString(QStringLiteral("9"), -3, 3);
    QApplication::sendEvent(edit(1), &commit);
    QCOMPARE(edit(1)->text(), QStringLiteral("1239"));
  }

  // Where the locale writes fractions with a comma, the comma is typable and converts; the
  // point is still taken.
  void commaLocaleSeparator() {
    // Set after init has opened the window, so the filter must look the separator up while typing
    // and not keep the one from the start.
    geometry::SetDecimalSeparator(",");
    PickItem(Child<QComboBox>(form_.get(), "ComboBox1"), QStringLiteral("长方体"));
    // 1.5·2·4 = 12 shows that the comma was converted as a fraction; read as 15, it would give
    // 120.
    QTest::keyClicks(edit(1), QStringLiteral("1,5"));
    QTest::keyClicks(edit(2), QStringLiteral("2"));
    QTest::keyClicks(edit(3), QStringLiteral("4"));
    QCOMPARE(edit(1)->text(), QStringLiteral("1,5"));
    QCOMPARE(desktop_->beeps(), 0);
    QTest::keyClick(edit(3), Qt::Key_Return);
    QCOMPARE(Child<toolkit::TLineMemo>(form_.get(), "Memo3")->line(0),
             QStringLiteral("   长方体的体积V=12,000"));  // results follow the locale too
    QVERIFY(boxes_->boxes().empty());

    edit(1)->clear();
    // The point stays typable beside the comma, so just the semicolon is refused and accounts for
    // the single beep.
    QTest::keyClicks(edit(1), QStringLiteral("2.5;"));
    QCOMPARE(edit(1)->text(), QStringLiteral("2.5"));
    QCOMPARE(desktop_->beeps(), 1);
  }

  void nonLatinSeparator() {
    geometry::SetDecimalSeparator("٫");  // U+066B, the Arabic decimal separator
    // The characters are sent as text with an unknown key code, because the Arabic separator has
    // no Qt::Key of its own.
    Press(edit(1), Plain(Qt::Key_unknown, QStringLiteral("1")));
    Press(edit(1), Plain(Qt::Key_unknown, QStringLiteral("٫")));
    Press(edit(1), Plain(Qt::Key_unknown, QStringLiteral("5")));
    // With this separator the comma is neither the locale's sign nor the point, so it is refused
    // and gives the one beep.
    Press(edit(1), Plain(Qt::Key_unknown, QStringLiteral(",")));
    QCOMPARE(edit(1)->text(), QStringLiteral("1٫5"));
    QCOMPARE(desktop_->beeps(), 1);
  }
};
QELVARO_REGISTER_TEST(TestForm1KeyFilter);

#include "form1_key_filter_test.moc"
