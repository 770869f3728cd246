// The quantity list as an Excel workbook (.xlsx), written with libxlsxwriter.
//
// Sheet 工程量清单: the header fields on top, then the list window's columns with a frozen
// title row; numbers are numbers (format 0.000, counts whole), 体积小计, 面积小计 and 质量 are
// formulas over the row's own cells (=ROUND(数量×单件体积×损耗系数, d), with the mass from the
// full volume) that also carry the values the list shows, a failed row shows its failure text
// and no numbers, and a totals row sums the columns with SUM: the sums of the rows as shown. Printed on A4 landscape, one page wide, the title row repeated
// on every page. Sheet 汇总: volume and mass per material with SUMIF over the first sheet, and
// the grand totals. Sheet 工程量计算表: the rows by section and unit, each with its 计算式 (an
// expression row's as a live formula), 工程量 rounded as the list shows it (negative for a
// deduction) and a SUBTOTAL line per group, then each unit's total. Sheet 清单汇总: 序号, 项目编码,
// 项目名称, 项目特征描述, 计量单位 and 工程量 (SUMIFS over the take-off sheet) per bill item, as
// pricing software takes it. doc/list-exports.md shows the layout.
//
// A separate library (qelvaro_takeoff_xlsx), so that the core and the command line do not
// need libxlsxwriter.
#pragma once

#include <filesystem>

#include "takeoff/list_file.h"
#include "takeoff/quantity_list.h"
#include "takeoff/replaced_file.h"

namespace takeoff {

inline constexpr std::string_view kListSheetName = "工程量清单";
inline constexpr std::string_view kSummarySheetName = "汇总";
inline constexpr std::string_view kTakeOffSheetName = "工程量计算表";
inline constexpr std::string_view kBillSheetName = "清单汇总";

// Where the first sheet's table lies (0-based rows): the column titles, then a row per list
// row, then the totals row.
inline constexpr int kWorkbookTitleRow = 5;
inline constexpr int kWorkbookFirstDataRow = kWorkbookTitleRow + 1;

// Writes the workbook to `target` through a temporary file beside it, which replaces the
// target only when complete; a failure or a cancel leaves an existing target as it was and
// removes the temporary file. Progress counts rows (twice over: measuring the columns, then
// writing them, so `total` is twice the rows); returning false cancels. Packing the finished
// workbook into the file, after the last report, cannot be cancelled. Memory stays bounded:
// libxlsxwriter keeps one row at a time and spools the rest to temporary files of its own.
TExportOutcome ExportListWorkbook(const TQuantityList& list, const std::filesystem::path& target,
                                  const TProgress& progress = {});

}  // namespace takeoff
