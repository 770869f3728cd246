#include "ui/toolkit/error_box.h"

#include <QApplication>
#include <exception>

#include "geometry/failure_text.h"
#include "ui/toolkit/application.h"
#include "ui/toolkit/platform_seams.h"

namespace toolkit {

QString ErrorBoxText(std::string_view message) {
  return QString::fromStdString(geometry::ErrorBoxMessage(message));
}

void ShowErrorBox(std::string_view message) {
  PlatformSeams().ShowMessageBox({
      .Owner = QApplication::activeWindow(),
      .Icon = QMessageBox::Critical,
      .Caption = TApplication::Title(),
      .Text = ErrorBoxText(message),
  });
}

void RunGuarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowErrorBox(error.what());
  }
}

}  // namespace toolkit
