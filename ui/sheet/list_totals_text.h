// The totals area below the list table: volume and mass per material, the area, the grand
// totals and how many rows count, in three decimals as the table writes them.
#pragma once

#include <QString>

#include "takeoff/quantity_list.h"

QString ListTotalsText(const takeoff::TTotals& totals);
