// The modal warning box: exclamation icon, one OK button, owned by a window.
#pragma once

#include <QString>

class QWidget;

namespace toolkit {

void ShowWarningBox(QWidget* owner, const QString& text, const QString& caption);

}  // namespace toolkit
