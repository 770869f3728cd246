#include "ui/toolkit/application.h"

#include <QEvent>
#include <exception>

#include "ui/toolkit/error_box.h"
#include "ui/toolkit/fonts.h"

namespace toolkit {
namespace {

QString& TitleStorage() {
  static QString title;
  return title;
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  InstallSongFontSubstitution();
  // Message boxes and menus use the window font too, so their Chinese texts match the windows.
  setFont(SongFont(14, THeight::Cell));
}

QString TApplication::Title() {
  return TitleStorage();
}

void TApplication::SetTitle(const QString& title) {
  TitleStorage() = title;
  setApplicationName(title);
}

// Handlers are connected through RunGuarded; this catches what escapes an event override
// (a key or paint handler) so the program shows the failure and goes on instead of ending.
bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowErrorBox(ErrorBoxText(error.what()));
    return false;
  }
}

bool TApplication::event(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) emit systemLocaleChanged();
  return QApplication::event(event);
}

}  // namespace toolkit
