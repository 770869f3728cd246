#include "ui/toolkit/popup_menu.h"

#include <QAction>
#include <QMenu>
#include <QTextEdit>
#include <QWidget>

namespace toolkit {

void AttachPopupMenu(QWidget* control, QMenu* menu) {
  control->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(control, &QWidget::customContextMenuRequested, menu,
                   [control, menu](const QPoint& position) {
                     if (!menu->actions().isEmpty()) menu->popup(control->mapToGlobal(position));
                   });
}

// The standard menu is made anew for each opening, as the control itself does, so its entries
// follow the current selection.
void ExtendStandardMenu(QTextEdit* control, const QList<QAction*>& entries) {
  control->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(control, &QWidget::customContextMenuRequested, control,
                   [control, entries](const QPoint& position) {
                     QMenu* menu = control->createStandardContextMenu();
                     menu->setAttribute(Qt::WA_DeleteOnClose);
                     menu->addSeparator();
                     menu->addActions(entries);
                     // A scroll area reports the position in its viewport's coordinates.
                     menu->popup(control->viewport()->mapToGlobal(position));
                   });
}

}  // namespace toolkit
