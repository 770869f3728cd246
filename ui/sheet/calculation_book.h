// The calculation book (计算书) of a whole quantity list: the summary pages first, then the
// 工程量计算表 with many rows to a page and the 清单汇总 (book_take_off.h); asked for, one
// calculation sheet per solid row after them, drawn by the sheet's own painter with the row's
// count, unit, material and quantities added. Every page is numbered in the book. Each row's
// sheet is built when its page is drawn and dropped after it, so a list of thousands of rows
// never has more than one sheet in memory; the diagrams are loaded once per solid.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QPageLayout>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>

#include "takeoff/quantity_list.h"
#include "takeoff/replaced_file.h"
#include "ui/sheet/calculation_sheet.h"

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QSizeF;

// Compact: the summary, the 工程量计算表 and the 清单汇总. Sheet per row: those, then a
// calculation sheet for every solid row (an expression row is whole in its line of the table).
enum class TBookLayout { Compact, SheetPerRow };

// Called with the work done and the work in all; false stops the book.
using TBookProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// The diagrams of the solids a book shows, each loaded from its file the first time.
class TBookDiagrams {
 public:
  const QImage& Of(const geometry::TSolidInfo& solid);

 private:
  std::map<geometry::TSolidKind, QImage> loaded_;
};

// The sheet of row `index` of `list`: the sheet the main window makes of the row's solid and
// dimensions, headed with the list's header fields and the row's element, with the row's table
// and, beside its volume and area lines, those lines in m³ and m² with the row's subtotals.
// A row that does not compute gets a sheet of its dimensions that says why.
TSheetContent BuildBookSheet(const takeoff::TQuantityList& list, std::size_t index,
                             const QImage& diagram, const QDateTime& computedAt);

// Draws the whole book on `device` (through `painter`, begun on it), each A4 page scaled down
// evenly to fit paper of `paper` device units where that is smaller. Returns the pages drawn,
// or 0 when `progress` stopped it.
int PaintCalculationBook(QPainter& painter, QPagedPaintDevice& device, const QSizeF& paper,
                         const takeoff::TQuantityList& list, const QDateTime& computedAt,
                         const TBookProgress& progress,
                         TBookLayout bookLayout = TBookLayout::Compact);

// Writes the book as a PDF file through a temporary file beside `path`, put in place only when
// complete: a cancel or a failure leaves an existing file at `path` as it was and no file
// behind. An existing file without write permission is never replaced. The error is Chinese
// and says why.
takeoff::TExportOutcome WriteCalculationBook(const QString& path,
                                             const takeoff::TQuantityList& list,
                                             const QDateTime& computedAt,
                                             const TBookProgress& progress,
                                             TBookLayout bookLayout = TBookLayout::Compact,
                                             const QPageLayout& layout = {}, int resolution = 1200);

// Prints the book on a printer the print dialog has set up; printing to a PDF file writes it as
// WriteCalculationBook does, on the paper chosen. A cancel abandons the print job.
takeoff::TExportOutcome PrintCalculationBook(QPrinter& printer, const takeoff::TQuantityList& list,
                                             const QDateTime& computedAt,
                                             const TBookProgress& progress,
                                             TBookLayout bookLayout = TBookLayout::Compact);
