// The calculation sheet (计算书): one A4 page that files a result with its element, its diagram,
// the dimensions as typed, the legend, the formulas and the result lines. The content is built
// once from the core; one painter routine draws it for the PDF writer and for the printer alike.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

#include "geometry/calc_frame.h"
#include "geometry/solid_catalog.h"
#include "ui/sheet_computation.h"

class QPainter;
class QPrinter;
class QRectF;

// The optional fields the user fills in before a sheet is made.
struct TSheetHeader {
  QString Project;  // 工程名称
  QString Element;  // 构件, e.g. "J-3"
  QString Author;   // 计算人
  QString Note;     // 备注
};

struct TSheetDimension {
  QString Caption;  // the slot's caption, e.g. "R="
  QString Text;     // the slot's text exactly as typed
};

struct TSheetContent {
  QString SolidName;
  TSheetHeader Header;
  QDateTime ComputedAt;
  QImage Diagram;
  std::vector<TSheetDimension> Dimensions;
  QStringList LegendLines;   // the solid's non-empty legend lines
  QStringList FormulaLines;  // the solid's non-empty formula lines
  QStringList FormulaNotes;  // the solid's remarks on its formulas, shown under them
  QStringList ResultLines;   // as the result panel shows them, in panel order
  TSheetSteps Steps;  // each result line worked out, and the dimension checks
  QString ProgramName;
  QString ProgramVersion;
};

// A text of the core as the windows show it: the private-use formula symbols in their composite
// form ("R²"), which every font can draw.
QString ShownText(const std::string& text);

// The outcome's result lines as the result panel shows them, top to bottom.
QStringList ShownResultLines(const geometry::TCalcOutcome& outcome);

// Everything one sheet shows. `outcome` is the complete outcome of computing `solid` from
// `texts`; the program's name and version come from the application object.
TSheetContent BuildSheetContent(const geometry::TSolidInfo& solid,
                                const geometry::TSlotTexts& texts,
                                const geometry::TCalcOutcome& outcome, const QImage& diagram,
                                const TSheetHeader& header, const QDateTime& computedAt);

// Draws the sheet into `page`, the printable rectangle of an A4 portrait page in the painter's
// device coordinates. Lengths follow the device's resolution, so any device gives the same page.
void PaintSheet(QPainter& painter, const QRectF& page, const TSheetContent& content);

// Writes the sheet as a one-page A4 PDF file. Throws std::runtime_error when the file cannot be
// written; nothing is left behind then.
void WriteSheetPdf(const QString& path, const TSheetContent& content);

// Prints the sheet on a printer the print dialog has set up. Throws std::runtime_error when the
// printer cannot be opened.
void PrintSheet(QPrinter& printer, const TSheetContent& content);
