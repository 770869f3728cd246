// The calculation sheet's 计算过程 and 尺寸校核 sections: each result line with its formula, the
// typed values put in and the result, and the redundant dimensions checked against the others.
// The texts come from the core; this only lays them out.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "geometry/calc_frame.h"
#include "geometry/solid_catalog.h"

class QPainter;

struct TSheetStepBlock {
  QString ResultLine;  // as the result panel shows it
  QStringList Steps;   // intermediates first, then the line's own formula; empty without a formula
  bool Approximate = false;
  QString Note;
};

struct TSheetCheckRow {
  QString Caption;  // the slot's caption
  QString Typed;    // exactly as typed
  QString Formula;  // what the other dimensions give, e.g. "t = R − r"
  QString Implied;  // its value
  QString Verdict;  // 一致, 不一致 or 无法校核
  bool Inconsistent = false;
  QString Note;
};

struct TSheetSteps {
  std::vector<TSheetStepBlock> Blocks;  // in panel order
  std::vector<TSheetCheckRow> Checks;
};

TSheetSteps BuildSheetSteps(const geometry::TSolidInfo& solid, const geometry::TSlotTexts& texts,
                            const geometry::TCalcOutcome& outcome);

// The sheet's 三、计算公式: each result line's formula in the symbols the steps use, from the
// same descriptions as the steps, so the two sections say the same. A line is named as the
// result panel names it ("圆柱的体积：V = π × R² × h"); an intermediate stands under the first
// line that needs it ("其中 l = √(h² + r²)"); a formula of several cases gives the case these
// dimensions take.
QStringList SheetFormulaLines(const geometry::TSolidInfo& solid, const geometry::TSlotTexts& texts,
                              const geometry::TCalcOutcome& outcome);

// The same without a computation (a list row that does not compute): every line's formula with
// each of its cases.
QStringList SolidFormulaLines(const geometry::TSolidInfo& solid);

// The dimension table's caption of slot `index` (0-based): the caption as the main window shows
// it, and, where the formulas call the dimension by another symbol, that symbol once beside it:
// "R1=（即 r）".
QString SheetDimensionCaption(const geometry::TSolidInfo& solid, std::size_t index);

// 计算过程 and 尺寸校核 in pieces that a page takes one after the other: one piece per result
// line with its steps (the first under the 计算过程 heading), then one per checked dimension (the
// first under the 尺寸校核 heading and the table's head).
int SheetStepPieces(const TSheetSteps& computation);

// Draws piece `piece` from `topMm` down (millimetres from the page's top left corner, the
// painter's origin) at the sheet's ordinary sizes, never below 8 pt, with fonts of `families`;
// returns where it ends, in mm. With `draw` false it only measures.
double PaintSheetStepPiece(QPainter& painter, const TSheetSteps& computation, int piece,
                           double leftMm, double widthMm, double topMm,
                           const QStringList& families, bool draw = true);
