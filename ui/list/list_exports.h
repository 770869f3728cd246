// The quantity list leaving and entering the window: the workbook and CSV exports and the CSV
// import, each with a progress dialog that has 取消 for a long list.
#pragma once

#include <QString>
#include <vector>

#include "takeoff/list_csv.h"
#include "takeoff/quantity_list.h"
#include "ui/sheet/calculation_book.h"

class QDateTime;
class QPrinter;
class QWidget;

enum class TListExportFormat { Workbook, Csv };

// Whether this build writes workbooks (a Windows build without libxlsxwriter does not).
bool ListWorkbookAvailable();

struct TListExportResult {
  bool Cancelled = false;
  QString Error;  // Chinese, with the reason
  bool Succeeded() const { return !Cancelled && Error.isEmpty(); }
};

// Writes `list` to `path` through a temporary file beside it; a cancel or a failure leaves an
// existing file at `path` as it was and no new file behind.
TListExportResult ExportListWithProgress(QWidget* owner, TListExportFormat format,
                                         const QString& path, const takeoff::TQuantityList& list);

// Writes the list's calculation book as a PDF file at `path`, likewise through a temporary file;
// and prints it on a printer the print dialog has set up. Both dated `computedAt`.
TListExportResult ExportBookWithProgress(QWidget* owner, const QString& path,
                                         const takeoff::TQuantityList& list,
                                         const QDateTime& computedAt, TBookLayout layout);
TListExportResult PrintBookWithProgress(QWidget* owner, QPrinter& printer,
                                        const takeoff::TQuantityList& list,
                                        const QDateTime& computedAt, TBookLayout layout);

struct TListImportResult {
  takeoff::TCsvImport Import;  // the rows taken and the lines refused
  QString Error;               // the file as a whole could not be read (Chinese)
};

// Reads the CSV list at `path`; the rows come with the materials and the room `list` has.
TListImportResult ReadListCsvWithProgress(QWidget* owner, const QString& path,
                                          const takeoff::TQuantityList& list);

// The box that reports refused lines: the first few with their reasons, and how many in all.
QString ImportProblemsText(const takeoff::TCsvImport& import, std::size_t rowsTaken);
