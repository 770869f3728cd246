#include "ui/sheet/sheet_fonts.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>
#include <QtGlobal>

namespace {

// Stored uncompressed in the program's resources: Qt reads them in place, so the faces cost
// address space rather than a heap copy of three quarters of a megabyte.
const char* const kSheetFontResources[] = {":/fonts/DejaVuSerif.ttf",
                                           ":/fonts/DejaVuSerif-Bold.ttf"};

QStringList RegisterSheetFonts() {
  QStringList failed;
  for (const char* name : kSheetFontResources) {
    const QString path = QString::fromLatin1(name);
    const QResource resource(path);
    const QByteArray bytes =
        resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression
            ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                      static_cast<qsizetype>(resource.size()))
            : QByteArray();
    const int id = bytes.isEmpty() ? QFontDatabase::addApplicationFont(path)
                                   : QFontDatabase::addApplicationFontFromData(bytes);
    if (id < 0) {
      failed << path;
      qWarning("%s", qUtf8Printable(QStringLiteral("无法载入计算书字体 %1").arg(path)));
    }
  }
  return failed;
}

}  // namespace

QStringList LoadSheetFonts() {
  static const QStringList failed = RegisterSheetFonts();
  return failed;
}
