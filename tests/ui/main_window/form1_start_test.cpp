// Form1 right after start: its frame, every control's place, texts, fonts and colours, and the
// initial state.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <memory>

#include "geometry/calc_frame.h"
#include "geometry/solid_catalog.h"
#include "test_registry.h"
#include "ui/main_window/main_window.h"
#include "ui/toolkit/date_time_text.h"
#include "ui/toolkit/decimal_separator.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/image_box.h"
#include "ui/toolkit/line_memo.h"
#include "ui_test_support.h"

// Compares a freshly built main window with fixed expected values and with the rows of
// `Form1Layout()`, mostly by finding controls by object name. Qt Test runs `init` before and
// `cleanup` after every test function and every data row, so each check gets a window of its own
// and none depends on what another did to its controls. The `_data` functions fill tables whose
// rows the functions of the same name then take one at a time. The two clock strings are the only
// state added here: `init` writes them and the clock check reads them.
class TestForm1Start : public TWindowTest {
  Q_OBJECT

  QString clockBefore_, clockAfter_;

 private slots:
  // The clock text is taken on both sides of the window's creation, because the time may move on
  // while the window is being built. The clock check accepts either reading.
  void init() {
    clockBefore_ = toolkit::DateTimeText(QDateTime::currentDateTime(), QLocale::system());
    createWindows();
    clockAfter_ = toolkit::DateTimeText(QDateTime::currentDateTime(), QLocale::system());
    form_->show();
    // Qt reports an application-wide focus widget only while one of its windows is active, so the
    // focus check in `initialState` relies on this wait.
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }
  // Runs after a failed test as well, so a window left with its list open does not reach the next
  // one.
  void cleanup() {
    destroyWindows();
  }

  void window() {
    // The first layout row describes the window itself. `layout_data` therefore starts at the
    // second.
    const TLayoutRow frame = Form1Layout().front();
    QCOMPARE(frame.Name, QStringLiteral("Form1"));
    QCOMPARE(form_->objectName(), QStringLiteral("Form1"));
    QCOMPARE(form_->windowTitle(), QStringLiteral("Qelvaro"));
    QCOMPARE(form_->pos(), frame.Geometry.topLeft());
    QCOMPARE(form_->size(), frame.Geometry.size());
    // A minimum and a maximum both equal to the size are what keep the user from resizing the
    // window.
    QCOMPARE(form_->minimumSize(), frame.Geometry.size());
    QCOMPARE(form_->maximumSize(), frame.Geometry.size());
    const Qt::WindowFlags flags = form_->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
    // `QFontInfo` reports the face actually found, while `QFont` repeats the one asked for. A
    // missing font thus fails here instead of being silently replaced.
    QCOMPARE(QFontInfo(form_->font()).family(), toolkit::kSongFamily);
    QCOMPARE(form_->font().pixelSize(), 14);
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral(QELVARO_VERSION));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral(QELVARO_DESKTOP_ID));
  }

  // The solid list drops down as a list of eight 14-pixel rows with a scroll bar for the rest of
  // the seventeen, not as a menu of every row; opened by a click as a user does.
  void dropDownShowsEightRowsAndScrolls() {
    QComboBox* comboBox = form_->ComboBox1;
    QTest::mouseClick(comboBox, Qt::LeftButton);
    QAbstractItemView* list = comboBox->view();
    QTRY_VERIFY(list->isVisible());
    // Every row is measured, including those scrolled out of view, since `visualRect` gives a
    // rectangle for them too.
    for (int row = 0; row < comboBox->count(); ++row)
      QCOMPARE(list->visualRect(list->model()->index(row, 0)).height(), 14);
    // 8 * 14 = 112 pixels: the viewport ends exactly at the eighth row, with no strip of a ninth
    // and no empty margin.
    QCOMPARE(list->viewport()->height(), 8 * 14);
    QVERIFY(list->verticalScrollBar()->isVisible());
    comboBox->hidePopup();
    // The popup may take a few turns of the event loop to vanish, hence the retrying check.
    QTRY_VERIFY(!list->isVisible());
  }

  // Each 14-pixel row of the solid list shows its name whole: the dark pixels of the row are
  // as many as those of the same name drawn with the same font where nothing can cut it. The
  // window's CJK face is taller than 14 pixels from ascent to descent, and the standard rows cut
  // the tops of its characters.
  void dropDownRowsShowTheCharactersWhole() {
    QComboBox* comboBox = form_->ComboBox1;
    comboBox->showPopup();
    QAbstractItemView* list = comboBox->view();
    QTRY_VERIFY(list->isVisible());
    // The grab holds only what the viewport shows, so the loop below stops at the eight visible
    // rows.
    const QImage shown = list->viewport()->grab().toImage();
    // Pixels of the text: much darker than the row's background, its most common shade (a
    // highlighted row has a tinted one).
    const auto darkPixels = [](const QImage& image, const QRect& area) {
      // One counter for each gray level from 0 to 255. `QRect::bottom()` and `right()` are the
      // last pixels inside the area, so the loops include them.
      std::array<int, 256> shades{};
      for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++shades[qGray(image.pixel(x, y))];
      const int background =
          static_cast<int>(std::max_element(shades.begin(), shades.end()) - shades.begin());
      // On a white row (255) a pixel counts from gray 154 down: 255 - 154 = 101 passes, 255 - 155
      // = 100 does not. Faint edges of smoothed strokes are left out this way.
      int dark = 0;
      for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
          if (background - qGray(image.pixel(x, y)) > 100) ++dark;
      return dark;
    };
    // Item rectangles are in logical pixels but the grabbed image is read in device pixels. At a
    // ratio of 2, a row from y = 14 with height 14 becomes y = 28 with height 56 / 2 = 28 in the
    // image.
    const qreal ratio = shown.devicePixelRatio();
    for (int row = 0; row < 8; ++row) {
      const QModelIndex index = list->model()->index(row, 0);
      const QString name = index.data().toString();
      const QRect rowRect = list->visualRect(index);
      QCOMPARE(rowRect.height(), 14);
      const QRectF pixels(QPointF(rowRect.topLeft()) * ratio, QSizeF(rowRect.size()) * ratio);
      const int inRow = darkPixels(shown, pixels.toRect());

      // The canvas has room to spare on every side: with the baseline at y = 40 of 60, 40 logical
      // pixels lie above it and 20 below. It uses the same device pixel ratio as the grab,
      // otherwise the two pixel counts could not be compared.
      QImage whole((rowRect.width() + 20) * ratio, 60 * ratio, QImage::Format_ARGB32);
      whole.setDevicePixelRatio(ratio);
      whole.fill(Qt::white);
      {
        // The inner block ends the painter before the image is read.
        QPainter painter(&whole);
        painter.setFont(list->font());
        painter.setPen(Qt::black);
        painter.drawText(QPointF(4, 40), name);
      }
      const int expected = darkPixels(whole, whole.rect());
      // Without this, a name drawn as nothing would pass the comparison below, as 0 lies within 5
      // percent of 0.
      QVERIFY2(expected > 20, qPrintable(name));
      // The characters' ink stands in the middle of the row, as much room above as below, so
      // that a face whose line is taller than the row does not lose the tops of its characters.
      const QRect area = pixels.toRect();
      // -1 means that no inked line has been found yet. The first hit fixes the top, and each
      // later one moves the bottom down.
      int inkTop = -1, inkBottom = -1;
      // Each line is passed as a strip one pixel high, so its background is judged from that line
      // alone.
      for (int y = area.top(); y <= area.bottom(); ++y)
        if (darkPixels(shown, QRect(area.left(), y, area.width(), 1)) > 0) {
          if (inkTop < 0) inkTop = y;
          inkBottom = y;
        }
      QVERIFY2(inkTop >= 0, qPrintable(name));
      // For a row from 0 to 13 with ink from 1 to 11, there is 1 pixel above and 13 - 11 = 2
      // below. That passes: an odd number of spare pixels cannot be split evenly, so a difference
      // of one is allowed.
      const int above = inkTop - area.top(), below = area.bottom() - inkBottom;
      QVERIFY2(qAbs(above - below) <= 1,
               qPrintable(QStringLiteral("%1: %2 pixels above the ink, %3 below")
                              .arg(name)
                              .arg(above)
                              .arg(below)));
      // With 200 pixels expected, 190 to 210 are accepted. Too few means that strokes were cut
      // off, too many that something besides the name is in the row.
      QVERIFY2(inRow >= expected * 0.95 && inRow <= expected * 1.05,
               qPrintable(QStringLiteral("%1: %2 dark pixels in the row, %3 drawn whole")
                              .arg(name)
                              .arg(inRow)
                              .arg(expected)));
    }
    comboBox->hidePopup();
  }

  // Qt's own texts read in Chinese like the rest: the result panel's edit menu.
  void resultPanelMenuReadsInChinese() {
    // Qt hands ownership of this menu to the caller, so the `unique_ptr` must delete it.
    const std::unique_ptr<QMenu> menu(form_->Memo3->createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions()) {
      // An action's text may carry its shortcut after a tab, such as Ctrl+C, whose Latin letters
      // would fail the check below.
      if (!action->isSeparator()) texts << action->text().section(u'\t', 0, 0);  // no shortcut
    }
    QVERIFY2(texts.contains(QStringLiteral("复制(&C)")), qPrintable(texts.join(u'|')));
    QVERIFY2(texts.contains(QStringLiteral("全选")), qPrintable(texts.join(u'|')));
    for (const QString& text : texts) {
      QString words = text;
      // "复制(&C)" becomes "复制". Any Latin letter that remains then belongs to an untranslated word.
      words.remove(QRegularExpression(QStringLiteral("\\(&[A-Z]\\)")));  // the access keys
      QVERIFY2(!words.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(text));
    }
  }

  // Bold captions embolden the regular face rather than load the family's separate bold face,
  // which would map a second large font file at start-up.
  void boldCaptionsUseTheRegularFace() {
    for (QWidget* control :
         {static_cast<QWidget*>(form_->Button1), static_cast<QWidget*>(form_->Label5),
          form_->findChild<QWidget*>("Panel4")}) {
      // The font asks for bold while the face found is the regular one; both hold together only
      // when the weight is synthesized.
      QVERIFY(control->font().bold());
      QCOMPARE(QFontInfo(control->font()).styleName(), QStringLiteral("Regular"));
    }
  }

  // Qt Test calls this before `init`, so it must not rely on a window. It reads the layout table
  // only.
  void layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("geometry");
    const std::vector<TLayoutRow> rows = Form1Layout();
    for (std::size_t i = 1; i < rows.size(); ++i) {
      QTest::newRow(qPrintable(rows[i].Name))
          << rows[i].Name << rows[i].Container << rows[i].Geometry;
    }
  }
  void layout() {
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QRect, geometry);
    auto* control = form_->findChild<QWidget*>(name);
    // A failed `QVERIFY` leaves the function, so the lines below never use a null control.
    QVERIFY(control != nullptr);
    // Geometry is relative to the parent, so the numbers mean something only once the container is
    // known to be right.
    QCOMPARE(control->parentWidget()->objectName(), container);
    QCOMPARE(control->geometry(), geometry);
  }

  void slotLabelsAndClockSitAtTheirCorners() {
    // Two columns of four: s1 to s4 stand at x = 8 and s5 to s8 at x = 160, on the same four
    // heights. Sizes are not compared here.
    const QPoint corners[] = {{8, 16},   {8, 35},   {8, 53},   {8, 72},
                              {160, 16}, {160, 35}, {160, 53}, {160, 72}};
    for (int i = 0; i < 8; ++i) {
      auto* label = Child<QLabel>(form_.get(), qPrintable(QStringLiteral("s%1").arg(i + 1)));
      QCOMPARE(label->parentWidget()->objectName(), QStringLiteral("GroupBox4"));
      QCOMPARE(label->pos(), corners[i]);
      // Until a solid is picked, each label's text is simply its own object name.
      QCOMPARE(label->text(), QStringLiteral("s%1").arg(i + 1));
    }
    auto* clock = Child<QLabel>(form_.get(), "Label5");
    QCOMPARE(clock->pos(), QPoint(23, 499));
    QCOMPARE(clock->height(), 19);
    QVERIFY(clock->text() == clockBefore_ || clock->text() == clockAfter_);
    QVERIFY(!clock->text().isEmpty());
  }

  void texts() {
    QCOMPARE(Child<QLabel>(form_.get(), "Label1")->text(), QStringLiteral("请选择要计算的图形："));
    QCOMPARE(Child<QLabel>(form_.get(), "Label2")->text(), QStringLiteral("计算结果"));
    QCOMPARE(Child<QLabel>(form_.get(), "Label3")->text(),
             QStringLiteral("只有升级到1.0.1.2版本才有此项功能"));
    QCOMPARE(Child<QLabel>(form_.get(), "Label4")->text(), QStringLiteral("您现在的版本是1.0.1.1"));
    QCOMPARE(Child<QPushButton>(form_.get(), "Button1")->text(), QStringLiteral("计 算"));
    QCOMPARE(Child<toolkit::TPanel>(form_.get(), "Panel4")->caption(),
             QStringLiteral("关于本软件"));
    // Names and captions are paired by index, so both arrays must keep the same order. Spaces
    // inside a caption count in the comparison.
    const char* groupBoxes[] = {"GroupBox1", "GroupBox2", "GroupBox3", "GroupBox4", "GroupBox5"};
    const QString captions[] = {QStringLiteral("尺寸符号"), QStringLiteral("简  图"),
                                QStringLiteral("计算公式"), QStringLiteral("输入己知数据"),
                                QStringLiteral("已知条件")};
    for (int i = 0; i < 5; ++i)
      QCOMPARE(Child<QGroupBox>(form_.get(), groupBoxes[i])->title(), captions[i]);
    // Null and empty strings compare equal in Qt, so either passes.
    for (const char* panel : {"Panel1", "Panel2", "Panel3"})
      QCOMPARE(Child<toolkit::TPanel>(form_.get(), panel)->caption(), QString());
  }

  void fontsAndColours_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QColor>("textColour");
    QTest::newRow("Label5") << "Label5" << 19 << true << false << QColor(0, 0, 128);
    QTest::newRow("Button1") << "Button1" << 14 << true << false << QColor(0, 128, 128);
    QTest::newRow("Memo3") << "Memo3" << 14 << false << false << QColor(0, 0, 128);
    QTest::newRow("Panel4") << "Panel4" << 14 << true << true << QColor(255, 0, 0);
    QTest::newRow("Label3") << "Label3" << 14 << false << false << QColor(255, 0, 0);
    QTest::newRow("Label4") << "Label4" << 14 << false << false << QColor(0, 128, 0);
  }
  void fontsAndColours() {
    QFETCH(QString, name);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QColor, textColour);
    auto* control = form_->findChild<QWidget*>(name);
    const QFont font = control->font();
    QCOMPARE(QFontInfo(font).family(), toolkit::kSongFamily);
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), italic);
    // The text colour sits in a different palette role for each kind of control: Button1 is read
    // from `ButtonText`, Memo3 from `Text`, and the labels and Panel4 from `WindowText`. Another
    // kind of control added to the table may need its own case.
    const QPalette::ColorRole role = qobject_cast<QPushButton*>(control) ? QPalette::ButtonText
                                     : qobject_cast<QTextEdit*>(control) ? QPalette::Text
                                                                         : QPalette::WindowText;
    QCOMPARE(control->palette().color(role), textColour);
  }

  void aboutPanelLook() {
    auto* panel = Child<toolkit::TPanel>(form_.get(), "Panel4");
    // This colour belongs to the start only: a tick of Timer1 turns the panel gray or green.
    QCOMPARE(panel->color(), QColor(128, 128, 0));
    QCOMPARE(panel->bevelOuter(), toolkit::TBevelCut::Raised);
    QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
  }

  void initialState() {
    auto* comboBox = Child<QComboBox>(form_.get(), "ComboBox1");
    QCOMPARE(comboBox->currentText(), QString());
    // -1 is Qt's index for no selection, so no solid is chosen in advance.
    QCOMPARE(comboBox->currentIndex(), -1);
    QVERIFY(!comboBox->isEditable());
    QCOMPARE(comboBox->maxVisibleItems(), 8);
    QCOMPARE(comboBox->count(), geometry::kSolidCount);
    const QStringList names = {"长方体", "交叉圆柱体", "棱台",       "棱锥",   "球",
                               "球带体", "球缺",       "球扇形",     "三棱柱", "梯形体",
                               "桶形",   "椭球体",     "斜截直园柱", "园台",   "园柱和空心园柱",
                               "圆环体", "直园锥"};
    // The order matters as well as the names. A missing item would read as an empty text and fail.
    for (int i = 0; i < names.size(); ++i) QCOMPARE(comboBox->itemText(i), names[i]);

    // `isHidden` tells a control's own state, whatever its parents do.
    for (int slot = 1; slot <= 8; ++slot) {
      QVERIFY(Child<QWidget>(form_.get(), qPrintable(QStringLiteral("s%1").arg(slot)))->isHidden());
      QVERIFY(
          Child<QWidget>(form_.get(), qPrintable(QStringLiteral("Edit%1").arg(slot)))->isHidden());
    }
    const std::pair<const char*, int> memos[] = {{"Memo1", 5}, {"Memo2", 6}, {"Memo3", 7}};
    for (const auto& [name, lines] : memos) {
      auto* memo = Child<toolkit::TLineMemo>(form_.get(), name);
      QCOMPARE(memo->lineCount(), lines);
      // Memo1 with 5 lines must hold 4 line breaks and nothing else: the lines exist from the
      // start, all empty.
      QCOMPARE(memo->toPlainText(), QString(lines - 1, u'\n'));
      QVERIFY(memo->isReadOnly());
      // The panels take focus by a click, but the Tab key passes over them.
      QCOMPARE(memo->focusPolicy(), Qt::ClickFocus);
      QCOMPARE(memo->lineWrapMode(), QTextEdit::NoWrap);
    }
    QVERIFY(Child<toolkit::TImageBox>(form_.get(), "Image1")->picture().isNull());
    QVERIFY(Child<QWidget>(form_.get(), "Label3")->isHidden());
    QVERIFY(Child<QWidget>(form_.get(), "Label4")->isHidden());
    QCOMPARE(QApplication::focusWidget(), Child<QWidget>(form_.get(), "Button1"));
    QVERIFY(Child<QPushButton>(form_.get(), "Button1")->isDefault());
    for (const char* timer : {"Timer1", "Timer2"}) {
      QVERIFY(Child<QTimer>(form_.get(), timer)->isActive());
      QCOMPARE(Child<QTimer>(form_.get(), timer)->interval(), 1000);
    }
  }

  // The core reads and writes numbers with the system's decimal symbol, also after the system
  // announces changed settings.
  void coreDecimalSeparatorFollowsTheSystemLocale() {
    // A value no locale would give, so that the comparison can succeed only if the event made the
    // application set the separator anew.
    geometry::SetDecimalSeparator("x");
    QEvent localeChange(QEvent::LocaleChange);
    // `sendEvent` returns after the event has been handled, so the result can be read at once and
    // the event may live on the stack.
    QApplication::sendEvent(qApp, &localeChange);
    QCOMPARE(geometry::DecimalSeparator(), toolkit::DecimalSeparatorOf(QLocale::system()));
  }

  // Only the drop-down and the "已知条件" group carry a hint at start.
  void hintsOnTheDropDownAndTheConditionsGroupOnly() {
    QCOMPARE(Child<QWidget>(form_.get(), "ComboBox1")->toolTip(),
             QStringLiteral("在下拉列表中选择想要计算的物体类型"));
    QCOMPARE(Child<QWidget>(form_.get(), "GroupBox5")->toolTip(),
             QStringLiteral("1.0.1.2版本不用手工计算底面积"));
    QStringList withHints;
    for (QWidget* control : form_->findChildren<QWidget*>()) {
      if (!control->toolTip().isEmpty()) withHints << control->objectName();
    }
    // Sorted so that the result does not depend on the order in which the controls were created.
    withHints.sort();
    QCOMPARE(withHints, QStringList({"ComboBox1", "GroupBox5"}));
  }
};
QELVARO_REGISTER_TEST(TestForm1Start);

#include "form1_start_test.moc"
