#include "ui/main_window/startup.h"

#include <QTimer>

#include "geometry/calc_frame.h"
#include "geometry/failure_text.h"
#include "ui/list/list_window.h"
#include "ui/main_window/about_window.h"
#include "ui/main_window/list_command_line.h"
#include "ui/main_window/main_window.h"
#include "ui/toolkit/application.h"
#include "ui/toolkit/decimal_separator.h"
#include "ui/toolkit/error_box.h"
#include "ui/toolkit/qt_translations.h"

void ApplySystemDecimalSeparator() {
  geometry::SetDecimalSeparator(toolkit::DecimalSeparatorOf(QLocale::system()));
}

void SetUpApplication() {
  auto* application = qobject_cast<toolkit::TApplication*>(QCoreApplication::instance());
  toolkit::TApplication::SetTitle(QStringLiteral("Qelvaro"));
  // The error box words every failure as the core words them everywhere else.
  toolkit::SetFailureWording([](std::string_view message) {
    return QString::fromStdString(geometry::ErrorBoxMessage(message));
  });
  toolkit::InstallQtChineseTexts();
  QCoreApplication::setApplicationVersion(QStringLiteral(QELVARO_VERSION));
  // Lets the desktop match the windows to the installed desktop entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(QELVARO_DESKTOP_ID));
  ApplySystemDecimalSeparator();
  QObject::connect(application, &toolkit::TApplication::systemLocaleChanged, application,
                   &ApplySystemDecimalSeparator);
}

void RunProgram(const std::function<void(TForm1*)>& beforeLoop, const QString& listFile) {
  SetUpApplication();
  Form1 = new TForm1();
  // Places itself beside Form1, so it comes second; as Form1's child it stays above it and
  // has no taskbar entry of its own.
  Form2 = new TForm2(Form1);
  if (beforeLoop) beforeLoop(Form1);
  Form1->show();
  Form1->activateWindow();
  // A quantity list left unsaved by a session that ended without closing it is offered back
  // once the main window is up; a list named on the command line opens after that question,
  // which it would otherwise hide.
  QTimer::singleShot(0, Form1, [listFile] {
    TListWindow::OfferRecovery(Form1);
    if (!listFile.isEmpty()) OpenListFromCommandLine(Form1, listFile);
  });
  qApp->exec();
  delete Form2;
  delete Form1;
  Form2 = nullptr;
  Form1 = nullptr;
}
