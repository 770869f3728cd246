// The real QMessageBox behind the seams: the error box and the warning box as the user sees
// them, closed with their one button.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "test_registry.h"
#include "ui/main_window/main_window.h"
#include "ui/toolkit/error_box.h"
#include "ui_test_support.h"

namespace {

struct TSeenBox {
  bool Seen = false;
  QString Caption;
  QString Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  int ButtonCount = 0;
  bool OkButton = false;
  QString OkText;
  bool Modal = false;
};

// Waits for the modal box to open, notes what it shows, then presses its OK button.
void InspectNextBox(TSeenBox& seen) {
  QTimer::singleShot(0, [&seen] {
    QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen.Seen = true;
    seen.Caption = box->windowTitle();
    seen.Text = box->text();
    seen.Icon = box->icon();
    seen.ButtonCount = static_cast<int>(box->buttons().size());
    seen.OkButton = box->button(QMessageBox::Ok) != nullptr;
    if (seen.OkButton) seen.OkText = box->button(QMessageBox::Ok)->text();
    seen.Modal = box->isModal();
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
}

}  // namespace

class TestMessageBox : public QObject {
  Q_OBJECT

 private slots:
  // The error box of any failing handler, and the warning of a compute with an empty slot,
  // after which the focus goes to Edit1 (it was in Edit2).
  void boxAsTheUserSeesIt_data() {
    QTest::addColumn<bool>("missingInput");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QString>("focusAfter");
    QTest::newRow("error box") << false << "Qelvaro" << "Floating point overflow."
                               << QMessageBox::Critical << "Edit2";
    QTest::newRow("missing-input warning")
        << true << "警告！" << "必须在输入框中输入数据" << QMessageBox::Warning << "Edit1";
  }
  void boxAsTheUserSeesIt() {
    QFETCH(bool, missingInput);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QString, focusAfter);
    TDiagramDirectory directory;
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    PickItem(Child<QComboBox>(&form, "ComboBox1"), QStringLiteral("长方体"));
    Child<QLineEdit>(&form, "Edit1")->setText(QStringLiteral("2"));
    Child<QLineEdit>(&form, "Edit2")->setFocus();
    TSeenBox seen;
    InspectNextBox(seen);
    if (missingInput) {
      QTest::mouseClick(Child<QPushButton>(&form, "Button1"), Qt::LeftButton);
    } else {
      toolkit::RunGuarded([] { throw std::runtime_error("Floating point overflow"); });
    }
    QVERIFY(seen.Seen);
    QCOMPARE(seen.Caption, caption);
    QCOMPARE(seen.Text, text);
    QCOMPARE(seen.Icon, icon);
    QCOMPARE(seen.ButtonCount, 1);
    QVERIFY(seen.OkButton);
    QCOMPARE(seen.OkText, QStringLiteral("确定"));  // Qt's own text, in Chinese like the rest
    QVERIFY(seen.Modal);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(form.focusWidget()->objectName(), focusAfter);
  }
};
QELVARO_REGISTER_TEST(TestMessageBox);

#include "message_box_test.moc"
