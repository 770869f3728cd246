// A drop-down list whose popup is a scrolling list of a set number of rows of a set height,
// whatever the style would otherwise do with a list that takes no free text.
#pragma once

#include <QComboBox>

namespace toolkit {

// Shows at most `visibleRows` rows of `rowHeight` pixels at a time in the popup, with a scroll
// bar for the rest. Call once the items are in.
void UseListPopup(QComboBox* comboBox, int visibleRows, int rowHeight);

}  // namespace toolkit
