// A drop-down list without free text whose popup is a scrolling list of a set number of rows of
// a set height, whatever the style would otherwise do with such a list.
#pragma once

#include <QComboBox>

namespace toolkit {

class TListComboBox : public QComboBox {
  Q_OBJECT

 public:
  // Shows at most `visibleRows` rows of `rowHeight` pixels at a time in the popup, with a scroll
  // bar for the rest.
  TListComboBox(int visibleRows, int rowHeight, QWidget* parent);

  void showPopup() override;

 private:
  int rowHeight_;
  bool listStyle_ = false;
};

}  // namespace toolkit
