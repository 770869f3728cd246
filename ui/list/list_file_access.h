// Reading and writing list files from the window: a progress dialog with 取消 while a long list
// is read, and a save that replaces the old file only once the new one is complete.
#pragma once

#include <QString>
#include <optional>

#include "takeoff/quantity_list.h"

class QWidget;

struct TListReadResult {
  std::optional<takeoff::TQuantityList> List;
  bool Cancelled = false;
  QString Error;  // Chinese, naming the line or field where the model names one
};

// Reads the file at `path` with a progress dialog owned by `owner` (shown only when reading
// takes longer than a moment).
TListReadResult ReadListWithProgress(QWidget* owner, const QString& path);

// How long reading runs before the progress dialog shows; tests set 0.
int& ListProgressDelayMs();

// Writes the list through a temporary file that replaces `path` only when complete. On failure
// `path` is untouched, the temporary file is gone and `error` holds the system's reason.
bool SaveListFile(QWidget* owner, const QString& path, const takeoff::TQuantityList& list,
                  QString& error);
