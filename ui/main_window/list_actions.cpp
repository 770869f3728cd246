/*
 * Links the main window and the single list window in both directions. Adding runs the compute
 * callback and hands its result to the list, while a row sent back is replayed through the main
 * window's own handlers. The paths that fill or open the list go through listWindow(), which sets
 * the send-back callback first; the close filter looks only for a list that already exists.
 */
#include "ui/main_window/list_actions.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>

#include "ui/list/list_window.h"
#include "ui/main_window/main_window.h"
#include "ui/toolkit/guarded_connect.h"

namespace {

// Puts the solid and its texts into the main window as the user would: select the solid (which
// clears the slots and shows its diagram), type the texts, compute.
void ShowInForm1(TForm1* form, const geometry::TSolidInfo& solid,
                 const geometry::TSlotTexts& texts) {
  // The combo box entries must stand in the order of the solid kinds: kind 3 selects the fourth
  // entry.
  form->ComboBox1->setCurrentIndex(static_cast<int>(solid.Kind));
  // Must run before the texts are set, because its clearing of the slots would wipe them.
  toolkit::RunGuarded([form] { form->ComboBox1Change(form->ComboBox1); });
  const std::array<toolkit::TKeyEdit*, geometry::kSlotCount> edits = {
      form->Edit1, form->Edit2, form->Edit3, form->Edit4,
      form->Edit5, form->Edit6, form->Edit7, form->Edit8};
  for (std::size_t i = 0; i < edits.size(); ++i)
    edits[i]->setText(QString::fromStdString(texts[i]));
  form->show();
  form->raise();
  form->activateWindow();
  toolkit::RunGuarded([form] { form->Button1Click(form->Button1); });
}

}  // namespace

TListActions::TListActions(TForm1* window, TSheetCompute compute)
    : QObject(window),
      window_(window),
      compute_(std::move(compute)),
      add_(new QAction(QStringLiteral("加入工程量清单"), this)),
      open_(new QAction(QStringLiteral("打开工程量清单…"), this)) {
  add_->setObjectName(QStringLiteral("AddToListAction"));
  open_->setObjectName(QStringLiteral("OpenListWindowAction"));
  toolkit::ConnectGuarded(add_, &QAction::triggered, this, [this] { addToList(); });
  toolkit::ConnectGuarded(open_, &QAction::triggered, this, [this] { openList(); });
  setSolidSelected(false);
  // Closing the main window ends the program: the list is asked about its changes first.
  window_->installEventFilter(this);
}

TListActions::~TListActions() {
  // The list's callback holds a plain pointer to the main window, so the list must not outlive it.
  TListWindow::DestroyInstance();
}

void TListActions::setSolidSelected(bool selected) {
  add_->setEnabled(selected);
}

TListWindow* TListActions::listWindow() {
  TListWindow* list = TListWindow::Instance();
  list->setShowInMainWindow(
      [form = window_](const geometry::TSolidInfo& solid, const geometry::TSlotTexts& texts) {
        ShowInForm1(form, solid, texts);
      });
  return list;
}

void TListActions::addToList() {
  const std::optional<TSheetComputation> computed = compute_();
  // Without a result the list is neither changed nor brought forward.
  if (!computed) return;
  TListWindow* list = listWindow();
  if (list->addComputed(*computed)) list->bringToFront();
}

void TListActions::openList() {
  listWindow()->bringToFront();
}

bool TListActions::openListFile(const QString& path) {
  TListWindow* list = listWindow();
  if (!list->openFile(path)) return false;
  list->bringToFront();
  return true;
}

bool TListActions::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Close) {
    TListWindow* list = TListWindow::ExistingInstance();
    // A hidden list still counts if it is modified. When its close() is refused, the event is
    // ignored and goes no further, so the main window stays open.
    if (list != nullptr && (list->isVisible() || list->isWindowModified()) && !list->close()) {
      event->ignore();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}
