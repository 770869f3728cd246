#include "ui/toolkit/list_popup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QProxyStyle>
#include <QSize>
#include <QStyleFactory>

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
    listStyle_ = true;
  }
  for (int i = 0; i < count(); ++i) {
    if (!itemData(i, Qt::SizeHintRole).isValid())
      setItemData(i, QSize(0, rowHeight_), Qt::SizeHintRole);
  }
  QComboBox::showPopup();
}

}  // namespace toolkit
