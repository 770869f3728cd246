// Quits the application right after a widget's first paint, so a run under valgrind counts the
// instructions from process start to the first frame and no more.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

class QuitAfterFirstPaint : public QObject {
 public:
  explicit QuitAfterFirstPaint(QObject* watched) : QObject(watched) {
    watched->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      // Let this paint finish and reach the screen before the loop ends.
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return false;
  }
};
