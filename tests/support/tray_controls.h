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
  return control<QSystemTrayIcon>(window, ui::names::kTrayIcon);
}

inline QAction* entry(const ui::MainWindow& window, const char* name) {
  return control<QAction>(window, name);
}

// Whether the tray menu's show and hide entries are enabled, as a pair, so a
// failure shows both.
inline QString entryStates(const ui::MainWindow& window) {
  const auto state = [&](const char* name) {
    return QStringLiteral("%1 %2").arg(QLatin1String(name), entry(window, name)->isEnabled() ? "on" : "off");
  };
  return state(ui::names::kShowMainWindowAction) + QStringLiteral(", ") + state(ui::names::kHideToTrayAction);
}

inline const QString kShownStates = QStringLiteral("showMainWindowAction off, hideToTrayAction on");
inline const QString kHiddenStates = QStringLiteral("showMainWindowAction on, hideToTrayAction off");

// The icon's own window in the notification area, where the platform gives
// it one (the X11 embedding does).
inline QWidget* iconWindow() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == QLatin1String("QSystemTrayIconSys") && window->isVisible()) return window;
  }
  return nullptr;
}

}  // namespace kestrova::testing
