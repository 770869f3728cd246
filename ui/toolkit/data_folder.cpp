#include "ui/toolkit/data_folder.h"

#include <QCoreApplication>
#include <QtGlobal>

namespace toolkit {

QString DataFolder() {
#ifdef Q_OS_WIN
  return QCoreApplication::applicationDirPath();
#else
  return QString();
#endif
}

}  // namespace toolkit
