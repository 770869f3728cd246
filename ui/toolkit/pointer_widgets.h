// A label that reports pointer moves and clicks, for the windows' pointer handlers.
#pragma once

#include <QLabel>
#include <QPoint>

namespace toolkit {

class TLabel : public QLabel {
  Q_OBJECT

 public:
  TLabel(const QString& caption, QWidget* parent);

  // Lets an underline of the current font show when it falls below the label's box (a tall
  // face in a box of its em height): the box grows, and the text stays where it was.
  void makeRoomForUnderline();

 signals:
  void mouseMoved(QPoint position);
  void clicked();

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace toolkit
