// Runs one registered test class (the first argument), or all of them; further arguments go to
// Qt Test.
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <vector>

#include "test_registry.h"
#include "ui/main_window/startup.h"
#include "ui/sheet/sheet_actions.h"
#include "ui/toolkit/application.h"
#include "ui/toolkit/qt_translations.h"

int main(int argc, char* argv[]) {
  toolkit::TApplication application(argc, argv);
  SetUpApplication();  // as the program does at start-up, Qt's Chinese texts included
  // What the windows keep in the user's settings goes to a file of this run instead.
  const QTemporaryDir settingsFolder;
  SheetSettingsStore() = [path = settingsFolder.filePath(QStringLiteral("settings.ini"))] {
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
  };

  std::vector<char*> testArguments{argv[0]};
  std::string only;
  if (argc > 1 && argv[1][0] != '-') only = argv[1];
  for (int i = only.empty() ? 1 : 2; i < argc; ++i) testArguments.push_back(argv[i]);

  int failures = 0;
  for (const auto& [name, factory] : TestRegistry()) {
    if (!only.empty() && name != only) continue;
    const std::unique_ptr<QObject> test = factory();
    failures +=
        QTest::qExec(test.get(), static_cast<int>(testArguments.size()), testArguments.data());
  }
  if (!only.empty() && TestRegistry().count(only) == 0) {
    std::fprintf(stderr, "No test class %s\n", only.c_str());
    return 2;
  }
  return failures == 0 ? 0 : 1;
}
