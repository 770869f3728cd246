// The texts the list's cells show, shared by the list window's table and the calculation book
// that prints the list: the columns of the exported list, and each cell's text for a row.
#pragma once

#include <QString>

#include "takeoff/list_columns.h"
#include "takeoff/quantity_list.h"

// The window's columns are those of the exported list, in the same order and with the same
// titles (takeoff/list_columns.h); these are their numbers in the window's table and the book.
enum TListColumn {
  lcNumber = static_cast<int>(takeoff::TListColumn::Number),
  lcElement = static_cast<int>(takeoff::TListColumn::Element),
  lcSolid = static_cast<int>(takeoff::TListColumn::Solid),
  lcDimensions = static_cast<int>(takeoff::TListColumn::Dimensions),
  lcUnit = static_cast<int>(takeoff::TListColumn::Unit),
  lcCount = static_cast<int>(takeoff::TListColumn::Count),
  lcUnitVolume = static_cast<int>(takeoff::TListColumn::UnitVolume),
  lcLossFactor = static_cast<int>(takeoff::TListColumn::LossFactor),
  lcVolume = static_cast<int>(takeoff::TListColumn::VolumeSubtotal),
  lcUnitArea = static_cast<int>(takeoff::TListColumn::UnitArea),
  lcArea = static_cast<int>(takeoff::TListColumn::AreaSubtotal),
  lcMaterial = static_cast<int>(takeoff::TListColumn::Material),
  lcDensity = static_cast<int>(takeoff::TListColumn::Density),
  lcMass = static_cast<int>(takeoff::TListColumn::Mass),
  lcNote = static_cast<int>(takeoff::TListColumn::Note),
  kListColumnCount = static_cast<int>(takeoff::kListColumnCount)
};

// The text a cell of `column` shows for `row` (the 序号 column excepted, which is the row's
// place): a failing row shows why in its 单件体积 cell and no other result.
QString ListCellText(const takeoff::TRow& row, int column);

// Three decimals, in the program's decimal separator, as the result panel writes numbers.
QString ListNumber(long double value);

// A quantity rounded to `decimals` as the list shows it (takeoff::ShownUnits), and a total made
// of such rows, in the program's decimal separator.
QString ShownQuantityText(long double value, int decimals);
QString ShownSumText(const takeoff::TShownSum& sum);
