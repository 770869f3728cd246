/*
 * Picks the data folder by platform at compile time and passes it to LoadBitmapFile with the file
 * name.
 */
#include "ui/toolkit/data_folder.h"

#include <QCoreApplication>
#include <QtGlobal>

#include "ui/toolkit/bitmap_file.h"

namespace toolkit {

QString DataFolder() {
#ifdef Q_OS_WIN
  return QCoreApplication::applicationDirPath();
#else
  return QString();
#endif
}

QImage LoadDataBitmap(const QString& fileName) {
  return LoadBitmapFile(fileName, DataFolder());
}

}  // namespace toolkit
