/*
 * Works the main window through its real controls and the Qt event loop, then reads back what it
 * displays. Clicks wait for the command runner to go idle, and page loads are followed by a spy on
 * loadFinished, whose first signal decides the result. The expected rows have the form gridRows
 * returns, so the two lists compare directly.
 */
#include "tests/support/window_driver.h"

#include <QAbstractItemModel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "extract/local_text.h"
#include "tests/support/test_pages.h"
#include "ui/commands/command_runner.h"
#include "ui/main_window/panel_status_bar.h"
#include "ui/result_grid/program_member_text.h"

namespace kestrova::testing {
namespace {

// Whether the load the spy listens to ends in time, and ends well.
bool loadSucceeds(QSignalSpy& loaded, std::chrono::milliseconds wait = kPageLoadWait) {
  // The spy may already hold the signal, and wait() would then wait for another. A timeout ends
  // the test here, before first() could meet an empty spy.
  return (!loaded.isEmpty() || loaded.wait(static_cast<int>(wait.count()))) &&
         loaded.first().first().toBool();
}

}  // namespace

void click(const MainWindow& window, const char* button) {
  QTest::mouseClick(control<QToolButton>(window, button), Qt::LeftButton);
  waitForCommandEnd(window);
}

bool waitForCommandEnd(const MainWindow& window, std::chrono::milliseconds wait) {
  const ui::CommandRunner& commands = window.commands();
  if (!commands.busy()) return true;
  QSignalSpy ended(&commands, &ui::CommandRunner::busyChanged);
  // A command was running just before, so the next busyChanged is taken as its end; busy() is
  // asked again if the wait times out.
  return ended.wait(static_cast<int>(wait.count())) || !commands.busy();
}

bool signIn(MainWindow& window, std::optional<std::chrono::milliseconds> loadWait) {
  click(window, ui::names::kSignInButton);
  if (browserView(window) == nullptr) return false;
  // Without a wait, true says only that the view exists; its page may still be loading.
  if (!loadWait) return true;
  // The navigation has only started: its end comes through the event loop.
  QSignalSpy loaded(browserView(window)->page(), &QWebEnginePage::loadFinished);
  return loadSucceeds(loaded, *loadWait);
}

bool browseTo(MainWindow& window, const QUrl& page) {
  QWebEngineView* view = browserView(window);
  if (view == nullptr) return false;
  // Set before load() so that the end cannot be missed. The first load to end counts, so an
  // earlier one must be over by now.
  QSignalSpy loaded(view->page(), &QWebEnginePage::loadFinished);
  view->load(page);
  return loadSucceeds(loaded);
}

ResultGridView* resultView(const MainWindow& window) {
  return control<ResultGridView>(window, ui::names::kResultGrid);
}

QStringList gridRows(const MainWindow& window) {
  const QAbstractItemModel* model = resultView(window)->model();
  QStringList rows;
  for (int row = 0; row < model->rowCount(); ++row) rows << model->index(row, 0).data().toString();
  return rows;
}

QString countPanel(const MainWindow& window) {
  return control<ui::PanelStatusBar>(window, ui::names::kStatusBar)->panelText(1);
}

QString shownRow(std::string_view localRow) {
  return QString::fromStdU16String(localToUtf16(localRow));
}

QUrl memberPage() { return testPage(QStringLiteral("member-page.html")); }

QStringList memberPageRows() {
  // The domain is the program's own, not the core tests' kTestMailDomain.
  const QString domain = shownRow(ui::programMailDomain());
  QStringList rows;
  for (const char* member :
       {"张三|12345678", "LiLei|23456789", "王五|34567890", "?小明|45678901"}) {
    rows << QString::fromUtf8(member) + u'@' + domain;
  }
  return rows;
}

}  // namespace kestrova::testing
