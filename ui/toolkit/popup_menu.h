// Context menus of the controls.
#pragma once

#include <QList>

class QAction;
class QMenu;
class QTextEdit;
class QWidget;

namespace toolkit {

// Attaches a context menu to a control in place of the control's own. A menu without items
// opens nothing at all, so an empty menu also keeps the control's standard menu away.
void AttachPopupMenu(QWidget* control, QMenu* menu);

// Keeps the text control's standard edit menu and adds `entries` after a separator.
void ExtendStandardMenu(QTextEdit* control, const QList<QAction*>& entries);

}  // namespace toolkit
