// The About window: its frame, layout, texts and fonts, its placement beside the main window,
// the two links that light up and hand their address to the desktop, and the three ways to
// close it.
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

#include "test_registry.h"
#include "ui/main_window/about_window.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/startup.h"
#include "ui/toolkit/bevel_panel.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/image_box.h"
#include "ui_test_support.h"

// Checks a dialog against fixed expected values, both at rest and while it runs modally. Before
// each test, init builds a fresh pair of windows, reached through form_ and about_, and cleanup
// takes them down, so no link state or position carries over. Tests that need the window's result
// go through runModal, which queues an action and then blocks in exec until the window is closed.
// The functions ending in _data supply the rows that the test of the same name fetches, one run
// per row. One test instead starts the whole program in a nested run and must hand the fixture its
// globals back.
class TestForm2 : public TWindowTest {
  Q_OBJECT

  QLabel* label(const char* name) const { return Child<QLabel>(about_.get(), name); }

  // Shows the About window modally, does `whileOpen` inside its modal run, and returns the
  // run's result; `stillOpen` tells whether the action left the window open (it is then closed
  // so the test goes on).
  int runModal(const std::function<void()>& whileOpen, bool& stillOpen) {
    stillOpen = false;
    // Queued before exec is called, so it fires inside the modal event loop. Capturing locals by
    // reference works because exec returns only after the window has been closed.
    QTimer::singleShot(0, this, [&] {
      whileOpen();
      stillOpen = about_->isVisible();
      // Without this exec would never return after an action that leaves the window open. The
      // value -1 differs from Accepted (1) and Rejected (0), so a forced close cannot pass for a
      // real one.
      if (stillOpen) about_->done(-1);
    });
    return about_->exec();
  }

  // All four traits must hold together. A link with only some of them is neither lit nor plain, so
  // !IsLit says less than IsPlain.
  static bool IsLit(QLabel* link) {
    return link->font().bold() && link->font().underline() &&
           link->palette().color(QPalette::WindowText) == QColor(0, 128, 0) &&
           link->cursor().shape() == Qt::PointingHandCursor;
  }
  static bool IsPlain(QLabel* link) {
    return !link->font().bold() && !link->font().underline() &&
           link->palette().color(QPalette::WindowText) == QColor(0, 0, 0) &&
           link->cursor().shape() == Qt::ArrowCursor;
  }

 private slots:
  void init() {
    createWindows(TAboutWindow::With);  // the main window placed, not shown: the pointer meets
                                        // only Form2
  }
  void cleanup() {
    destroyWindows();
  }

  // Just after start-up the About window is made Form1's: it stays above the main window and
  // has no taskbar entry of its own; it keeps its place beside Form1 and opens modally.
  void aboutWindowBelongsToTheMainWindow() {
    // The nested run works through the same two globals, so the fixture's pointers are kept here
    // and put back once it ends.
    TForm1* const fixtureMain = Form1;
    TForm2* const fixtureAbout = Form2;
    bool transientForMain = false;
    QPoint mainPlace, aboutPlace;
    bool modal = false;
    // The lambdas only record what they see. A QVERIFY inside one would return from that lambda
    // alone, so the checks wait until the run is over.
    RunProgram([&](TForm1* main) {
      // The About window is made just after the main window's first frame.
      auto* untilMade = new QTimer(main);
      untilMade->start(10);
      QObject::connect(untilMade, &QTimer::timeout, main, [&, main, untilMade] {
        // Not made yet: the timer asks again 10 ms later.
        if (Form2 == nullptr) return;
        // Must come before exec, whose own event loop would keep the timer firing and enter this
        // handler again.
        untilMade->stop();
        // Runs once exec below has started its loop; only then can the window be the active modal
        // widget.
        QTimer::singleShot(0, main, [&, main] {
          // X11 window managers are told the owner only for a dialog-type window.
          transientForMain = main->windowHandle() != nullptr &&
                             Form2->windowHandle()->transientParent() == main->windowHandle() &&
                             Form2->windowHandle()->type() == Qt::Dialog;
          mainPlace = main->pos();
          aboutPlace = Form2->pos();
          modal = QApplication::activeModalWidget() == Form2;
          Form2->done(0);
          // Queued rather than called, so that this handler, which has just ended the modal run,
          // returns first.
          QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        });
        Form2->exec();
      });
    });
    // Restored before the first check, because a failing check leaves the function at once.
    Form1 = fixtureMain;
    Form2 = fixtureAbout;
    QVERIFY(transientForMain);
    QCOMPARE(mainPlace, QPoint(122, 28));
    // Offset from the main window: 172 - 122 = 50 across and 128 - 28 = 100 down.
    QCOMPARE(aboutPlace, QPoint(172, 128));
    QVERIFY(modal);
  }

  void window() {
    QVERIFY(about_->isHidden());
    QCOMPARE(about_->objectName(), QStringLiteral("Form2"));
    QCOMPARE(about_->windowTitle(), QStringLiteral("关于本软件"));
    QCOMPARE(about_->size(), QSize(344, 152));
    // Equal limits mean that the user cannot resize the window.
    QCOMPARE(about_->minimumSize(), about_->maximumSize());
    const Qt::WindowFlags flags = about_->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // The mask is non-zero if either button is present, so both must be absent.
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // QFontInfo reports the font really in use, not the one asked for, so a silent substitute for
    // a missing family fails here.
    QCOMPARE(QFontInfo(about_->font()).family(), toolkit::kSongFamily);
    QCOMPARE(about_->font().pixelSize(), 14);
  }

  void placedBesideTheMainWindowOnce() {
    QCOMPARE(form_->pos(), QPoint(122, 28));
    QCOMPARE(about_->pos(), QPoint(172, 128));
    // If the window followed the main one with its offset of (50, 100), it would now appear at
    // (350, 300). It must stay at (172, 128), also when shown a second time.
    form_->move(300, 200);
    about_->show();
    QVERIFY(QTest::qWaitForWindowExposed(about_.get()));
    QCOMPARE(about_->pos(), QPoint(172, 128));
    about_->close();
    about_->show();
    QCOMPARE(about_->pos(), QPoint(172, 128));
  }

  void controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QSize>("size");  // an empty size: sized to its text
    QTest::addColumn<QString>("text");
    const QString mail = QStringLiteral(QELVARO_CONTACT_MAIL);
    const QString website = QStringLiteral(QELVARO_WEBSITE_URL);
    QTest::newRow("Label1") << "Label1"
                            << "Form2" << QPoint(16, 16) << QSize()
                            << QStringLiteral("软件名称：Qelvaro");
    QTest::newRow("Label2") << "Label2"
                            << "Form2" << QPoint(16, 44) << QSize()
                            << QStringLiteral("版本：1.0.1.1");
    QTest::newRow("Label3") << "Label3"
                            << "Form2" << QPoint(16, 72) << QSize()
                            << QStringLiteral("软件制作：Torvessa－Malrik");
    QTest::newRow("Label4") << "Label4"
                            << "Form2" << QPoint(16, 100) << QSize()
                            << QStringLiteral("E-mail:") + mail;
    QTest::newRow("Label5") << "Label5"
                            << "Form2" << QPoint(16, 128) << QSize() << website;
    QTest::newRow("Bevel1") << "Bevel1"
                            << "Form2" << QPoint(8, 37) << QSize(329, 3) << QString();
    QTest::newRow("Panel1") << "Panel1"
                            << "Form2" << QPoint(272, 15) << QSize(65, 49) << QString();
    QTest::newRow("Image1") << "Image1"
                            << "Panel1" << QPoint(15, 5) << QSize(32, 32) << QString();
    QTest::newRow("BitBtn1") << "BitBtn1"
                             << "Form2" << QPoint(248, 112) << QSize(89, 33)
                             << QStringLiteral("确　定");
  }
  void controls() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QPoint, place);
    QFETCH(QSize, size);
    QFETCH(QString, text);
    auto* control = Child<QWidget>(about_.get(), qPrintable(name));
    QVERIFY(control != nullptr);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    // The position is relative to the parent: Image1 at (15, 5) in Panel1, itself at (272, 15),
    // lies at (287, 20) in the window, leaving aside any panel frame offset.
    QCOMPARE(control->pos(), place);
    if (auto* asLabel = qobject_cast<QLabel*>(control)) {
      QCOMPARE(asLabel->text(), text);
      QCOMPARE(asLabel->size(), asLabel->sizeHint());
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
      QCOMPARE(button->text(), text);
    }
    // A default QSize is (-1, -1) and not valid, so rows without a size skip this; the labels
    // among them were measured against their size hint above.
    if (size.isValid()) QCOMPARE(control->size(), size);
  }

  void looks() {
    QCOMPARE(label("Label1")->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    QVERIFY(label("Label1")->autoFillBackground());
    QCOMPARE(label("Label4")->toolTip(), QStringLiteral("如有什么问题或建议请与我联系"));
    QCOMPARE(label("Label5")->toolTip(), QStringLiteral("点击进入我的网站即可得到升级版本"));
    for (const char* name : {"Label2", "Label3", "Label4", "Label5"}) {
      QCOMPARE(label(name)->font(), about_->font());
      // Both sides must agree: for Label2 the tip is empty and the right side true, for Label4 the
      // tip is set and the right side false.
      QVERIFY(label(name)->toolTip().isEmpty() ==
              (name != QLatin1String("Label4") && name != QLatin1String("Label5")));
    }
    const auto* emblem = Child<toolkit::TImageBox>(about_.get(), "Image1");
    QCOMPARE(emblem->picture().size(), QSize(32, 32));
    QCOMPARE(emblem->picture(), Child<toolkit::TImageBox>(form_.get(), "Image2")->picture());
    // The white background is see-through; nothing white is left.
    const QImage& picture = emblem->picture();
    int transparent = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        const QRgb pixel = picture.pixel(x, y);
        // qRgb sets full alpha, so this rules out opaque white only; a transparent pixel that
        // still carries white colour values passes.
        QVERIFY(pixel != qRgb(255, 255, 255));
        if (qAlpha(pixel) == 0) ++transparent;
      }
    }
    // A count of 0 would mean that no background was cut out, 1024 that the whole picture had
    // vanished.
    QVERIFY(transparent > 0 && transparent < 32 * 32);
    auto* ok = Child<QPushButton>(about_.get(), "BitBtn1");
    QVERIFY(ok->isDefault());
    QVERIFY(!ok->icon().isNull());
    QCOMPARE(Child<toolkit::TBevel>(about_.get(), "Bevel1")->shape(),
             toolkit::TBevelShape::BottomLine);
  }

  void linksLightUnderThePointer() {
    about_->show();
    QVERIFY(QTest::qWaitForWindowExposed(about_.get()));
    MovePointer(label("Label4"), {5, 5});
    QVERIFY(IsLit(label("Label4")));
    QVERIFY(!IsLit(label("Label5")));
    // Other controls leave it lit, and the second link lights too.
    MovePointer(label("Label3"), {5, 5});
    // Bevel1 starts at y = 37 and is 3 high, so it covers rows 37 to 39 and this point is on it.
    MovePointer(about_.get(), {100, 38});  // the divider
    // Image1 begins at (15, 5) in the panel, so (3, 3) meets the panel itself.
    MovePointer(Child<QWidget>(about_.get(), "Panel1"), {3, 3});
    MovePointer(Child<QWidget>(about_.get(), "Image1"), {3, 3});
    MovePointer(Child<QWidget>(about_.get(), "BitBtn1"), {5, 5});
    MovePointer(label("Label5"), {5, 5});
    QVERIFY(IsLit(label("Label4")));
    QVERIFY(IsLit(label("Label5")));
    // Bold text needs more room, so the label has to be resized when it lights up.
    QCOMPARE(label("Label4")->size(), label("Label4")->sizeHint());  // still fits its text
    // The window's bare area puts both back, in black.
    MovePointer(about_.get(), {200, 60});
    // IsPlain rather than !IsLit, since font, colour and cursor must all have gone back.
    QVERIFY(IsPlain(label("Label4")));
    QVERIFY(IsPlain(label("Label5")));
  }

  void linksOpenTheirAddressAndClose_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QUrl>("address");
    QTest::newRow("mail") << "Label4"
                          << QUrl(QStringLiteral("mailto:") + QStringLiteral(QELVARO_CONTACT_MAIL));
    QTest::newRow("website") << "Label5" << QUrl(QStringLiteral(QELVARO_WEBSITE_URL));
  }
  void linksOpenTheirAddressAndClose() {
    QFETCH(QString, link);
    QFETCH(QUrl, address);
    QLabel* target = label(qPrintable(link));
    bool stillOpen = false;
    runModal(
        [&] {
          MovePointer(target, {5, 5});
          QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, 5));
        },
        stillOpen);
    QVERIFY(!stillOpen);
    QVERIFY(about_->isHidden());
    // Comparing the whole list also catches an address opened twice.
    QCOMPARE(desktop_->openedUrls(), std::vector<QUrl>{address});
    // Closed with the link lit, and still lit when shown again.
    QVERIFY(IsLit(target));
    about_->show();
    QVERIFY(IsLit(target));
  }

  void closeWays_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("result");
    QTest::newRow("OK button") << "click" << int(QDialog::Accepted);
    QTest::newRow("Enter presses OK") << "enter" << int(QDialog::Accepted);
    QTest::newRow("close box") << "close" << int(QDialog::Rejected);
  }
  void closeWays() {
    QFETCH(QString, way);
    QFETCH(int, result);
    bool stillOpen = false;
    const int returned = runModal(
        [&] {
          if (way == QLatin1String("click")) {
            QTest::mouseClick(Child<QPushButton>(about_.get(), "BitBtn1"), Qt::LeftButton);
          } else if (way == QLatin1String("enter")) {
            // Keys need an active window, as focusWidget is null without one. If this check fails
            // it leaves only the lambda; the window stays open and runModal closes it with -1.
            QVERIFY(QTest::qWaitForWindowActive(about_.get()));
            QCOMPARE(QApplication::focusWidget(), Child<QWidget>(about_.get(), "BitBtn1"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
          } else {
            about_->close();
          }
        },
        stillOpen);
    QVERIFY(!stillOpen);
    QCOMPARE(returned, result);
    QVERIFY(about_->isHidden());
    // None of these ways of closing may open a link.
    QVERIFY(desktop_->openedUrls().empty());
  }

  void escapeDoesNotClose() {
    bool stillOpen = false;
    runModal(
        [&] {
          QVERIFY(QTest::qWaitForWindowActive(about_.get()));
          // A plain QDialog rejects itself on Escape, so the window has to keep the key from doing
          // that.
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        },
        stillOpen);
    // Read before runModal forces the window shut, so it shows the effect of the key alone.
    QVERIFY(stillOpen);
  }
};
QELVARO_REGISTER_TEST(TestForm2);

#include "form2_test.moc"
