// The workbook writer's module, as the first workbook export loads it: found in the build
// folder as in the package, and each way of not having it gives the export's Chinese error
// instead of a crash.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTest>

#include "test_registry.h"
#include "ui/list/workbook_module.h"

class TestWorkbookModule : public QObject {
  Q_OBJECT

 private slots:
  void findsTheBuiltModule() {
    const QStringList candidates = WorkbookModuleCandidates();
    // The package's place comes first: /usr/lib/<multiarch>/qelvaro, from /usr/libexec/qelvaro.
    QVERIFY(candidates.first().contains(QStringLiteral("/lib/")));
    QVERIFY(candidates.first().endsWith(QStringLiteral("/qelvaro/libqelvaro_workbook.so")));
    QCOMPARE(WorkbookModuleProblem(candidates), QString());
  }

  void problems_data() {
    QTest::addColumn<QString>("content");   // of the file put where the module is looked for
    QTest::addColumn<QString>("expected");  // %1: that file
    QTest::newRow("no module")
        << QString()
        << QStringLiteral(
               "不能导出 Excel 工作簿：找不到组件 libqelvaro_workbook.so，请重新安装 Qelvaro");
    QTest::newRow("not a library")
        << QStringLiteral("text") << QStringLiteral("不能导出 Excel 工作簿：组件 %1 无法载入（");
    QTest::newRow("another program's library")
        << QStringLiteral("plugin")
        << QStringLiteral("不能导出 Excel 工作簿：组件 %1 与本程序的版本不符");
  }
  void problems() {
    QFETCH(QString, content);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    QString module = folder.filePath(QStringLiteral("libqelvaro_workbook.so"));
    if (content == QStringLiteral("text")) {
      QFile file(module);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("not a shared library\n");
    } else if (content == QStringLiteral("plugin")) {
      // A real shared library without the module's entry point: the platform plugin the tests
      // run on, already loaded.
      module = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
               QStringLiteral("/platforms/libqoffscreen.so");
      QVERIFY(QFile::exists(module));
    }
    const QString problem = WorkbookModuleProblem({module});
    if (expected.contains(QStringLiteral("%1"))) {
      QVERIFY2(problem.startsWith(expected.arg(module)), qPrintable(problem));
    } else {
      QCOMPARE(problem, expected);
    }
  }

  // The first candidate that exists is the one loaded, even where a later one would load.
  void takesTheFirstThatExists() {
    QTemporaryDir folder;
    const QString broken = folder.filePath(QStringLiteral("libqelvaro_workbook.so"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a shared library\n");
    file.close();
    QStringList candidates = {folder.filePath(QStringLiteral("missing/libqelvaro_workbook.so")),
                              broken};
    candidates += WorkbookModuleCandidates();
    QVERIFY(WorkbookModuleProblem(candidates).contains(QStringLiteral("无法载入")));
  }
};

QELVARO_REGISTER_TEST(TestWorkbookModule);
#include "workbook_module_test.moc"
