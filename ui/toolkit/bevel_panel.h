// A panel with a raised or lowered 1-pixel bevel, an optional centred caption, and the pointer
// events the windows hand to their handlers.
#pragma once

#include <QColor>
#include <QFrame>
#include <QPoint>
#include <QString>

namespace toolkit {

enum class TBevelCut { Raised, Lowered };

class TPanel : public QFrame {
  Q_OBJECT

 public:
  explicit TPanel(QWidget* parent);

  void setCaption(const QString& caption);
  QString caption() const { return caption_; }
  void setColor(const QColor& color);
  QColor color() const { return color_; }
  void setBevelOuter(TBevelCut cut);
  TBevelCut bevelOuter() const { return bevelOuter_; }
  // Blank space between the bevel and the caption area.
  void setBorderWidth(int width);

 signals:
  void mouseMoved(QPoint position);
  void mousePressed(Qt::MouseButton button, QPoint position);
  void mouseReleased(Qt::MouseButton button, QPoint position);
  // A left-button release inside the panel; emitted before mouseReleased.
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString caption_;
  QColor color_;
  TBevelCut bevelOuter_ = TBevelCut::Raised;
  int borderWidth_ = 0;
};

// A raised rectangular frame drawn around other controls; it takes no input.
class TBevel : public QFrame {
  Q_OBJECT

 public:
  explicit TBevel(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Draws the 1-pixel bevel of `rect`: light on the top and left, dark on the bottom and right
// when raised, the other way round when lowered.
void DrawBevel(QPainter& painter, const QRect& rect, TBevelCut cut, const QPalette& palette);

}  // namespace toolkit
