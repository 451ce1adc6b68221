/*
 * Serves a page from a local HTTP server, lets a browser run its storing script, then destroys
 * that browser so that the parent process can look at what is left. The page's title reports back:
 * it turns to "stored" only after the database write, the cache entry and the /check request are
 * done, so both kinds of browser are kept open until then. The server outlives them, and its
 * request log shows at the end whether the cookies were kept.
 */
#include "tests/e2e/signed_in_run.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <memory>

#include "tests/support/local_http_server.h"
#include "tests/support/shown_errors.h"
#include "tests/support/window_driver.h"

using namespace kestrova::testing;
namespace names = kestrova::ui::names;

namespace {

// Stores everything, asks for the microphone, asks the server for /check (so that it sees the
// cookies), then says "stored" in its title, or why it failed.
const char kPortalPage[] = R"html(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>signing in</title>
<link rel="stylesheet" href="/style.css"></head>
<body>
<div>群成员秀 通讯录</div>
<div>张三 10000001</div>
<div>到第 1 页 腾讯公司</div>
<script>
  document.cookie = 'script=1; max-age=86400; path=/';
  localStorage.setItem('signedIn', 'yes');
  sessionStorage.setItem('session', 'yes');
  const database = new Promise((resolve, reject) => {
    const open = indexedDB.open('members', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('rows');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const transaction = open.result.transaction('rows', 'readwrite');
      transaction.objectStore('rows').put('张三 10000001', 1);
      transaction.oncomplete = resolve;
      transaction.onerror = () => reject(transaction.error);
    };
  });
  const cache = caches.open('pages').then(store => store.put('/cached', new Response('cached')));
  // Denied, or the sound server's folders would be made in the home.
  navigator.mediaDevices.getUserMedia({audio: true}).catch(() => {});
  Promise.all([database, cache])
      .then(() => fetch('/check', {credentials: 'same-origin'}))
      .then(() => { document.title = 'stored'; },
            error => { document.title = 'failed: ' + error; });
</script>
</body></html>
)html";

void serveThePortal(LocalHttpServer& server) {
  server.route("/portal.html", {kPortalPage,
                                "text/html; charset=utf-8",
                                {"Set-Cookie: header=1; Max-Age=86400; Path=/"},
                                {}});
  // The max-age of a day lets the engine keep the style sheet in its HTTP cache, so that store can
  // get an entry too.
  server.route("/style.css",
               {"body { margin: 2px; }", "text/css", {"Cache-Control: max-age=86400"}, {}});
  server.route("/check", {"checked", "text/plain", {}, {}});
}

// The Cookie header the server saw with /check.
QByteArray cookiesChecked(const LocalHttpServer& server) {
  for (const LocalHttpServer::Request& request : server.requests()) {
    if (request.path == "/check") return request.cookie;
  }
  // Holds neither cookie, so the run's last check fails and shows this text as the reason.
  return "(no /check request)";
}

}  // namespace

void SignedInRun::pageStoresItsDataThenTheBrowserCloses() {
  LocalHttpServer server;
  QVERIFY(server.listen());
  serveThePortal(server);
  const QUrl portal = server.url("/portal.html");

  if (browser_ == Browser::MainWindow) {
    // Outlives the window, so that errors shown while it closes and is destroyed are compared too.
    ShownErrors errors;
    {
      MainWindow window(portal);
      QVERIFY(showAndWait(window));
      QVERIFY(signIn(window));
      QTRY_COMPARE_WITH_TIMEOUT(browserView(window)->page()->title(), QStringLiteral("stored"),
                                30000);
      click(window, names::kExtractButton);
      // The page names one member, 张三 with 10000001, hence a count of 1.
      QCOMPARE(countPanel(window), "1");
      QVERIFY(window.close());
    }
    QCOMPARE(errors.texts, QStringList());
  } else {
    // The storage name makes this profile keep its data on disk; one built without a name would be
    // off the record.
    auto profile = std::make_unique<QWebEngineProfile>(QStringLiteral("stored"));
    auto view = std::make_unique<QWebEngineView>();
    // The view is the page's parent, so resetting the view deletes the page while its profile
    // still exists. On an early return the reverse order of declaration gives the same sequence.
    view->setPage(new QWebEnginePage(profile.get(), view.get()));
    view->show();
    QSignalSpy loaded(view->page(), &QWebEnginePage::loadFinished);
    view->load(portal);
    // True once the load ends, even badly; the title check that follows catches a failed load.
    QVERIFY(loaded.wait(60000));
    QTRY_COMPARE_WITH_TIMEOUT(view->page()->title(), QStringLiteral("stored"), 30000);
    view.reset();  // the page before its profile
    profile.reset();
  }
  // The run really stored its data: the browser sent both cookies back.
  const QByteArray cookies = cookiesChecked(server);
  QVERIFY2(cookies.contains("header=1") && cookies.contains("script=1"), cookies.constData());
}
