// The compact part of a quantity list's calculation book: the 工程量计算表, many rows to a page
// (序号, 构件, 计算式, 计量单位, 数量, 工程量) by section, each section's rows of one unit closed by
// their subtotal and the whole list's totals per unit after them; then, when the list has bill
// items, the 清单汇总 (序号, 项目编码, 项目名称, 项目特征描述, 计量单位, 工程量). Quantities stand as
// the list shows them, deductions negative, and every subtotal and total is the sum of the
// rows above it as printed. Long tables go on over the next pages with their column heads.
#pragma once

#include <functional>

#include "takeoff/quantity_list.h"
#include "ui/sheet/book_page.h"

class QPainter;
class QRectF;

// Draws the part into `page`, an A4 portrait page in the painter's device coordinates, calling
// `newPage` between its pages; with `draw` false it only counts them. Returns the number of
// pages; `billPage`, when given, gets the book's number of the page the 清单汇总 begins on (0
// without bill items).
int PaintBookTakeOff(QPainter& painter, const QRectF& page, const takeoff::TQuantityList& list,
                     const TBookSummaryPaging& paging, const std::function<void()>& newPage,
                     bool draw = true, int* billPage = nullptr);
