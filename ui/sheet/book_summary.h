// The first pages of a quantity list's calculation book: the list's header fields, a table of
// every row with the list's columns that fit an A4 portrait page, and the totals per material.
// The table runs over as many pages as its rows need, its head repeated on each page.
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

#include "takeoff/quantity_list.h"
#include "ui/sheet/book_page.h"

class QPainter;
class QRectF;

// Draws the summary into `page`, an A4 portrait page in the painter's device coordinates,
// calling `newPage` between its pages; with `draw` false it only counts them. Returns the
// number of pages.
int PaintBookSummary(QPainter& painter, const QRectF& page, const takeoff::TQuantityList& list,
                     const TBookSummaryPaging& paging, const std::function<void()>& newPage,
                     bool draw = true);
