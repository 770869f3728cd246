// The save dialog the windows ask through the platform seams.
#pragma once

#include <QFileDialog>
#include <QString>
#include <memory>

namespace toolkit {

// A modal save dialog opened on `suggestedPath`, offering `filter`. A name typed without a suffix
// gets `defaultSuffix` inside the dialog, so the dialog's own replace question asks about the
// file that will be written, not about the name as typed.
std::unique_ptr<QFileDialog> MakeSaveFileDialog(QWidget* owner, const QString& caption,
                                                const QString& suggestedPath, const QString& filter,
                                                const QString& defaultSuffix);

}  // namespace toolkit
