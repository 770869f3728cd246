// Connects a window's event handler so that a failure escaping it is shown in the error box and
// the program goes on.
#pragma once

#include <QObject>
#include <functional>
#include <utility>

#include "ui/toolkit/error_box.h"

namespace toolkit {

template <typename Sender, typename Signal>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, QObject* context,
                                       std::function<void()> handler) {
  return QObject::connect(sender, signal, context,
                          [handler = std::move(handler)] { RunGuarded(handler); });
}

}  // namespace toolkit
