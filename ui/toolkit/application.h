// The application object: the program's title, the last net for failures that escape an event
// handler, and word of changed locale settings.
#pragma once

#include <QApplication>
#include <QString>

namespace toolkit {

class TApplication : public QApplication {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);

  // The title is the caption of the error box. It is deliberately not Qt's application display
  // name, which the window system would append to every window title.
  static QString Title();
  static void SetTitle(const QString& title);

  bool notify(QObject* receiver, QEvent* event) override;

 signals:
  // The system announced changed locale settings (decimal symbol, date and time formats).
  void systemLocaleChanged();

 protected:
  bool event(QEvent* event) override;
};

}  // namespace toolkit
