/*
 * An event filter waits for the window's first paint event, then queues the work on the event loop
 * and deletes itself.
 */
#include "ui/toolkit/after_first_paint.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace toolkit {
namespace {

class TFirstPaintWatcher : public QObject {
 public:
  TFirstPaintWatcher(QWidget* window, std::function<void()> work)
      : QObject(window), work_(std::move(work)) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      // Removed first, so a second paint cannot queue the already moved-out work_.
      watched->removeEventFilter(this);
      // Queued, so that this paint finishes and reaches the screen first.
      QTimer::singleShot(0, watched, [work = std::move(work_)] { work(); });
      deleteLater();
    }
    // The event is not consumed, so the window still paints.
    return false;
  }

 private:
  std::function<void()> work_;
};

}  // namespace

void AfterFirstPaint(QWidget* window, std::function<void()> work) {
  new TFirstPaintWatcher(window, std::move(work));
}

}  // namespace toolkit
