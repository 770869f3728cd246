/*
 * Routes warnings through the platform seams' message box; request fields not named here keep
 * their defaults.
 */
#include "ui/toolkit/warning_box.h"

#include "ui/toolkit/platform_seams.h"

namespace toolkit {

void ShowWarningBox(QWidget* owner, const QString& text, const QString& caption) {
  PlatformSeams().ShowMessageBox(
      {.Owner = owner, .Icon = QMessageBox::Warning, .Caption = caption, .Text = text});
}

}  // namespace toolkit
