#include "ui/toolkit/list_popup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QSize>
#include <QStyleFactory>
#include <QStyledItemDelegate>

namespace toolkit {
namespace {

// Styles such as Fusion open a drop-down without free text as a menu of every item, which
// ignores the visible-row count and the rows' heights. This one asks for the list popup and
// otherwise draws as the application's style does.
class TListPopupStyle : public QProxyStyle {
 public:
  explicit TListPopupStyle(QObject* owner)
      : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {
    setParent(owner);
  }

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// Draws a row's text with the ink of its characters centred in the row. The window's CJK face
// has a line height well above its 14-pixel em (room for accents and descenders it does not
// use in Chinese), so the standard rows, which centre that line height, cut the tops of the
// characters; the drop-down's own text, in a taller box, shows them whole.
class TFittedRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    item.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    const QRect textRect =
        style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget).adjusted(2, 0, -2, 0);
    const QFontMetricsF metrics(item.font);
    // The ink of a full-height ideograph stands for the row's characters: Latin letters and
    // digits lie within it. Its outline gives the exact extent; the font's own tight bounds are
    // rounded out to whole pixels and would not fit the row.
    QPainterPath outline;
    outline.addText(0, 0, item.font, QStringLiteral("国"));
    const QRectF ink = outline.boundingRect();
    const double baseline =
        option.rect.top() + (option.rect.height() - ink.height()) / 2 - ink.top();
    const bool selected = (item.state & QStyle::State_Selected) != 0;
    const QPalette::ColorGroup group =
        (item.state & QStyle::State_Enabled) != 0 ? QPalette::Normal : QPalette::Disabled;
    painter->save();
    painter->setFont(item.font);
    painter->setPen(
        item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setClipRect(option.rect);
    painter->drawText(QPointF(textRect.left(), baseline),
                      metrics.elidedText(text, Qt::ElideRight, textRect.width()));
    painter->restore();
  }
};

}  // namespace

TListComboBox::TListComboBox(int visibleRows, int rowHeight, QWidget* parent)
    : QComboBox(parent), rowHeight_(rowHeight) {
  setEditable(false);
  setMaxVisibleItems(visibleRows);
}

// The style is changed when the list first opens rather than at creation: a style change makes
// the combo box build its popup and list view at once, which would add to the start-up of the
// window what only the first opening needs. A click builds the popup just before it asks for it,
// under the menu style, which turns the list's scroll bar off; it is turned back on here.
void TListComboBox::showPopup() {
  if (!listStyle_) {
    setStyle(new TListPopupStyle(this));
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view()->setItemDelegate(new TFittedRowDelegate(view()));
    listStyle_ = true;
  }
  for (int i = 0; i < count(); ++i) {
    if (!itemData(i, Qt::SizeHintRole).isValid())
      setItemData(i, QSize(0, rowHeight_), Qt::SizeHintRole);
  }
  QComboBox::showPopup();
}

}  // namespace toolkit
