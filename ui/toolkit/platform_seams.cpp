#include "ui/toolkit/platform_seams.h"

#include <QApplication>
#include <QDesktopServices>

namespace toolkit {
namespace {

void ShowRealMessageBox(const TMessageBoxRequest& request) {
  QMessageBox box(request.Icon, request.Caption, request.Text, QMessageBox::Ok, request.Owner);
  box.exec();
}

}  // namespace

TPlatformSeams RealPlatformSeams() {
  return {
      .ShowMessageBox = ShowRealMessageBox,
      .Beep = [] { QApplication::beep(); },
      .OpenUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); },
      .CurrentDateTime = [] { return QDateTime::currentDateTime(); },
  };
}

TPlatformSeams& PlatformSeams() {
  static TPlatformSeams seams = RealPlatformSeams();
  return seams;
}

}  // namespace toolkit
