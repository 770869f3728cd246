// A panel with a raised or lowered bevel (one pixel wide unless set), an optional centred caption,
// and the pointer events the windows hand to their handlers.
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
  // Rings of the bevel, 1 unless set.
  void setBevelWidth(int width);
  // A plain line in the text colour around the bevel.
  void setSingleBorder(bool single);

 signals:
  // The pointer moved over the panel's bare area (not over one of its children).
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
  int bevelWidth_ = 1;
  bool singleBorder_ = false;
};

enum class TBevelShape {
  Box,         // a raised rectangular frame around other controls
  BottomLine,  // an etched divider along the bottom edge
};

// A bevel drawn on the container's surface; it takes no input.
class TBevel : public QFrame {
  Q_OBJECT

 public:
  explicit TBevel(QWidget* parent, TBevelShape shape = TBevelShape::Box);
  TBevelShape shape() const { return shape_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TBevelShape shape_;
};

// Draws the 1-pixel bevel of `rect`: light on the top and left, dark on the bottom and right
// when raised, the other way round when lowered.
void DrawBevel(QPainter& painter, const QRect& rect, TBevelCut cut, const QPalette& palette);

}  // namespace toolkit
