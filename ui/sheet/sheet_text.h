// Wrapped text of the sheet's formulas and steps: R_F and R_D written with F and D as
// subscripts, lines broken only where a reader would break them.
#pragma once

#include <QFont>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <Qt>

class QPainter;
class QPaintDevice;

// The text as the page shows it: "R_F" and "R_D" lose their underscore and take their letter
// as a subscript.
QString SubscriptedText(const QString& text);

// Lays `text` out in lines of `width` device units and, with `draw`, paints it from `topLeft`
// in the painter's current pen. Lines break at blanks (the formulas have them around every
// operator) and between Chinese characters, never inside a number or a symbol; a word longer
// than the line overruns it rather than being split. Returns the height taken, in device units.
double WrappedSheetText(QPainter& painter, const QPointF& topLeft, double width,
                        const QString& text, const QFont& font, Qt::Alignment align, bool draw);

// The lines `text` takes in `width` device units, as WrappedSheetText breaks them (with the
// subscripts' underscores gone).
QStringList SheetTextLines(const QString& text, const QFont& font, double width,
                           QPaintDevice* device);
