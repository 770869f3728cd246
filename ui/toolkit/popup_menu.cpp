#include "ui/toolkit/popup_menu.h"

#include <QMenu>
#include <QWidget>

namespace toolkit {

void AttachPopupMenu(QWidget* control, QMenu* menu) {
  control->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(control, &QWidget::customContextMenuRequested, menu,
                   [control, menu](const QPoint& position) {
                     if (!menu->actions().isEmpty()) menu->popup(control->mapToGlobal(position));
                   });
}

}  // namespace toolkit
