// The 工程量计算表 as its lines: each section's heading, its rows grouped by unit with a
// subtotal after each group, then each unit's total. One order for every output that lays the
// take-off out (the workbook's sheet, the calculation book, the window's view).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "takeoff/quantity_list.h"

namespace takeoff {

enum class TTakeOffLineKind {
  Section,   // a section's heading; Section is "" for the rows without one
  Row,       // a row of the list: Row is its index
  Subtotal,  // the rows of one unit in a section: Shown is their sum as shown
  Total,     // one unit over the whole list
};

struct TTakeOffLine {
  TTakeOffLineKind Kind;
  std::string Section;
  std::string Unit;      // Row, Subtotal, Total
  std::size_t Row = 0;   // Row
  TShownSum Shown;       // Subtotal, Total
  std::size_t Rows = 0;  // Subtotal: how many Row lines right before it it sums; Total: rows
};

// Sections in the list's order after the rows without one; within a section the rows by unit,
// units in the order they first appear there, rows in the list's order; a section without
// rows has no lines. The totals follow, units in the order they first appear.
std::vector<TTakeOffLine> TakeOffLines(const TQuantityList& list);

}  // namespace takeoff
