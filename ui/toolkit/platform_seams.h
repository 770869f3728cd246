// The services the windows ask of the desktop: message boxes, the beep, the shell, the clock,
// the save-file and print dialogs and the clipboard. They go through replaceable functions so tests
// can record them instead of showing or sounding anything.
#pragma once

#include <QDateTime>
#include <QMessageBox>
#include <QString>
#include <QUrl>
#include <functional>

class QPrinter;
class QWidget;

namespace toolkit {

struct TMessageBoxRequest {
  QWidget* Owner;  // may be null: then the box is modal to the whole program
  QMessageBox::Icon Icon;
  QString Caption;
  QString Text;
};

struct TPlatformSeams {
  // Shows a modal box with a single OK button and returns when it is closed.
  std::function<void(const TMessageBoxRequest&)> ShowMessageBox;
  std::function<void()> Beep;
  // Hands the address to the desktop's default handler (browser, mail program); whether that
  // worked is not reported.
  std::function<void(const QUrl&)> OpenUrl;
  // The current local time.
  std::function<QDateTime()> CurrentDateTime;
  // Asks where to save a file: a modal save dialog opened on `suggestedPath`, offering `filter`
  // ("PDF (*.pdf)"); a name typed without a suffix gets `defaultSuffix` ("pdf") in the dialog,
  // before it asks whether to replace an existing file. Returns the chosen path, or an empty
  // text when the user cancelled.
  std::function<QString(QWidget* owner, const QString& caption, const QString& suggestedPath,
                        const QString& filter, const QString& defaultSuffix)>
      GetSaveFileName;
  // Shows the print dialog for `printer`, which the dialog sets up; true when the user chose to
  // print.
  std::function<bool(QWidget* owner, QPrinter& printer)> RunPrintDialog;
  // Puts plain text on the system clipboard.
  std::function<void(const QString&)> SetClipboardText;
};

// The seams in use; tests replace members and restore them with RealPlatformSeams().
TPlatformSeams& PlatformSeams();
TPlatformSeams RealPlatformSeams();

}  // namespace toolkit
