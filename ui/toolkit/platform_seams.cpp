/*
 * Binds the desktop services to their Qt calls and keeps the bindings in one process-wide table.
 * Callers reach a service through PlatformSeams(), so a member assigned there takes effect for the
 * next call from anywhere. The dialogs run modally inside their function and are destroyed before
 * it returns.
 */
#include "ui/toolkit/platform_seams.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "ui/toolkit/save_file_dialog.h"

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
      .GetSaveFileName =
          [](QWidget* owner, const QString& caption, const QString& suggestedPath,
             const QString& filter, const QString& defaultSuffix) {
            const std::unique_ptr<QFileDialog> dialog =
                MakeSaveFileDialog(owner, caption, suggestedPath, filter, defaultSuffix);
            if (dialog->exec() != QDialog::Accepted) return QString();
            // value(0) yields an empty string for an empty list, where indexing would be out of
            // range, so that case reads as a cancel.
            return dialog->selectedFiles().value(0);
          },
      .RunPrintDialog =
          [](QWidget* owner, QPrinter& printer) {
            QPrintDialog dialog(&printer, owner);
            return dialog.exec() == QDialog::Accepted;
          },
      .SetClipboardText = [](const QString& text) { QApplication::clipboard()->setText(text); },
  };
}

TPlatformSeams& PlatformSeams() {
  // Filled on the first call only; later changes stay until overwritten.
  static TPlatformSeams seams = RealPlatformSeams();
  return seams;
}

}  // namespace toolkit
