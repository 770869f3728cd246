// What the quantity list remembers between sessions: the unit last chosen in the add dialog,
// the folder of the last list file and the recent files.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Where the settings are kept: the program's usual settings unless a file is named here (tests
// name one in a temporary folder).
QString& ListSettingsFileOverride();

int RememberedListUnit();  // 0 mm, 1 cm, 2 m; mm when nothing is remembered
void RememberListUnit(int unitIndex);
QString RememberedListFolder();
void RememberListFolder(const QString& folder);
// Where exports and imports last went; the list folder until one did.
QString RememberedExportFolder();
void RememberExportFolder(const QString& folder);
// The calculation book's layout last chosen in its export dialog: 0 compact (the default), 1 a
// sheet per row.
int RememberedBookLayout();
void RememberBookLayout(int layout);
QStringList RecentListFiles();
void SetRecentListFiles(const QStringList& files);
// Any other thing the list window remembers (the entry panel shown, the hidden columns), under
// `key` in the list's group.
QVariant ListSetting(const QString& key, const QVariant& fallback = {});
void SetListSetting(const QString& key, const QVariant& value);
