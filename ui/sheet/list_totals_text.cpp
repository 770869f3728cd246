/*
 * Turns finished totals into display text without adding anything up: one line for each entry of
 * PerMaterial in its given order, then the grand totals, then the row counts. With no materials,
 * the last two lines still appear.
 */
#include "ui/sheet/list_totals_text.h"

#include <QStringList>

#include "ui/sheet/list_cell_text.h"

// Each total is the sum of its rows as the list shows them (ShownSum), so a checker adding up
// the column gets the printed total.
QString ListTotalsText(const takeoff::TTotals& totals) {
  QStringList lines;
  for (const takeoff::TMaterialTotal& material : totals.PerMaterial) {
    QString line = QStringLiteral("%1：体积合计 %2 m³")
                       .arg(QString::fromStdString(material.Material), ShownSumText(material.ShownVolume));
    // A material without mass gets words instead of a figure, so a missing mass can't be read as a
    // zero.
    line += material.HasMass ? QStringLiteral("，质量合计 %1 t").arg(ShownSumText(material.ShownMass))
                             : QStringLiteral("，不计质量");
    lines << line;
  }
  lines << QStringLiteral("总计：体积合计 %1 m³，质量合计 %2 t，面积合计 %3 m²")
               .arg(ShownSumText(totals.ShownVolume), ShownSumText(totals.ShownMass),
                    ShownSumText(totals.ShownArea));
  QString rows =
      QStringLiteral("共 %1 行，计入合计 %2 行").arg(totals.Rows).arg(totals.ComputedRows);
  // The suspicious count is written even at zero; the two counts after it appear only above zero.
  if (totals.SuspiciousRows > 0)
    rows += QStringLiteral("（其中 %1 行可疑，已标出）").arg(totals.SuspiciousRows);
  else
    rows += QStringLiteral("（其中标出的可疑行 0 行）");
  if (totals.DimensionProblemRows > 0)
    rows += QStringLiteral("，%1 行尺寸不一致，已标出").arg(totals.DimensionProblemRows);
  if (totals.FailedRows > 0)
    rows += QStringLiteral("，%1 行不能计算，不计入").arg(totals.FailedRows);
  lines << rows;
  return lines.join(u'\n');
}
