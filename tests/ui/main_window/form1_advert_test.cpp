// Form1's advert line: shown over the "已知条件" group, lit under the pointer, hidden over the
// panels and the window's bare surface, untouched over every other control; a click opens the
// website.
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <memory>

#include "test_registry.h"
#include "ui/main_window/main_window.h"
#include "ui_test_support.h"

namespace {

// One pointer move: over the control of that name (a memo's text area for a memo), at a point
// in its own coordinates.
struct TMove {
  const char* Over;
  QPoint At;
};

const TMove kOverGroup{"GroupBox5", {5, 50}};
const TMove kOverAdvert{"Label3", {20, 5}};

}  // namespace

Q_DECLARE_METATYPE(TMove)
Q_DECLARE_METATYPE(QList<TMove>)

class TestForm1Advert : public TWindowTest {
  Q_OBJECT

  QLabel* label(const char* name) const { return Child<QLabel>(form_.get(), name); }

  void move(const TMove& move) {
    QWidget* over = form_->objectName() == QLatin1String(move.Over)
                        ? form_.get()
                        : Child<QWidget>(form_.get(), move.Over);
    if (auto* memo = qobject_cast<QTextEdit*>(over)) over = memo->viewport();
    QVERIFY2(over != nullptr, move.Over);
    MovePointer(over, move.At);
  }

  // The advert line's state as the user sees it: "hidden", "shown" or "lit", or what is amiss.
  QString advertState() const {
    QLabel* advert = label("Label3");
    QLabel* version = label("Label4");
    if (advert->isHidden() && version->isHidden()) return QStringLiteral("hidden");
    if (advert->isHidden() || version->isHidden()) return QStringLiteral("half shown");
    const QFont font = advert->font();
    const QColor color = advert->palette().color(QPalette::WindowText);
    const Qt::CursorShape cursor = advert->cursor().shape();
    if (color == QColor(255, 0, 0) && !font.bold() && !font.underline() && !font.italic() &&
        !font.strikeOut() && cursor == Qt::ArrowCursor)
      return QStringLiteral("shown");
    if (color == QColor(0, 128, 0) && font.bold() && font.underline() &&
        cursor == Qt::PointingHandCursor && advert->toolTip() == QStringLiteral("马上升级"))
      return QStringLiteral("lit");
    return QStringLiteral("mixed look");
  }

 private slots:
  void init() {
    QVERIFY(openMainWindow());
    MovePointer(form_.get(), {-50, -50});  // start with the pointer off the window
  }
  void cleanup() {
    destroyWindows();
  }

  void transitions_data() {
    QTest::addColumn<QList<TMove>>("moves");
    QTest::addColumn<QString>("state");
    QTest::newRow("at start") << QList<TMove>{} << "hidden";
    QTest::newRow("group shows it") << QList<TMove>{kOverGroup} << "shown";
    QTest::newRow("the hidden line's area belongs to the group")
        << QList<TMove>{{"GroupBox5", {30, 60}}} << "shown";
    QTest::newRow("group caption") << QList<TMove>{{"GroupBox5", {20, 3}}} << "shown";
    QTest::newRow("line lights") << QList<TMove>{kOverGroup, kOverAdvert} << "lit";
    QTest::newRow("back on the group: plain again")
        << QList<TMove>{kOverGroup, kOverAdvert, kOverGroup} << "shown";
    QTest::newRow("lit again") << QList<TMove>{kOverGroup, kOverAdvert, kOverGroup, kOverAdvert}
                               << "lit";
    QTest::newRow("Panel3 hides") << QList<TMove>{kOverGroup, kOverAdvert, {"Panel3", {285, 50}}}
                                  << "hidden";
    QTest::newRow("Panel1 hides") << QList<TMove>{kOverGroup, {"Panel1", {420, 50}}} << "hidden";
    QTest::newRow("Panel2 hides") << QList<TMove>{kOverGroup, {"Panel2", {100, 10}}} << "hidden";
    QTest::newRow("window surface hides")
        << QList<TMove>{kOverGroup, kOverAdvert, {"Form1", {320, 20}}} << "hidden";
    QTest::newRow("shown again after hiding")
        << QList<TMove>{kOverGroup, {"Form1", {320, 20}}, kOverGroup} << "shown";
  }
  void transitions() {
    QFETCH(QList<TMove>, moves);
    QFETCH(QString, state);
    for (const TMove& step : moves) move(step);
    QCOMPARE(advertState(), state);
  }

  // Controls without a pointer handler of their own, including those lying on the panels and
  // the window, leave the lit line as it is.
  void controlsWithoutHandlerChangeNothing_data() {
    QTest::addColumn<TMove>("over");
    QTest::newRow("Label4") << TMove{"Label4", {10, 5}};
    QTest::newRow("GroupBox4") << TMove{"GroupBox4", {150, 50}};
    QTest::newRow("an input slot") << TMove{"Edit1", {10, 10}};
    QTest::newRow("a slot caption") << TMove{"s1", {2, 2}};
    QTest::newRow("GroupBox1") << TMove{"GroupBox1", {150, 8}};
    QTest::newRow("Memo1") << TMove{"Memo1", {10, 10}};
    QTest::newRow("GroupBox2") << TMove{"GroupBox2", {5, 50}};
    QTest::newRow("Image1") << TMove{"Image1", {10, 10}};
    QTest::newRow("Memo2") << TMove{"Memo2", {10, 10}};
    QTest::newRow("Label2") << TMove{"Label2", {5, 5}};
    QTest::newRow("Memo3") << TMove{"Memo3", {10, 10}};
    QTest::newRow("Panel4") << TMove{"Panel4", {10, 10}};
    QTest::newRow("the clock") << TMove{"Label5", {5, 5}};
    QTest::newRow("the bevel around the clock") << TMove{"Form1", {12, 510}};
    QTest::newRow("the emblem") << TMove{"Image2", {5, 5}};
    QTest::newRow("ComboBox1") << TMove{"ComboBox1", {10, 10}};
    QTest::newRow("Button1") << TMove{"Button1", {10, 10}};
    QTest::newRow("Label1") << TMove{"Label1", {5, 5}};
  }
  void controlsWithoutHandlerChangeNothing() {
    QFETCH(TMove, over);
    PickItem(Child<QComboBox>(form_.get(), "ComboBox1"), QStringLiteral("梯形体"));
    move(kOverGroup);
    move(kOverAdvert);
    move(over);
    QCOMPARE(advertState(), QStringLiteral("lit"));
  }

  // Lit, the line shows its underline across the text, and the text stands where its 14-pixel
  // line at 56 in the group puts it: there the label looks exactly like a 14-pixel label of the
  // same font and text, centred as labels are, and below that line the underline runs.
  void litLineShowsItsUnderlineInPlace() {
    move(kOverGroup);
    move(kOverAdvert);
    QCOMPARE(advertState(), QStringLiteral("lit"));
    QLabel* advert = label("Label3");
    const QImage lit = advert->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int lineTop = 56 - advert->y();
    QVERIFY(lineTop >= 0);

    QLabel reference(advert->text());
    reference.setFont(advert->font());
    reference.setPalette(advert->palette());
    reference.resize(advert->width(), 14);
    const QImage line = reference.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(lit.copy(0, lineTop, lit.width(), 14), line);

    const QColor green(0, 128, 0);
    const int textWidth = QFontMetrics(advert->font()).horizontalAdvance(advert->text());
    int longestGreenRow = 0;
    for (int y = lineTop + 14; y < lit.height(); ++y) {
      int greens = 0;
      for (int x = 0; x < lit.width(); ++x) greens += lit.pixelColor(x, y) == green ? 1 : 0;
      longestGreenRow = std::max(longestGreenRow, greens);
    }
    QVERIFY2(longestGreenRow >= textWidth * 9 / 10,
             qPrintable(QStringLiteral("%1 green pixels under a text %2 pixels wide")
                            .arg(longestGreenRow)
                            .arg(textWidth)));
  }

  void hintStaysOnceLit() {
    QCOMPARE(label("Label3")->toolTip(), QString());
    move(kOverGroup);
    move(kOverAdvert);
    move(kOverGroup);
    move({"Panel3", {285, 50}});
    move(kOverGroup);
    QCOMPARE(label("Label3")->toolTip(), QStringLiteral("马上升级"));
  }

  void clickOpensTheWebsite() {
    move(kOverGroup);
    move(kOverAdvert);
    QTest::mouseClick(label("Label3"), Qt::LeftButton, {}, kOverAdvert.At);
    QCOMPARE(desktop_->openedUrls().size(), 1u);
    QCOMPARE(desktop_->openedUrls().front(), QUrl(QStringLiteral(QELVARO_WEBSITE_URL)));
    QCOMPARE(advertState(), QStringLiteral("lit"));
    QTest::mouseClick(label("Label3"), Qt::RightButton, {}, kOverAdvert.At);
    QCOMPARE(desktop_->openedUrls().size(), 1u);
  }
};
QELVARO_REGISTER_TEST(TestForm1Advert);

#include "form1_advert_test.moc"
