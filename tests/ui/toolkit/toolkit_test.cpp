// The toolkit pieces the windows rely on: the error box text and the guards, the memo's line
// model, the edit's key hook, the image box's placement, the locale's decimal separator and its
// changes, and the clock text.
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QScrollBar>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <stdexcept>

#include "test_registry.h"
#include "ui/toolkit/application.h"
#include "ui/toolkit/date_time_text.h"
#include "ui/toolkit/decimal_separator.h"
#include "ui/toolkit/error_box.h"
#include "ui/toolkit/image_box.h"
#include "ui/toolkit/key_edit.h"
#include "ui/toolkit/line_memo.h"
#include "ui_test_support.h"

namespace {

// A control whose key handler fails, as a faulty event override would.
class TThrowingWidget : public QWidget {
 public:
  int keysSeen = 0;

 protected:
  // Throws out of a Qt event override, with no RunGuarded around it. The count goes up before the
  // throw, so a test can tell a key that arrived and failed from one that never arrived.
  void keyPressEvent(QKeyEvent*) override {
    ++keysSeen;
    throw std::runtime_error("Key handler failed");
  }
};

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data first fills the rows its
// namesake fetches. The slots build their own widgets and share no members, so their order does
// not matter.
class TestToolkit : public QObject {
  Q_OBJECT

 private slots:
  // The rows fit one rule: a full stop is added when the last character sorts after '.' (0x2E).
  // Slash is 0x2F and gets one; the quote (0x27), the exclamation mark (0x21), the blank (0x20)
  // and the newline keep the text as it is.
  void errorBoxText_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << QByteArray("Floating point overflow")
                            << QStringLiteral("Floating point overflow.");
    QTest::newRow("slash, just above the full stop") << QByteArray("a/") << QStringLiteral("a/.");
    QTest::newRow("full stop") << QByteArray("Done.") << QStringLiteral("Done.");
    QTest::newRow("exclamation mark") << QByteArray("Stop!") << QStringLiteral("Stop!");
    QTest::newRow("quote") << QByteArray("'   '") << QStringLiteral("'   '");
    QTest::newRow("trailing blank") << QByteArray("x ") << QStringLiteral("x ");
    QTest::newRow("control character") << QByteArray("x\n") << QStringLiteral("x\n");
    // The last UTF-8 byte here is above 0x7F, which is negative where char is signed; a plain char
    // comparison would sort it below '.' and lose the full stop.
    QTest::newRow("Chinese last character") << QByteArray("数据") << QStringLiteral("数据.");
    // There is no last character to look at, and no lone full stop may appear.
    QTest::newRow("empty") << QByteArray() << QString();
  }
  void errorBoxText() {
    QFETCH(QByteArray, message);
    QFETCH(QString, shown);
    QCOMPARE(toolkit::ErrorBoxText(message.toStdString()), shown);
  }

  void guardedHandlerShowsTheFailureAndReturns() {
    // Must exist before the failure: without it RunGuarded opens a real modal box, which waits for
    // its button.
    TMessageBoxRecorder recorder;
    int runs = 0;
    toolkit::RunGuarded([&runs] { ++runs; });
    QCOMPARE(runs, 1);
    QVERIFY(recorder.boxes().empty());

    QVERIFY_THROWS_NO_EXCEPTION(
        toolkit::RunGuarded([] { throw std::runtime_error("Stream read error"); }));
    // A failed QCOMPARE leaves the slot, so front() below is not reached with an empty list.
    QCOMPARE(recorder.boxes().size(), 1u);
    const toolkit::TMessageBoxRequest& box = recorder.boxes().front();
    QCOMPARE(box.Icon, QMessageBox::Critical);
    QCOMPARE(box.Caption, QStringLiteral("Qelvaro"));
    QCOMPARE(box.Text, QStringLiteral("Stream read error."));
  }

  // No guard is called here: the exception leaves keyPressEvent in the middle of Qt's event
  // delivery and has to be caught on that path. Only the key press throws, not the release, so
  // each click adds one box.
  void applicationNetCatchesAFailingEventOverride() {
    TMessageBoxRecorder recorder;
    TThrowingWidget widget;
    QTest::keyClick(&widget, Qt::Key_A);
    QTest::keyClick(&widget, Qt::Key_B);  // the program goes on after the first failure
    QCOMPARE(widget.keysSeen, 2);
    QCOMPARE(recorder.boxes().size(), 2u);
    QCOMPARE(recorder.boxes().back().Text, QStringLiteral("Key handler failed."));
  }

  void memoKeepsItsLineCount() {
    toolkit::TLineMemo memo(7, nullptr);
    QCOMPARE(memo.lineCount(), 7);
    for (int i = 0; i < 7; ++i) QCOMPARE(memo.line(i), QString());

    memo.setLine(3, QStringLiteral("   长方体的体积V=24.000"));
    // Valid indexes run from 0 to 6, so -1 and 7 lie just outside on either side. Both calls must
    // be ignored, neither adding a line nor landing on a neighbour.
    memo.setLine(-1, QStringLiteral("before the first"));
    memo.setLine(7, QStringLiteral("after the last"));
    // Each line-break character turns into one blank, so "\r\n" leaves two. Kept as breaks, they
    // would split the line and push the count past 7.
    memo.setLine(5, QStringLiteral("one\ntwo\r\nthree"));
    QCOMPARE(memo.lineCount(), 7);
    QCOMPARE(memo.line(3), QStringLiteral("   长方体的体积V=24.000"));
    QCOMPARE(memo.line(5), QStringLiteral("one two  three"));
    for (int i : {0, 1, 2, 4, 6}) QCOMPARE(memo.line(i), QString());

    memo.setLine(3, QString());  // replacing shrinks the line too
    QCOMPARE(memo.line(3), QString());
    QCOMPARE(memo.lineCount(), 7);
  }

  void memoLongLineStaysOneRow() {
    toolkit::TLineMemo memo(7, nullptr);
    memo.resize(582, 128);
    memo.show();
    // 400 characters cannot fit in 582 pixels, so a memo that wrapped its text would need several
    // rows for each line.
    const QString longLine(400, u'长');
    for (int i = 0; i < 7; ++i) memo.setLine(i, longLine + QString::number(i));
    QCOMPARE(memo.lineCount(), 7);
    for (int i = 0; i < 7; ++i) {
      QCOMPARE(memo.line(i), longLine + QString::number(i));
      // The block's layout counts the rows as drawn, which memo.lineCount() would not reveal: a
      // wrapped line is still one block.
      QCOMPARE(memo.document()->findBlockByNumber(i).layout()->lineCount(), 1);
    }
    QCOMPARE(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // A maximum above 0 shows that the text runs on past the visible width and can be scrolled to.
    QVERIFY(memo.horizontalScrollBar()->maximum() > 0);
    QVERIFY(memo.isReadOnly());
  }

  void editPassesEveryTypedCharacterThroughItsHook() {
    toolkit::TKeyEdit edit(nullptr);
    QString seen;
    // The hook gets the key by reference and its change decides what is inserted: a null QChar
    // drops the key, another character takes its place. Typing "1xa2" therefore gives 1, nothing,
    // 7, 2.
    edit.setKeyPressHook([&seen](QChar& key) {
      seen += key;
      if (key == u'x') key = QChar();  // dropped
      if (key == u'a') key = u'7';     // replaced
    });
    QTest::keyClicks(&edit, QStringLiteral("1xa2"));
    QCOMPARE(edit.text(), QStringLiteral("172"));
    // Backspace reaches the hook as '\b'. The hook leaves it unchanged, so the edit goes on to
    // delete the 2.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QStringLiteral("17"));
    QCOMPARE(seen, QStringLiteral("1xa2\b"));

    // Keys that are not characters move the caret without meeting the hook.
    QTest::keyClick(&edit, Qt::Key_Home);
    // With the caret at the start after Home, Delete removes the 1 of "17".
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(edit.text(), QStringLiteral("7"));
    QCOMPARE(seen, QStringLiteral("1xa2\b"));
  }

  // Pastes arrive as their control character and an input-method commit as typed characters,
  // so the hook judges both; nothing else reaches the text.
  void editTakesNoTextButTypedText() {
    toolkit::TKeyEdit edit(nullptr);
    QString seen;
    edit.setKeyPressHook([&seen](QChar& key) {
      seen += key;
      if (!key.isDigit()) key = QChar();
    });
    // Digits on purpose: this hook lets digits through, so an ordinary paste would show up as
    // "99".
    QApplication::clipboard()->setText(QStringLiteral("99"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(edit.text(), QString());
    // Both paste shortcuts arrive as 0x16, which is no digit, so the hook drops them and the
    // clipboard text stays out.
    QCOMPARE(seen, QStringLiteral("\x16\x16"));
    QVERIFY(!edit.acceptDrops());
    QVERIFY(!edit.testAttribute(Qt::WA_InputMethodEnabled));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("数"));
    // Sent straight to the edit, since the input method is switched off for it and would deliver
    // nothing by itself.
    QApplication::sendEvent(&edit, &commit);
    QCOMPARE(edit.text(), QString());
    QInputMethodEvent digits;
    digits.setCommitString(QStringLiteral("12"));
    QApplication::sendEvent(&edit, &digits);
    QCOMPARE(edit.text(), QStringLiteral("12"));
    // The hook also notes what it refuses, so this shows that the commits came through it one
    // character at a time, in order.
    QCOMPARE(seen, QStringLiteral("\x16\x16数12"));
  }

  // Entered other than by a click, the edit selects its whole text, so the next key replaces
  // it; a click puts the caret where it was clicked.
  void editSelectsItsTextWhenEnteredOtherThanByClick_data() {
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("selected");
    QTest::newRow("click") << int{Qt::MouseFocusReason} << false;
    QTest::newRow("Tab") << int{Qt::TabFocusReason} << true;
    QTest::newRow("Shift+Tab") << int{Qt::BacktabFocusReason} << true;
    QTest::newRow("given by the program") << int{Qt::OtherFocusReason} << true;
    QTest::newRow("window activated") << int{Qt::ActiveWindowFocusReason} << true;
    QTest::newRow("shortcut") << int{Qt::ShortcutFocusReason} << true;
  }
  void editSelectsItsTextWhenEnteredOtherThanByClick() {
    QFETCH(int, reason);
    QFETCH(bool, selected);
    QWidget window;
    // Holds the focus first, so that entering the second edit is a real focus change with the
    // reason under test.
    auto* before = new toolkit::TKeyEdit(&window);
    auto* edit = new toolkit::TKeyEdit(&window);
    // Moves the edit clear of the first one, and makes it wide enough for the click at x = 90 to
    // fall to the right of "123". The caret then goes to the end, and typing 5 gives "1235".
    edit->setGeometry(0, 30, 100, 22);
    edit->setText(QStringLiteral("123"));
    window.show();
    // Focus is only given inside an active window, so the checks below depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QCOMPARE(QApplication::focusWidget(), before);
    if (reason == Qt::MouseFocusReason)
      QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(90, 11));
    else
      edit->setFocus(static_cast<Qt::FocusReason>(reason));
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->selectedText(), selected ? QStringLiteral("123") : QString());
    QTest::keyClick(edit, Qt::Key_5);
    QCOMPARE(edit->text(), selected ? QStringLiteral("5") : QStringLiteral("1235"));
  }

  // The box is 20 by 20 and the corner is half the difference of the sizes: (20 - 10) / 2 = 5 and
  // (20 - 6) / 2 = 7. A larger picture gives a negative corner, such as (20 - 30) / 2 = -5, and
  // loses the same amount on both sides.
  void imageBoxCentresAndClipsEvenly_data() {
    QTest::addColumn<int>("pictureWidth");
    QTest::addColumn<int>("pictureHeight");
    QTest::addColumn<QPoint>("expectedTopLeft");
    QTest::newRow("smaller") << 10 << 6 << QPoint(5, 7);
    QTest::newRow("wider") << 30 << 20 << QPoint(-5, 0);
    QTest::newRow("larger both ways") << 40 << 30 << QPoint(-10, -5);
  }
  void imageBoxCentresAndClipsEvenly() {
    QFETCH(int, pictureWidth);
    QFETCH(int, pictureHeight);
    QFETCH(QPoint, expectedTopLeft);
    QImage picture(pictureWidth, pictureHeight, QImage::Format_RGB32);
    picture.fill(Qt::green);
    // Only the smaller picture shows this red corner; in the other rows it falls outside the box,
    // and every visible pixel must be green.
    picture.setPixel(0, 0, qRgb(255, 0, 0));  // marks the picture's corner
    toolkit::TImageBox box(nullptr);
    box.resize(20, 20);
    box.setPicture(picture);
    const QImage shown = box.grab().toImage();
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        const QPoint inPicture = QPoint(x, y) - expectedTopLeft;
        const bool covered = inPicture.x() >= 0 && inPicture.y() >= 0 &&
                             inPicture.x() < pictureWidth && inPicture.y() < pictureHeight;
        // The box's own background is left unchecked, as its colour is not part of this test.
        if (!covered) continue;
        const QRgb expected = inPicture == QPoint(0, 0) ? qRgb(255, 0, 0) : qRgb(0, 255, 0);
        // The mask drops the alpha byte, so only the colours are compared.
        QCOMPARE(shown.pixel(x, y) & 0xFFFFFF, expected & 0xFFFFFF);
      }
    }
    // The centre is covered in all three rows; for the smallest picture it spans x 5 to 14 and y 7
    // to 12.
    QCOMPARE(shown.pixel(10, 10) & 0xFFFFFF, qRgb(0, 255, 0) & 0xFFFFFF);
  }

  void decimalSeparatorOfALocale() {
    QCOMPARE(toolkit::DecimalSeparatorOf(QLocale::c()), std::string("."));
    QCOMPARE(toolkit::DecimalSeparatorOf(QLocale(QLocale::German)), std::string(","));
  }

  void applicationAnnouncesLocaleChanges() {
    // The cast succeeds only if the test program runs on the toolkit's own application class,
    // which has the signal.
    auto* application = qobject_cast<toolkit::TApplication*>(qApp);
    QVERIFY(application != nullptr);
    QSignalSpy announced(application, &toolkit::TApplication::systemLocaleChanged);
    QEvent localeChange(QEvent::LocaleChange);
    // sendEvent returns after the event is handled, so the count can be read without waiting.
    QApplication::sendEvent(qApp, &localeChange);
    QCOMPARE(announced.count(), 1);
  }

  void clockTextLeavesOutMidnight() {
    const QLocale locale = QLocale::c();
    const QDate day(2024, 3, 9);
    // Taken from the locale itself, so that only the time part is fixed by this test.
    const QString date = locale.toString(day, QLocale::ShortFormat);
    QCOMPARE(toolkit::DateTimeText(QDateTime(day, QTime(0, 0, 0)), locale), date);
    QCOMPARE(toolkit::DateTimeText(QDateTime(day, QTime(13, 5, 9)), locale),
             date + QStringLiteral(" 13:05:09"));
    // Only exact midnight loses its time; one second later it is written in full.
    QCOMPARE(toolkit::DateTimeText(QDateTime(day, QTime(0, 0, 1)), locale),
             date + QStringLiteral(" 00:00:01"));
  }

  // The system's formats, whichever they are: 12-hour clocks keep their AM/PM marker, the time
  // zone is left out together with its blank or brackets.
  void clockTextInLocales_data() {
    // The expected texts are literals, native digits included, so they depend on the locale data
    // that comes with Qt.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("text");
    const QTime afternoon(13, 5, 9);
    QTest::newRow("en_US") << "en_US" << afternoon << QStringLiteral("3/9/24 1:05:09 PM");
    QTest::newRow("en_US midnight") << "en_US" << QTime(0, 0) << QStringLiteral("3/9/24");
    QTest::newRow("zh_CN, zone before the time")
        << "zh_CN" << afternoon << QStringLiteral("2024/3/9 13:05:09");
    QTest::newRow("de_DE") << "de_DE" << afternoon << QStringLiteral("09.03.24 13:05:09");
    QTest::newRow("fa_IR, zone in brackets")
        << "fa_IR" << afternoon << QStringLiteral("۲۰۲۴/۳/۹ ۱۳:۰۵:۰۹");
  }
  void clockTextInLocales() {
    QFETCH(QString, locale);
    QFETCH(QTime, time);
    QFETCH(QString, text);
    QCOMPARE(toolkit::DateTimeText(QDateTime(QDate(2024, 3, 9), time), QLocale(locale)), text);
  }

  // In every locale Qt knows, the time part is the long time format with each time-zone field
  // removed as the pattern \s*\(?t+\)?\s* removes it, then trimmed.
  void clockTextLeavesOutTheZoneInEveryLocale() {
    // Not midnight, so the time part has to appear in every locale.
    const QDateTime moment(QDate(2024, 3, 9), QTime(13, 5, 9));
    const QRegularExpression zone(QStringLiteral("\\s*\\(?t+\\)?\\s*"));
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    // An empty list would let the loop pass without checking anything.
    QVERIFY(locales.size() > 100);
    for (const QLocale& locale : locales) {
      // A format such as "HH:mm:ss (t)" becomes "HH:mm:ss": the pattern takes the blank and the
      // brackets along with the zone.
      const QString format = locale.timeFormat(QLocale::LongFormat).remove(zone).trimmed();
      const QString expected =
          locale.toString(moment.date(), QLocale::ShortFormat) + u' ' +
          locale.toString(moment.time(), format);
      QCOMPARE(toolkit::DateTimeText(moment, locale), expected);
    }
  }
};
// Defines a static object whose constructor adds the factory under the name "TestToolkit" during
// static initialisation.
QELVARO_REGISTER_TEST(TestToolkit);

#include "toolkit_test.moc"
