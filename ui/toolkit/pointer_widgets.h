// A label that reports pointer moves and clicks, for the windows' pointer handlers.
#pragma once

#include <QLabel>
#include <QPoint>

namespace toolkit {

class TLabel : public QLabel {
  Q_OBJECT

 public:
  TLabel(const QString& caption, QWidget* parent);

 signals:
  void mouseMoved(QPoint position);
  void clicked();

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace toolkit
