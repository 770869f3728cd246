// Form1's clock and About panel: the blink over the timer's ticks, the clock text, and the
// panel that presses in and opens the About window modally.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <memory>

#include "test_registry.h"
#include "ui/main_window/about_window.h"
#include "ui/main_window/main_window.h"
#include "ui/toolkit/bevel_panel.h"
#include "ui/toolkit/date_time_text.h"
#include "ui_test_support.h"

namespace {

// What the test saw while the About window was open, if it opened.
struct TWhileOpen {
  bool Opened = false;
  bool Modal = false;
  toolkit::TBevelCut Bevel = toolkit::TBevelCut::Raised;
  bool TimersRunning = false;
};

}  // namespace

class TestForm1AboutPanel : public TWindowTest {
  Q_OBJECT

  toolkit::TPanel* panel4() const { return Child<toolkit::TPanel>(form_.get(), "Panel4"); }
  QTimer* timer(const char* name) const { return Child<QTimer>(form_.get(), name); }

  // Arranges for the next turn of the event loop (the About window's modal loop, when it
  // opened) to note what is seen and close the About window.
  void inspectAndCloseAbout(TWhileOpen& seen) {
    QTimer::singleShot(0, this, [this, &seen] {
      seen.Opened = about_->isVisible();
      seen.Modal = QApplication::activeModalWidget() == about_.get();
      seen.Bevel = panel4()->bevelOuter();
      seen.TimersRunning = timer("Timer1")->isActive() && timer("Timer2")->isActive();
      // A tick inside the modal run reaches the main window's handlers.
      Tick(timer("Timer1"));
      about_->close();
    });
  }

 private slots:
  void init() {
    QVERIFY(openMainWindow(TAboutWindow::With));
  }
  void cleanup() {
    destroyWindows();
  }

  void panelBlinksGrayAndGreenFromOlive() {
    QCOMPARE(panel4()->color(), QColor(128, 128, 0));
    const QColor gray(128, 128, 128), green(0, 128, 0);
    for (const QColor& expected : {gray, green, gray, green}) {
      Tick(timer("Timer1"));
      QCOMPARE(panel4()->color(), expected);
    }
  }

  // Exactly gray becomes green; any other colour, however close, becomes gray.
  void blinkRuleLooksForExactGray_data() {
    QTest::addColumn<QColor>("before");
    QTest::addColumn<QColor>("after");
    QTest::newRow("gray") << QColor(128, 128, 128) << QColor(0, 128, 0);
    QTest::newRow("almost gray") << QColor(128, 128, 129) << QColor(128, 128, 128);
    QTest::newRow("green") << QColor(0, 128, 0) << QColor(128, 128, 128);
    QTest::newRow("red") << QColor(255, 0, 0) << QColor(128, 128, 128);
  }
  void blinkRuleLooksForExactGray() {
    QFETCH(QColor, before);
    QFETCH(QColor, after);
    panel4()->setColor(before);
    Tick(timer("Timer1"));
    QCOMPARE(panel4()->color(), after);
  }

  void clockShowsTheTimeOfEachTick_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("dateAlone");
    QTest::newRow("afternoon") << QDateTime(QDate(2024, 3, 9), QTime(13, 5, 9)) << false;
    QTest::newRow("midnight") << QDateTime(QDate(2024, 3, 10), QTime(0, 0, 0)) << true;
    QTest::newRow("one second past midnight")
        << QDateTime(QDate(2024, 3, 10), QTime(0, 0, 1)) << false;
  }
  void clockShowsTheTimeOfEachTick() {
    QFETCH(QDateTime, now);
    QFETCH(bool, dateAlone);
    desktop_->setNow(now);
    Tick(timer("Timer2"));
    auto* clock = Child<QLabel>(form_.get(), "Label5");
    const QLocale system = QLocale::system();
    QCOMPARE(clock->text(), toolkit::DateTimeText(now, system));
    QCOMPARE(clock->text() == system.toString(now.date(), QLocale::ShortFormat), dateAlone);
    QCOMPARE(clock->width(), clock->sizeHint().width());
  }

  void leftClickOpensAboutWithThePanelDown() {
    TWhileOpen seen;
    inspectAndCloseAbout(seen);
    QTest::mousePress(panel4(), Qt::LeftButton);
    QCOMPARE(panel4()->bevelOuter(), toolkit::TBevelCut::Lowered);
    QTest::mouseRelease(panel4(), Qt::LeftButton);  // returns once the About window closed
    QVERIFY(seen.Opened);
    QVERIFY(seen.Modal);
    QCOMPARE(seen.Bevel, toolkit::TBevelCut::Lowered);
    QVERIFY(seen.TimersRunning);
    QCOMPARE(panel4()->color(), QColor(128, 128, 128));  // the tick inside the modal run
    QCOMPARE(panel4()->bevelOuter(), toolkit::TBevelCut::Raised);
    QVERIFY(about_->isHidden());
  }

  void aboutOpensAgainOnEachClick() {
    for (int click = 0; click < 2; ++click) {
      TWhileOpen seen;
      inspectAndCloseAbout(seen);
      QTest::mouseClick(panel4(), Qt::LeftButton);
      QVERIFY(seen.Opened);
    }
  }

  // A press and release that is no left click raises the panel and opens nothing.
  void otherReleasesOpenNothing_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("releasedAt");
    QTest::newRow("left, released outside") << Qt::LeftButton << QPoint(-20, 40);
    QTest::newRow("left, released just past the right edge") << Qt::LeftButton << QPoint(137, 5);
    QTest::newRow("right, released inside") << Qt::RightButton << QPoint(10, 10);
    QTest::newRow("middle, released inside") << Qt::MiddleButton << QPoint(10, 10);
  }
  void otherReleasesOpenNothing() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, releasedAt);
    TWhileOpen seen;
    inspectAndCloseAbout(seen);  // also keeps the test from hanging if it did open
    QTest::mousePress(panel4(), button, {}, QPoint(10, 10));
    QCOMPARE(panel4()->bevelOuter(), toolkit::TBevelCut::Lowered);
    QTest::mouseRelease(panel4(), button, {}, releasedAt);
    QCOMPARE(panel4()->bevelOuter(), toolkit::TBevelCut::Raised);
    QApplication::processEvents();
    QVERIFY(!seen.Opened);
  }
};
QELVARO_REGISTER_TEST(TestForm1AboutPanel);

#include "form1_about_panel_test.moc"
