// Connects a window's event handler so that a failure escaping it is shown in the error box and
// the program goes on.
#pragma once

#include <QObject>
#include <functional>
#include <type_traits>
#include <utility>

#include "ui/toolkit/error_box.h"

namespace toolkit {

template <typename Sender, typename Signal>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, QObject* context,
                                       std::function<void()> handler) {
  return QObject::connect(sender, signal, context,
                          [handler = std::move(handler)] { RunGuarded(handler); });
}

// For handlers that receive the signal's data (a pointer position, a mouse button).
template <typename Sender, typename SignalOwner, typename... Args>
QMetaObject::Connection ConnectGuardedWithData(
    Sender* sender, void (SignalOwner::*signal)(Args...), QObject* context,
    std::type_identity_t<std::function<void(Args...)>> handler) {
  return QObject::connect(sender, signal, context, [handler = std::move(handler)](Args... args) {
    RunGuarded([&] { handler(args...); });
  });
}

}  // namespace toolkit
