// The calculation sheet (计算书): an A4 page that files a result with its element, its diagram,
// the dimensions as typed, the legend, the formulas, the result lines and the sign-off of the
// people who compute, check and approve it. The content is built once from the core; one painter
// routine draws it for the PDF writer and for the printer alike. Content that does not fit the
// page (a dimension typed hundreds of characters long) goes on to further pages.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "geometry/calc_frame.h"
#include "geometry/solid_catalog.h"
#include "ui/sheet/sheet_computation.h"

class QPainter;
class QPrinter;
class QRectF;

// The optional fields the user fills in before a sheet is made.
struct TSheetHeader {
  QString Project;   // 工程名称
  QString Element;   // 构件, e.g. "J-3"
  QString Author;    // 计算人
  QString Note;      // 备注
  QString Checker;   // 校核人
  QString Approver;  // 审核人
};

// The longest text each header field keeps, in characters: enough for any real project name or
// note, and small enough that the header never needs more than a third of the page.
inline constexpr int kProjectMaxLength = 100;
inline constexpr int kNameMaxLength = 40;  // 构件 and the three people
inline constexpr int kNoteMaxLength = 200;

// A header field as it may reach the page: control characters, line and paragraph separators
// and the bidirectional embedding, override and isolate marks that could reorder or hide what
// is printed are taken out (a tab or a line break becomes a blank), blanks at the ends are
// trimmed, and the text is cut to `maxLength` characters.
QString CleanHeaderText(const QString& text, int maxLength);
TSheetHeader CleanSheetHeader(const TSheetHeader& header);

struct TSheetDimension {
  QString Caption;  // the slot's caption, e.g. "R=", with the formulas' symbol: "R1（即 r）"
  QString Text;     // the slot's text exactly as typed
  QString Unit;     // what the number is read as, when that is not a plain length, e.g. "弧度"
};

// What a sheet in a quantity list's calculation book adds to the main window's sheet: the row it
// files, its count, unit, material and quantities, and where its pages stand in the book.
struct TSheetListRow {
  int Number = 0;      // the row's place in the list, from 1
  QString Count;       // 数量
  QString Unit;        // 尺寸单位, "mm", "cm" or "m"
  QString LossFactor;  // 损耗系数
  QString Material;    // 材料
  QString Density;     // 密度 with its unit, or empty
  QString Mass;        // 质量 with "t", or "不计"
  QString Note;        // the row's own 备注
  QString Failure;     // why the row does not compute; empty when it does
  int FirstPage = 1;   // the book's number of the sheet's first page
  int BookPages = 0;   // the book's pages in all; 0 while they are being counted
};

struct TSheetContent {
  QString SolidName;
  TSheetHeader Header;
  QDateTime ComputedAt;
  QImage Diagram;
  std::vector<TSheetDimension> Dimensions;
  QStringList LegendLines;   // the solid's non-empty legend lines
  QStringList FormulaLines;  // the formulas the steps use, in their symbols (SheetFormulaLines)
  QStringList FormulaNotes;  // the solid's remarks on its formulas, shown under them
  QStringList ResultLines;   // as the result panel shows them, in panel order
  TSheetSteps Steps;         // each result line worked out, and the dimension checks
  QString ProgramName;
  QString ProgramVersion;
  // Set for a sheet of a calculation book: a running head on every page, the row's table under
  // the header and the book's page numbers. Without it the sheet is the main window's.
  std::optional<TSheetListRow> ListRow;
};

// The fonts of the sheet, Latin face first, so that every digit stays searchable text.
const QStringList& SheetFontFamilies();

// Everything one sheet shows. `outcome` is the complete outcome of computing `solid` from
// `texts`; the program's name and version come from the application object.
TSheetContent BuildSheetContent(const geometry::TSolidInfo& solid,
                                const geometry::TSlotTexts& texts,
                                const geometry::TCalcOutcome& outcome, const QImage& diagram,
                                const TSheetHeader& header, const QDateTime& computedAt);

// Draws the sheet into `page`, an A4 portrait page in the painter's device coordinates, calling
// `newPage` between pages; returns the number of pages. Lengths follow the device's resolution,
// so any device gives the same pages.
int PaintSheet(QPainter& painter, const QRectF& page, const TSheetContent& content,
               const std::function<void()>& newPage);

// Sheets of a book keep their enlarged diagrams, one per solid, so that a PDF embeds each once;
// the book lets them go when it is drawn.
void ForgetBookDiagrams();

// The pages PaintSheet would draw on the painter's device, without drawing any.
int CountSheetPages(QPainter& painter, const TSheetContent& content);

// The sheet as the bytes of an A4 PDF document, its text searchable.
QByteArray SheetPdfBytes(const TSheetContent& content);

// Writes the sheet as an A4 PDF file. The file is written beside the target under a temporary
// name and put in place only when complete, so a failure leaves an existing file as it was and
// no temporary file behind; an existing file that is read-only is never replaced. Throws
// std::runtime_error with a Chinese message and the system's reason when the file cannot be
// written.
void WriteSheetPdf(const QString& path, const TSheetContent& content);

// Prints the sheet on a printer the print dialog has set up. Printing to a PDF file writes it as
// WriteSheetPdf does, on the paper chosen in the dialog. Throws std::runtime_error with a Chinese
// message when the printer cannot be opened or the pages cannot be finished.
void PrintSheet(QPrinter& printer, const TSheetContent& content);
