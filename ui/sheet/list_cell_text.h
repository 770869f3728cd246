// The texts the list's cells show, shared by the list window's table and the calculation book
// that prints the list: the columns of the exported list, and each cell's text for a row.
#pragma once

#include <QString>

#include "takeoff/list_columns.h"
#include "takeoff/quantity_list.h"

// The window's columns are those of the exported list, in the same order and with the same
// titles (takeoff/list_columns.h): the columns of the rows' solids and results, then those of
// the take-off (计算式, 计量单位, 工程量, 分部, 清单项, 扣减). These are their numbers in the
// window's table and the book.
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
  kRowColumnCount = static_cast<int>(takeoff::kListColumnCount),
  lcFormula = kRowColumnCount + static_cast<int>(takeoff::TTakeOffColumn::Formula),
  lcQuantityUnit = kRowColumnCount + static_cast<int>(takeoff::TTakeOffColumn::QuantityUnit),
  lcQuantity = kRowColumnCount + static_cast<int>(takeoff::TTakeOffColumn::Quantity),
  lcSection = kRowColumnCount + static_cast<int>(takeoff::TTakeOffColumn::Section),
  lcBillCode = kRowColumnCount + static_cast<int>(takeoff::TTakeOffColumn::BillCode),
  lcBillName = kRowColumnCount + static_cast<int>(takeoff::TTakeOffColumn::BillName),
  lcBillFeatures = kRowColumnCount + static_cast<int>(takeoff::TTakeOffColumn::BillFeatures),
  lcDeduction = kRowColumnCount + static_cast<int>(takeoff::TTakeOffColumn::Deduction),
  kListColumnCount = kRowColumnCount + static_cast<int>(takeoff::kTakeOffColumnCount)
};

// The title of a column, as the exports write it.
QString ListColumnTitle(int column);

// The text a cell of `column` shows for `row` (the 序号 column excepted, which is the row's
// place): a failing row shows why in its 单件体积 cell and no other result. An expression row
// shows "计算式" as its solid, its expression as its dimensions, and volumes only in m³.
QString ListCellText(const takeoff::TRow& row, int column);
// The same for row `index` of `list`, the take-off columns included: 计算式 as
// takeoff::RowFormulaText writes it, the 工程量 with the decimals of the list's setting
// (negative for a deduction), the bill item's name and features from the list's table.
QString ListCellText(const takeoff::TQuantityList& list, std::size_t index, int column);

// A quantity as the list shows it: `decimals` decimals, halves away from zero, in the
// program's decimal separator; sums of such texts add to a takeoff::TShownSum's text.
QString ListQuantity(long double value, int decimals);
QString ListShownSum(const takeoff::TShownSum& sum);

// Three decimals, in the program's decimal separator, as the result panel writes numbers.
QString ListNumber(long double value);

// A quantity rounded to `decimals` as the list shows it (takeoff::ShownUnits), and a total made
// of such rows, in the program's decimal separator.
QString ShownQuantityText(long double value, int decimals);
QString ShownSumText(const takeoff::TShownSum& sum);
