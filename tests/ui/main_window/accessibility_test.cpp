// What a screen reader finds in the main window: a name for every control a user works with, the
// edits named by their slot captions as solids change, and the memos' lines as text.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "test_registry.h"
#include "ui/main_window/main_window.h"
#include "ui/toolkit/line_memo.h"
#include "ui_test_support.h"

class TestAccessibility : public TWindowTest {
  Q_OBJECT

  // Every accessible object below `node`, by walking the tree a screen reader walks.
  static void Collect(QAccessibleInterface* node, std::vector<QAccessibleInterface*>& found) {
    found.push_back(node);
    for (int i = 0; i < node->childCount(); ++i) {
      if (QAccessibleInterface* child = node->child(i)) Collect(child, found);
    }
  }

  std::vector<QAccessibleInterface*> Tree() const {
    std::vector<QAccessibleInterface*> found;
    Collect(QAccessible::queryAccessibleInterface(form_.get()), found);
    return found;
  }

  QString NameOf(const char* objectName) const {
    for (QAccessibleInterface* node : Tree()) {
      if (node->object() != nullptr && node->object()->objectName() == objectName) {
        return node->text(QAccessible::Name);
      }
    }
    return QStringLiteral("<not in the tree>");
  }

 private slots:
  void init() {
    QVERIFY(openMainWindow());
  }
  void cleanup() {
    destroyWindows();
  }

  void everyWorkingControlHasAName() {
    int named = 0;
    for (QAccessibleInterface* node : Tree()) {
      QObject* object = node->object();
      const bool working = qobject_cast<QLineEdit*>(object) || qobject_cast<QComboBox*>(object) ||
                           qobject_cast<QPushButton*>(object) ||
                           qobject_cast<toolkit::TLineMemo*>(object);
      if (!working || !static_cast<QWidget*>(object)->isVisible()) continue;
      QVERIFY2(!node->text(QAccessible::Name).trimmed().isEmpty(),
               qPrintable(object->objectName()));
      ++named;
    }
    // The button, the drop-down and the three memos; no edit is visible before a selection.
    QCOMPARE(named, 5);
    QCOMPARE(NameOf("ComboBox1"), QStringLiteral("请选择要计算的图形："));
    QCOMPARE(NameOf("Button1"), QStringLiteral("计 算"));
    QCOMPARE(NameOf("Memo1"), QStringLiteral("尺寸符号"));
    QCOMPARE(NameOf("Memo2"), QStringLiteral("计算公式"));
    QCOMPARE(NameOf("Memo3"), QStringLiteral("计算结果"));
    QCOMPARE(NameOf("Panel4"), QStringLiteral("关于本软件"));
  }

  void editsTakeTheirSlotCaptions() {
    PickItem(form_->ComboBox1, QStringLiteral("园台"));
    QCOMPARE(NameOf("Edit1"), QStringLiteral("R="));
    QCOMPARE(NameOf("Edit2"), QStringLiteral("R1="));
    QCOMPARE(NameOf("Edit4"), QStringLiteral("l="));
    PickItem(form_->ComboBox1, QStringLiteral("棱锥"));
    QCOMPARE(NameOf("Edit4"), QStringLiteral("f="));
  }

  void memosExposeTheirLines() {
    PickItem(form_->ComboBox1, QStringLiteral("球"));
    QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(form_->Memo2);
    QVERIFY(memo != nullptr);
    QAccessibleTextInterface* text = memo->textInterface();
    QVERIFY(text != nullptr);
    const QString all = text->text(0, text->characterCount());
    QVERIFY2(all.contains(QStringLiteral("S=4πr²=πd²")), qPrintable(all));
  }
};

QELVARO_REGISTER_TEST(TestAccessibility);

#include "accessibility_test.moc"
