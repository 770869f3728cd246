// The list window's actions: named for tests and accessibility, added to the window so that
// their shortcuts work wherever the keyboard is in it.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QString>
#include <QWidget>

inline QAction* MakeListAction(QWidget* owner, const QString& text, const char* name,
                               const QKeySequence& shortcut = {}) {
  auto* action = new QAction(text, owner);
  action->setObjectName(QString::fromLatin1(name));
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  owner->addAction(action);
  return action;
}
