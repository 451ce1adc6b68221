/*
 * Drives the main form as a user would, by clicking its buttons and reading back its grid and
 * status bar. The steps that load a page listen for the browser page's loadFinished and report
 * success only if the load ended in time and well. The expected rows for the test page are built
 * here too, in the same text form as the grid's.
 */
#include "window_driver.h"

#include <QAbstractItemModel>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "local_text.h"
#include "member_scraper.h"
#include "panel_status_bar.h"
#include "test_pages.h"

namespace e2e {
namespace {

// Whether the load the spy listens to ends in time, and ends well.
bool loadSucceeds(QSignalSpy& loaded, std::chrono::milliseconds wait = kPageLoadWait) {
  // A load that ended before this call is already in the spy; waiting then would need a second
  // signal and time out. The signal's one argument tells whether the load succeeded.
  return (!loaded.isEmpty() || loaded.wait(static_cast<int>(wait.count()))) &&
         loaded.first().first().toBool();
}

}  // namespace

void click(const TForm1& form, const char* button) {
  QTest::mouseClick(control<QToolButton>(form, button), Qt::LeftButton);
}

bool signIn(TForm1& form, std::optional<std::chrono::milliseconds> loadWait) {
  click(form, "SpeedButton1");
  if (form.WebBrowser1() == nullptr) return false;
  // Without a wait, true means only that the form has a browser view, not that its page has
  // loaded.
  if (!loadWait) return true;
  // The navigation has only started: its end comes through the event loop.
  QSignalSpy loaded(form.WebBrowser1()->page(), &QWebEnginePage::loadFinished);
  return loadSucceeds(loaded, *loadWait);
}

bool browseTo(TForm1& form, const QUrl& page) {
  QWebEngineView* view = form.WebBrowser1();
  if (view == nullptr) return false;
  QSignalSpy loaded(view->page(), &QWebEnginePage::loadFinished);
  view->load(page);
  return loadSucceeds(loaded);
}

QStringList gridRows(const TForm1& form) {
  const QAbstractItemModel* model = control<QTableView>(form, "StringGrid1")->model();
  QStringList rows;
  for (int row = 0; row < model->rowCount(); ++row) rows << model->index(row, 0).data().toString();
  return rows;
}

QString countPanel(const TForm1& form) {
  return control<kestrova::ui::PanelStatusBar>(form, "StatusBar1")->panelText(1);
}

QString shownRow(std::string_view localRow) {
  return QString::fromStdU16String(kestrova::localToUtf16(localRow));
}

QUrl memberPage() { return testPage(QStringLiteral("member-page.html")); }

QStringList memberPageRows() {
  const QString domain = shownRow(kestrova::defaultMailDomain());
  QStringList rows;
  // Each row is name, bar, number and mail domain, so the second becomes "LiLei|23456789@"
  // followed by the domain.
  for (const char* member :
       {"张三|12345678", "LiLei|23456789", "王五|34567890", "?小明|45678901"}) {
    rows << QString::fromUtf8(member) + u'@' + domain;
  }
  return rows;
}

}  // namespace e2e
