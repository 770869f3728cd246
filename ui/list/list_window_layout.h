// Where the list window opens and which of its columns show: beside the main window where the
// screen has room for it, never beyond the screen's edges, and a menu on the table's header that
// hides the less used columns (remembered).
#pragma once

#include <QRect>
#include <QSize>

class QTableView;
class QWidget;

// The frame (title bar included) the list window takes on a screen whose free area is
// `available`, beside `anchor` (the main window's frame; empty when there is none): to its
// right, or else its left, when `minimumWidth` fits there, as wide as `wanted` allows; or else
// over it, on the screen's side where more of it shows. Always inside `available`.
QRect ListWindowFrame(const QRect& available, const QRect& anchor, const QSize& wanted,
                      int minimumWidth);

// Places the window by ListWindowFrame on the screen of `anchor` (or the primary screen), the
// frame's decorations taken into account; `anchor` may be null.
void PlaceListWindow(QWidget* window, const QWidget* anchor);
// The same inside a given free area (tests give a 1024 × 768 one).
void PlaceListWindow(QWidget* window, const QWidget* anchor, const QRect& available);

// The window the list opens beside: the active one, or else the largest other visible one.
const QWidget* ListWindowAnchor(const QWidget* listWindow);

// A menu on the header with one entry per column (序号 and 构件 always shown) and 显示全部列;
// the hidden columns are remembered and hidden again when the table is next made.
void InstallListColumnMenu(QTableView* table);
