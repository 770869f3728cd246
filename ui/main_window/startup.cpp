#include "ui/main_window/startup.h"

#include "geometry/calc_frame.h"
#include "geometry/failure_text.h"
#include "ui/list/list_window.h"
#include "ui/main_window/about_window.h"
#include "ui/main_window/list_command_line.h"
#include "ui/main_window/main_window.h"
#include "ui/toolkit/after_first_paint.h"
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
  Form2 = nullptr;
  // What the first picture does not need comes just after it: the hidden About window (placed
  // beside Form1, so it comes second; as Form1's child it stays above it and has no taskbar
  // entry of its own), then the offer of a quantity list left unsaved by a session that ended
  // without closing it, then a list named on the command line, which would otherwise hide that
  // question. Watched before `beforeLoop`'s own watcher, so a benchmark that stops after the
  // first frame stops before this work.
  toolkit::AfterFirstPaint(Form1, [listFile] {
    if (Form1 == nullptr) return;
    if (Form2 == nullptr) Form2 = new TForm2(Form1);
    TListWindow::OfferRecovery(Form1);
    if (!listFile.isEmpty()) OpenListFromCommandLine(Form1, listFile);
  });
  if (beforeLoop) beforeLoop(Form1);
  Form1->show();
  Form1->activateWindow();
  qApp->exec();
  delete Form2;
  delete Form1;
  Form2 = nullptr;
  Form1 = nullptr;
}
