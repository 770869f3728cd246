// An image box that draws its picture at the picture's own size, centred; a picture larger than
// the box is clipped evenly on both sides.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace toolkit {

class TImageBox : public QWidget {
  Q_OBJECT

 public:
  explicit TImageBox(QWidget* parent);

  // Replaces the picture with the bitmap file's, read from the program's data folder
  // (DataFolder()), or throws BitmapFileError and keeps the old picture.
  void loadFromFile(const QString& fileName);
  void setPicture(const QImage& picture);
  const QImage& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};

}  // namespace toolkit
