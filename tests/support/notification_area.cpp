/*
 * Runs trayer as a child process: start() finds the program and waits until it runs, end() stops
 * it and waits up to five seconds for Qt to report the tray gone.
 */
#include "tests/support/notification_area.h"

#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTest>

namespace kestrova::testing {

bool NotificationArea::start() {
  const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
  if (trayer.isEmpty()) return false;
  process_.start(trayer, {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--align"),
                          QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                          QStringLiteral("--height"), QStringLiteral("24")});
  return process_.waitForStarted();
}

void NotificationArea::end() {
  // Lets the destructor call this after an explicit end() or without a start().
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  process_.waitForFinished();
  (void)QTest::qWaitFor([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }, 5000);
}

}  // namespace kestrova::testing
