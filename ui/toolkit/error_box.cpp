/*
 * Runs event handlers, turns a standard exception escaping them into text by one process-wide
 * wording rule and shows it through the message-box seam, so a replaced seam receives these
 * failures too.
 */
#include "ui/toolkit/error_box.h"

#include <QApplication>
#include <exception>
#include <utility>

#include "ui/toolkit/application.h"
#include "ui/toolkit/platform_seams.h"

namespace toolkit {

namespace {

TFailureWording& FailureWording() {
  static TFailureWording wording;
  return wording;
}

}  // namespace

void SetFailureWording(TFailureWording wording) {
  FailureWording() = std::move(wording);
}

QString ErrorBoxText(std::string_view message) {
  const TFailureWording& wording = FailureWording();
  if (wording) return wording(message);
  return QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
}

void ShowErrorBox(const QString& text) {
  PlatformSeams().ShowMessageBox({
      .Owner = QApplication::activeWindow(),
      .Icon = QMessageBox::Critical,
      .Caption = TApplication::Title(),
      .Text = text,
  });
}

void RunGuarded(const std::function<void()>& handler) {
  try {
    // An empty handler throws std::bad_function_call, itself a std::exception, so it ends in the
    // box as well.
    handler();
  } catch (const std::exception& error) {
    ShowErrorBox(ErrorBoxText(error.what()));
  }
}

}  // namespace toolkit
