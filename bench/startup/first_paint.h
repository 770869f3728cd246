// Quits the application right after a widget's first paint, so a run under valgrind counts the
// instructions from process start to the first frame and no more.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

class QuitAfterFirstPaint : public QObject {
 public:
  explicit QuitAfterFirstPaint(QObject* watched) : QObject(watched) {
    watched->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      // The loop ends once this paint has finished and reached the screen; work the program
      // queues for after its first frame is not counted.
      QCoreApplication::quit();
    }
    return false;
  }
};
