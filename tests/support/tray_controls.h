// What the tray tests look at on the main window: its notification-area icon
// and the entries of the tray menu.
#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

#include "tests/support/window_controls.h"
#include "ui/main_window/main_window.h"

namespace kestrova::testing {

inline QSystemTrayIcon* trayIcon(const ui::MainWindow& window) {
  return control<QSystemTrayIcon>(window, "antTaskbarIcon1");
}

inline QAction* entry(const ui::MainWindow& window, const char* name) {
  return control<QAction>(window, name);
}

// "N1 on" and "N2 off" as a pair, so a failure shows both entries.
inline QString entryStates(const ui::MainWindow& window) {
  return QStringLiteral("N1 %1, N2 %2")
      .arg(entry(window, "N1")->isEnabled() ? "on" : "off", entry(window, "N2")->isEnabled() ? "on" : "off");
}

inline const QString kShownStates = QStringLiteral("N1 off, N2 on");
inline const QString kHiddenStates = QStringLiteral("N1 on, N2 off");

// The icon's own window in the notification area, where the platform gives
// it one (the X11 embedding does).
inline QWidget* iconWindow() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == QLatin1String("QSystemTrayIconSys") && window->isVisible()) return window;
  }
  return nullptr;
}

}  // namespace kestrova::testing
