/*
 * Turns list rows into cell text, through two overloads of ListCellText. The one given the list
 * answers the columns that need its decimals or its bill items, and hands the rest to the one
 * given only a row. That one reads the typed input first and the results after, so a row that
 * fails still shows what was typed. Absent values come out as empty text, except a missing
 * density, which has its own word.
 */
#include "ui/sheet/list_cell_text.h"

#include "geometry/calc_frame.h"
#include "geometry/shown_text.h"
#include "geometry/solid_catalog.h"
#include "takeoff/dimension_text.h"
#include "takeoff/list_columns.h"
#include "takeoff/row_formula.h"
#include "takeoff/units.h"

namespace {

QString FromUtf8(std::string_view text) {
  // A string_view need not end in a null, so its length is passed along.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString WithSeparator(QString number) {
  // Replaces every point, so the number must come without points as group separators.
  return number.replace(u'.', QString::fromStdString(geometry::DecimalSeparator()));
}

// A loss factor as typed usually: at least two decimals ("1.00", "1.02"), more when it has them.
QString LossFactorText(double factor) {
  QString text = QString::number(factor, 'f', 2);
  if (text.toDouble() != factor) text = QString::number(factor, 'g', 15);
  return WithSeparator(text);
}

QString DensityText(const std::optional<double>& density) {
  return density ? WithSeparator(QString::number(*density, 'g', 15)) : QStringLiteral("无");
}

}  // namespace

QString ListNumber(long double value) {
  return FromUtf8(geometry::FormatResult(static_cast<double>(value)));
}

QString ShownQuantityText(long double value, int decimals) {
  // Formats one value as a sum of one, so a row and a total get their text the same way.
  return ShownSumText({takeoff::ShownUnits(value, decimals), decimals});
}

QString ShownSumText(const takeoff::TShownSum& sum) {
  return WithSeparator(FromUtf8(sum.Text()));
}

QString ListQuantity(long double value, int decimals) {
  return WithSeparator(FromUtf8(takeoff::QuantityText(value, decimals)));
}

QString ListShownSum(const takeoff::TShownSum& sum) {
  return ShownSumText(sum);
}

QString ListColumnTitle(int column) {
  // Take-off columns follow the row columns, so kRowColumnCount is subtracted to get their own
  // enum value; a number outside the table gives an empty title.
  if (column < 0 || column >= kListColumnCount) return {};
  const std::string_view title =
      column < kRowColumnCount ? takeoff::ColumnTitle(static_cast<takeoff::TListColumn>(column))
                               : takeoff::TakeOffColumnTitle(static_cast<takeoff::TTakeOffColumn>(
                                     column - kRowColumnCount));
  return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
}

QString ListCellText(const takeoff::TQuantityList& list, std::size_t index, int column) {
  const takeoff::TRow& row = list.Row(index);
  const takeoff::TRowInput& input = row.Input;
  switch (column) {
    case lcFormula:
      return FromUtf8(takeoff::RowFormulaText(input));
    case lcQuantityUnit:
      return FromUtf8(input.QuantityUnit);
    case lcQuantity:
      return row.Result.Computed()
                 ? ListQuantity(row.Result.Quantity, list.Decimals(input.QuantityUnit))
                 : QString();
    case lcSection:
      return FromUtf8(input.Section);
    case lcBillCode:
      return FromUtf8(input.BillCode);
    case lcBillName:
    case lcBillFeatures: {
      const takeoff::TBillItem* item = list.BillItemOf(input.BillCode);
      // A code without an item in the list leaves both cells blank.
      if (item == nullptr) return {};
      // Line breaks become blanks, keeping the cell on one line: "A\nB" shows as "A B".
      return FromUtf8(column == lcBillName ? item->Name : item->Features).replace(u'\n', u' ');
    }
    case lcDeduction:
      // The input's flag counts too, so the mark does not depend on the result alone.
      return row.Result.IsDeduction || input.Deduction ? QStringLiteral("扣减") : QString();
    // The subtotals with the decimals the totals add up, so that the column's shown values
    // give the shown totals.
    case lcVolume:
      // Without a computed volume the row overload returns empty text; the area and mass cases
      // below fall back likewise.
      return row.Result.Computed() && row.Result.HasVolume
                 ? ShownQuantityText(row.Result.VolumeSubtotal, list.Decimals(takeoff::kCubicMetre))
                 : ListCellText(row, column);
    case lcArea:
      return row.Result.Computed() && row.Result.UnitArea
                 ? ShownQuantityText(row.Result.AreaSubtotal, list.Decimals(takeoff::kSquareMetre))
                 : ListCellText(row, column);
    case lcMass:
      return row.Result.Computed() && row.Result.Mass
                 ? ShownQuantityText(*row.Result.Mass, list.Decimals(takeoff::kTonne))
                 : ListCellText(row, column);
    default:
      return ListCellText(row, column);
  }
}

QString ListCellText(const takeoff::TRow& row, int column) {
  const takeoff::TRowInput& input = row.Input;
  const takeoff::TRowResult& result = row.Result;
  const geometry::TSolidInfo& solid = geometry::SolidCatalog::InfoOf(input.Solid);
  const bool expression = input.Kind == takeoff::TRowKind::Expression;
  switch (column) {
    // These cells come from the input alone and are answered before the check for failure.
    case lcElement:
      return FromUtf8(input.Element);
    case lcSolid:
      return FromUtf8(takeoff::SolidCellText(input));
    case lcDimensions:
      if (expression) return FromUtf8(input.Expression);
      return FromUtf8(takeoff::DimensionText(solid, input.Texts.Slots(), input.Unit));
    case lcUnit:
      return FromUtf8(takeoff::LengthUnitCellText(input));
    case lcCount:
      return QString::number(input.Count);
    case lcLossFactor:
      return LossFactorText(input.LossFactor);
    case lcMaterial:
      return FromUtf8(input.Material);
    case lcDensity:
      return DensityText(input.Density);
    case lcNote:
      return FromUtf8(input.Note);
    default:
      break;
  }
  // The results: a failing row shows why in place of its volume, and nothing else.
  if (!result.Computed()) return column == lcUnitVolume ? FromUtf8(result.FailureText) : QString();
  // A computed row may still lack a volume, area or mass. AreaSubtotal has no flag of its own:
  // UnitArea being present decides whether it is shown.
  switch (column) {
    case lcUnitVolume:
      return result.HasVolume ? ListNumber(result.UnitVolume) : QString();
    case lcVolume:
      return result.HasVolume ? ListNumber(result.VolumeSubtotal) : QString();
    case lcUnitArea:
      return result.UnitArea ? ListNumber(*result.UnitArea) : QString();
    case lcArea:
      return result.UnitArea ? ListNumber(result.AreaSubtotal) : QString();
    case lcMass:
      return result.Mass ? ListNumber(*result.Mass) : QString();
    default:
      return {};
  }
}
