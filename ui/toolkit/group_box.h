// A compact group box: the caption's ideographs start at the top edge and the etched frame runs
// through the caption's middle, so a child placed 16 pixels down does not cover the caption.
#pragma once

#include <QGroupBox>
#include <QPoint>

namespace toolkit {

class TGroupBox : public QGroupBox {
  Q_OBJECT

 public:
  TGroupBox(const QString& caption, QWidget* parent);

 signals:
  // The pointer moved over the group's bare area (caption and frame included, children not).
  void mouseMoved(QPoint position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
};

}  // namespace toolkit
