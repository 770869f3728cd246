/*
 * Reads and writes the list window's remembered values through QSettings, under the QuantityList
 * group. The functions open the store anew through Settings(), which looks at
 * ListSettingsFileOverride() first, so a file named there takes effect from the next call. Several
 * values are checked when read back, so a stale or odd entry turns into a usable default.
 */
#include "ui/list/list_settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace {

std::unique_ptr<QSettings> Settings() {
  if (!ListSettingsFileOverride().isEmpty())
    return std::make_unique<QSettings>(ListSettingsFileOverride(), QSettings::IniFormat);
  return std::make_unique<QSettings>(QStringLiteral("Qelvaro"), QStringLiteral("Qelvaro"));
}

const QString kUnitKey = QStringLiteral("QuantityList/Unit");
const QString kFolderKey = QStringLiteral("QuantityList/Folder");
const QString kExportFolderKey = QStringLiteral("QuantityList/ExportFolder");
const QString kRecentKey = QStringLiteral("QuantityList/RecentFiles");
const QString kBookLayoutKey = QStringLiteral("QuantityList/BookLayout");

}  // namespace

QString& ListSettingsFileOverride() {
  static QString file;
  return file;
}

// A stored value outside 0 to 2, or one that is no number, reads as 0: a stored 7 gives 0.
int RememberedListUnit() {
  const int unit = Settings()->value(kUnitKey, 0).toInt();
  return unit >= 0 && unit <= 2 ? unit : 0;
}

void RememberListUnit(int unitIndex) {
  Settings()->setValue(kUnitKey, unitIndex);
}

// A remembered folder may have been deleted or be on a drive that is gone, so it must still exist.
// Otherwise the documents folder is used, and failing that the home folder.
QString RememberedListFolder() {
  const QString folder = Settings()->value(kFolderKey).toString();
  if (!folder.isEmpty() && QDir(folder).exists()) return folder;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

void RememberListFolder(const QString& folder) {
  Settings()->setValue(kFolderKey, folder);
}

// Falls back through RememberedListFolder(), so its own fallbacks apply here too.
QString RememberedExportFolder() {
  const QString folder = Settings()->value(kExportFolderKey).toString();
  return !folder.isEmpty() && QDir(folder).exists() ? folder : RememberedListFolder();
}

void RememberExportFolder(const QString& folder) {
  Settings()->setValue(kExportFolderKey, folder);
}

int RememberedBookLayout() {
  return Settings()->value(kBookLayoutKey, 0).toInt() == 1 ? 1 : 0;
}

void RememberBookLayout(int layout) {
  Settings()->setValue(kBookLayoutKey, layout == 1 ? 1 : 0);
}

QStringList RecentListFiles() {
  return Settings()->value(kRecentKey).toStringList();
}

void SetRecentListFiles(const QStringList& files) {
  Settings()->setValue(kRecentKey, files);
}

// Shares its group with the keys above: the key "Unit" would reach the value RememberedListUnit()
// reads.
QVariant ListSetting(const QString& key, const QVariant& fallback) {
  return Settings()->value(QStringLiteral("QuantityList/") + key, fallback);
}

void SetListSetting(const QString& key, const QVariant& value) {
  Settings()->setValue(QStringLiteral("QuantityList/") + key, value);
}
