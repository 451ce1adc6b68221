// Every handler runs through runGuarded: whatever it throws is shown by the
// default error display and goes no further, so no exception ever reaches
// Qt's event loop, and the program goes on after the box is closed.
#pragma once

#include <QObject>

#include <QString>

#include <exception>
#include <functional>
#include <type_traits>

namespace kestrova::ui {

// The message shown for a failure: its what(), or a text of our own for an
// allocation failure and for what is no std::exception.
QString failureMessage(const std::exception_ptr& failure);

void runGuarded(const std::function<void()>& handler) noexcept;

// Connects a signal to a handler method that takes no arguments (whatever
// the signal carries, the sender included, is ignored), run through runGuarded.
// A receiver that is no QObject must outlive the sender.
template <class Sender, class Signal, class Receiver>
QMetaObject::Connection connectHandler(const Sender* sender, Signal signal, Receiver* receiver,
                                       void (Receiver::*handler)()) {
  auto run = [receiver, handler] { runGuarded([&] { (receiver->*handler)(); }); };
  if constexpr (std::is_base_of_v<QObject, Receiver>) {
    return QObject::connect(sender, signal, receiver, run);
  } else {
    return QObject::connect(sender, signal, sender, run);
  }
}

}  // namespace kestrova::ui
