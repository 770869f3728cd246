// Reading and writing list files from the window: a progress dialog with 取消 while a long list
// is read, and a save that replaces the old file only once the new one is complete.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "takeoff/quantity_list.h"

class QWidget;

struct TListReadResult {
  std::optional<takeoff::TQuantityList> List;
  bool Cancelled = false;
  QString Error;  // Chinese, naming the line or field where the model names one
  // The file ends early: Partial holds its whole records as a list, when they make one.
  bool Truncated = false;
  std::optional<takeoff::TQuantityList> Partial;
  QString Note;  // read, with a line for the status bar (an older file without closing record)
  QByteArray Fingerprint;  // of the bytes read (ListFileFingerprint)
};

// Reads the file at `path` with a progress dialog owned by `owner` (shown only when reading
// takes longer than a moment). Only a regular file is read (never a device or a pipe, which
// could block or never end), and at most takeoff::kMaxFileBytes of it.
TListReadResult ReadListWithProgress(QWidget* owner, const QString& path);

// How long reading runs before the progress dialog shows; tests set 0.
int& ListProgressDelayMs();

// Writes the list through a temporary file that replaces `path` only when complete. On failure
// `path` is untouched, the temporary file is gone and `error` says why in Chinese. On success
// `fingerprint` is that of the bytes written.
bool SaveListFile(QWidget* owner, const QString& path, const takeoff::TQuantityList& list,
                  QString& error, QByteArray& fingerprint);

// What tells one content of a list file from another: its size and a hash of its bytes. Empty
// for a file that cannot be read (or is not there).
QByteArray ListFileFingerprint(const QByteArray& bytes);
QByteArray ListFileFingerprintOf(const QString& path);
