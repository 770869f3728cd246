#include "ui/toolkit/error_box.h"

#include <QApplication>
#include <exception>

#include "ui/toolkit/application.h"
#include "ui/toolkit/platform_seams.h"

namespace toolkit {

QString ErrorBoxText(std::string_view message) {
  QString text = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
  if (!message.empty() && static_cast<unsigned char>(message.back()) > 0x2E) text += u'.';
  return text;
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
