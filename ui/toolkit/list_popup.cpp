#include "ui/toolkit/list_popup.h"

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

void UseListPopup(QComboBox* comboBox, int visibleRows, int rowHeight) {
  comboBox->setStyle(new TListPopupStyle(comboBox));
  comboBox->setMaxVisibleItems(visibleRows);
  for (int i = 0; i < comboBox->count(); ++i)
    comboBox->setItemData(i, QSize(0, rowHeight), Qt::SizeHintRole);
}

}  // namespace toolkit
