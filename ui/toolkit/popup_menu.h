// Attaches a context menu to a control in place of the control's own. A menu without items
// opens nothing at all, so an empty menu also keeps the control's standard menu away.
#pragma once

class QMenu;
class QWidget;

namespace toolkit {

void AttachPopupMenu(QWidget* control, QMenu* menu);

}  // namespace toolkit
