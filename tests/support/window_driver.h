// Driving the main window as its user does: clicks on its buttons, the
// browser sent to a page, and the grid and the count as the window shows
// them.
#pragma once

#include <QStringList>
#include <QUrl>
#include <QWebEngineView>

#include <chrono>
#include <optional>
#include <string_view>

#include "tests/support/window_controls.h"
#include "ui/main_window/main_window.h"
#include "ui/result_grid/result_grid_view.h"

namespace kestrova::testing {

using kestrova::ui::MainWindow;
using kestrova::ui::ResultGridView;

// A left click on the toolbar button named `button` (its objectName), and
// the wait for the end of the command it started, if it started one.
void click(const MainWindow& window, const char* button);
// Waits until no command of the window runs; false when one still runs
// after `wait`.
bool waitForCommandEnd(const MainWindow& window, std::chrono::milliseconds wait = std::chrono::minutes(2));

// The embedded browser's web view, which the plugin puts into the window on
// the first "登陆QQ号"; null until then.
inline QWebEngineView* browserView(const MainWindow& window) {
  return window.findChild<QWebEngineView*>(QLatin1String(ui::names::kBrowserView));
}

// How long an ordinary page may take to load.
inline constexpr std::chrono::milliseconds kPageLoadWait{60000};

// "登陆QQ号", then, unless `loadWait` is none, the wait for the page to load
// that the user would watch. False when the page did not load in time.
bool signIn(MainWindow& window, std::optional<std::chrono::milliseconds> loadWait = kPageLoadWait);
// The user goes to another page inside the browser and waits for it.
bool browseTo(MainWindow& window, const QUrl& page);

ResultGridView* resultView(const MainWindow& window);
QStringList gridRows(const MainWindow& window);
QString countPanel(const MainWindow& window);
// A row of local text as the grid shows it.
QString shownRow(std::string_view localRow);

// tests/data/pages/member-page.html, and its members as the grid shows them.
QUrl memberPage();
QStringList memberPageRows();

}  // namespace kestrova::testing
