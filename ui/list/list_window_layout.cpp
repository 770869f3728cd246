/*
 * Works out where the list window opens, and lets the user hide columns of its table.
 * ListWindowAnchor finds the window to open beside, PlaceListWindow takes that window's screen and
 * the size of the title bar and borders, and ListWindowFrame does the arithmetic on plain
 * rectangles, with no window involved. Sizes there include the frame, and the margins come off
 * just before the geometry is set. The column menu keeps its state in one setting, a list of
 * column titles, so the table must have its model before the menu is installed.
 */
#include "ui/list/list_window_layout.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <algorithm>

#include "ui/list/list_settings.h"

namespace {

const QString kHiddenColumnsKey = QStringLiteral("HiddenColumns");

// A window manager's frame before the window has one to measure: a title bar above, thin
// borders elsewhere.
QMargins GuessedFrame(const QWidget* window) {
  // The top margin is at least 30: a title height of 20 gives 24 + 6, one of 32 gives 38. The
  // order is left, top, right, bottom.
  const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
  return {4, std::max(title, 24) + 6, 4, 4};
}

QString ColumnTitle(const QTableView* table, int column) {
  return table->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

// The columns the menu cannot hide: the row's place and its name.
bool AlwaysShown(int column) {
  return column <= 1;
}

// Stores the full set of hidden columns afresh. Titles are stored, not numbers, so the setting
// survives a change in column order, but a column given a new title shows again.
void RememberHidden(const QTableView* table) {
  QStringList hidden;
  for (int column = 0; column < table->model()->columnCount(); ++column)
    if (table->isColumnHidden(column)) hidden << ColumnTitle(table, column);
  SetListSetting(kHiddenColumnsKey, hidden);
}

}  // namespace

QRect ListWindowFrame(const QRect& available, const QRect& anchor, const QSize& wanted,
                      int minimumWidth) {
  const int width = std::min(wanted.width(), available.width());
  const int height = std::min(wanted.height(), available.height());
  if (anchor.isEmpty()) {
    QRect frame(0, 0, width, height);
    frame.moveCenter(available.center());
    return frame;
  }
  // Level with the anchor's top, moved up if the window would reach below the screen: with a free
  // area 768 high from 0 and a height of 760, an anchor top of 100 becomes 8. The height was
  // capped above, so the limits cannot cross.
  const int top = std::clamp(anchor.top(), available.top(), available.bottom() + 1 - height);
  // QRect::right() is the last pixel inside, so this difference is the number of free pixels: 1919
  // - 999 leaves 920.
  const int rightRoom = available.right() - anchor.right();
  const int leftRoom = anchor.left() - available.left();
  // The right side is preferred unless the left has more than twice its room. With a minimum of
  // 648 and 700 free on the right, 1400 on the left still gives the right side, 1500 the left.
  if (rightRoom >= minimumWidth && rightRoom >= leftRoom / 2)
    return {anchor.right() + 1, top, std::min(width, rightRoom), height};
  if (leftRoom >= minimumWidth) {
    // Narrowed to the room and set flush against the anchor, its last pixel just before the
    // anchor's first.
    const int fitted = std::min(width, leftRoom);
    return {anchor.left() - fitted, top, fitted, height};
  }
  if (rightRoom >= minimumWidth) return {anchor.right() + 1, top, std::min(width, rightRoom), height};
  // No room beside it: over it, leaving uncovered the side of the screen it leans to.
  const bool leansLeft = anchor.center().x() < available.center().x();
  // An anchor leaning left gets the window at the right edge: on an area 1024 wide a width of 800
  // starts at 224.
  const int left = leansLeft ? available.right() + 1 - width : available.left();
  return {left, top, width, height};
}

// May return null when no other window is visible; the placing then centres the window. The type
// check in the search leaves out dialogs, tool windows and popups.
const QWidget* ListWindowAnchor(const QWidget* listWindow) {
  const QWidget* active = QApplication::activeWindow();
  if (active != nullptr && active != listWindow && active->isVisible()) return active;
  const QWidget* largest = nullptr;
  for (const QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget == listWindow || !widget->isVisible() || widget->windowType() != Qt::Window)
      continue;
    if (largest == nullptr || widget->width() * widget->height() > largest->width() * largest->height())
      largest = widget;
  }
  return largest;
}

void PlaceListWindow(QWidget* window, const QWidget* anchor) {
  const QScreen* screen = anchor != nullptr ? anchor->screen() : nullptr;
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  PlaceListWindow(window, anchor, screen->availableGeometry());
}

void PlaceListWindow(QWidget* window, const QWidget* anchor, const QRect& available) {
  // The frame can be measured once the window is shown and its outer and inner rectangles differ.
  // Before that both are equal and would give margins of 0, so a guess stands in.
  const QMargins frame = window->isVisible() && window->frameGeometry() != window->geometry()
                             ? QMargins(window->geometry().left() - window->frameGeometry().left(),
                                        window->geometry().top() - window->frameGeometry().top(),
                                        window->frameGeometry().right() - window->geometry().right(),
                                        window->frameGeometry().bottom() -
                                            window->geometry().bottom())
                             : GuessedFrame(window);
  const int decorations = frame.left() + frame.right();
  const QSize minimum = window->minimumSizeHint();
  // The minimum is for the contents, so the side borders are added: with the guessed 4 + 4 at
  // least 648 pixels of room are needed.
  const QRect placed = ListWindowFrame(
      available, anchor != nullptr ? anchor->frameGeometry() : QRect(), QSize(1100, 760),
      std::max(minimum.width(), 640) + decorations);
  // setGeometry takes the area inside the frame. A frame of 1100 × 760 with guessed margins leaves
  // 1092 × 726.
  window->setGeometry(placed.marginsRemoved(frame));
}

// To be called once per table, as a second call would connect a second menu to the header.
void InstallListColumnMenu(QTableView* table) {
  QHeaderView* header = table->horizontalHeader();
  const QStringList hidden = ListSetting(kHiddenColumnsKey).toStringList();
  for (int column = 0; column < table->model()->columnCount(); ++column)
    if (!AlwaysShown(column) && hidden.contains(ColumnTitle(table, column)))
      table->setColumnHidden(column, true);
  header->setContextMenuPolicy(Qt::CustomContextMenu);
  header->setToolTip(QStringLiteral("右键单击选择显示哪些列"));
  QObject::connect(header, &QHeaderView::customContextMenuRequested, table,
                   [table, header](const QPoint& at) {
                     // Built anew at each right click, so the check marks show the columns as they
                     // are at that moment.
                     QMenu menu(table);
                     menu.setObjectName(QStringLiteral("ColumnMenu"));
                     for (int column = 0; column < table->model()->columnCount(); ++column) {
                       QAction* entry = menu.addAction(ColumnTitle(table, column));
                       entry->setCheckable(true);
                       entry->setChecked(!table->isColumnHidden(column));
                       entry->setEnabled(!AlwaysShown(column));
                       // Connected after setChecked, so that filling in the check marks does not
                       // write the setting.
                       QObject::connect(entry, &QAction::toggled, table, [table, column](bool on) {
                         table->setColumnHidden(column, !on);
                         RememberHidden(table);
                       });
                     }
                     menu.addSeparator();
                     QAction* all = menu.addAction(QStringLiteral("显示全部列(&A)"));
                     QObject::connect(all, &QAction::triggered, table, [table] {
                       for (int column = 0; column < table->model()->columnCount(); ++column)
                         table->setColumnHidden(column, false);
                       RememberHidden(table);
                     });
                     // The position comes in the viewport's coordinates, as is usual for scroll
                     // areas, so it is the viewport that maps it.
                     menu.exec(header->viewport()->mapToGlobal(at));
                   });
}
