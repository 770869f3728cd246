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

// Draws the two sections from `topMm` down, above `bottomMm` (millimetres from the page's top
// left corner, the painter's origin), with fonts of `families`. The texts are set smaller when
// the page has no room for them at their ordinary size. Returns where the sections end, in mm.
// With `draw` false it only measures.
double PaintSheetSteps(QPainter& painter, const TSheetSteps& computation, double leftMm,
                       double widthMm, double topMm, double bottomMm, const QStringList& families,
                       bool draw = true);
