// A notification area of a test's own (trayer) on the test's display, so
// that the test can take it away, or have one where the display has none.
#pragma once

#include <QProcess>

namespace kestrova::testing {

class NotificationArea {
 public:
  NotificationArea() = default;
  NotificationArea(const NotificationArea&) = delete;
  NotificationArea& operator=(const NotificationArea&) = delete;
  ~NotificationArea() { end(); }

  // Starts trayer at the bottom right; false where it is not installed or
  // does not start.
  bool start();
  // Ends the area and waits until the application has seen it go, so that
  // a later test does not take its going for the loss of an area of its own.
  void end();

 private:
  QProcess process_;
};

}  // namespace kestrova::testing
