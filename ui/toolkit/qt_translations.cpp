#include "ui/toolkit/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace toolkit {

// The program speaks simplified Chinese whatever the desktop's language, so the catalogue is
// named directly: no search through the locale's languages and file name variants, and only
// the base catalogue, which holds every text of the widgets the windows use.
bool InstallQtChineseTexts() {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

}  // namespace toolkit
