/*
 * Prepares a save dialog from the caller's suggestions and hands it over unshown.
 */
#include "ui/toolkit/save_file_dialog.h"

#include <QFileInfo>

namespace toolkit {

std::unique_ptr<QFileDialog> MakeSaveFileDialog(QWidget* owner, const QString& caption,
                                                const QString& suggestedPath, const QString& filter,
                                                const QString& defaultSuffix) {
  // `owner` is also the Qt parent and deletes its children, so the returned pointer must go first.
  auto dialog = std::make_unique<QFileDialog>(owner, caption);
  dialog->setObjectName(QStringLiteral("SaveFileDialog"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilter(filter);
  dialog->setDefaultSuffix(defaultSuffix);
  // /a/b.txt opens folder /a with b.txt filled in; a bare name resolves against the current
  // directory.
  const QFileInfo suggested(suggestedPath);
  dialog->setDirectory(suggested.absolutePath());
  dialog->selectFile(suggested.fileName());
  return dialog;
}

}  // namespace toolkit
