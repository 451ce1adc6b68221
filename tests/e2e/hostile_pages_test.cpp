// The main window with the real engine on hostile and huge pages: each ends
// in a correct result or a clear error, the window keeps working, and the
// memory and time each took are printed (figures, not limits).
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>
#include <optional>
#include <string>

#include "extract/local_text.h"
#include "extract/member_scraper.h"
#include "tests/e2e/hostile_pages.h"
#include "tests/support/local_http_server.h"
#include "tests/support/member_page.h"
#include "tests/support/process_probe.h"
#include "tests/support/shown_errors.h"
#include "tests/support/window_driver.h"
#include "tests/support/window_manager_close.h"
#include "ui/browser/plugin/web_engine_portal_browser.h"

using namespace kestrova::testing;
namespace names = kestrova::ui::names;
using kestrova::ui::WebEnginePortalBrowser;

Q_DECLARE_METATYPE(ScriptedPage)

namespace {

// The generated member page's size, KESTROVA_E2E_HUGE_PAGE_MB or 25 MB, the
// most this engine loads in about a minute here. A page twice as big does
// not load at all: its renderer runs out of heap (see rendererThatEnds).
std::size_t hugePageBytes() {
  const int megabytes = qEnvironmentVariableIntValue("KESTROVA_E2E_HUGE_PAGE_MB");
  return static_cast<std::size_t>(megabytes > 0 ? megabytes : 25) << 20;
}
constexpr std::chrono::milliseconds kHugePageLoadWait{240000};

QString mebibytes(std::optional<qint64> kib) {
  return kib ? QStringLiteral("%1 MiB").arg(*kib / 1024) : QStringLiteral("unknown");
}

// What the scraping makes of a page text, for pages whose rows are too many
// to write down: the window must find exactly these.
kestrova::ResultList scrapedRows(std::string_view utf8PageText) {
  kestrova::ResultList rows;
  const QString pageText = QString::fromUtf8(utf8PageText.data(), static_cast<qsizetype>(utf8PageText.size()));
  kestrova::scrapeMembers(pageText.toStdU16String(), rows);
  return rows;
}

// Index of the first row in which the lists differ, or -1.
qsizetype firstDifference(const kestrova::ResultList& shown, const kestrova::ResultList& expected) {
  const std::size_t common = std::min(shown.resultCount(), expected.resultCount());
  for (std::size_t i = 0; i < common; ++i) {
    const kestrova::MemberRecord a = shown.recordAt(i);
    const kestrova::MemberRecord b = expected.recordAt(i);
    if (a.nickname != b.nickname || a.number != b.number) return static_cast<qsizetype>(i);
  }
  return shown.resultCount() == expected.resultCount() ? -1 : static_cast<qsizetype>(common);
}

// Watches for the dialogs a page's script brings over the main window, and
// answers each as its user would, by pressing OK (or does `onShown` with it
// instead). It polls on a timer, so that it also runs inside the dialog's
// own event loop.
class PageDialogWatcher : public QObject {
 public:
  explicit PageDialogWatcher(const MainWindow& window, std::function<void(QMessageBox&)> onShown = {})
      : window_(window), onShown_(std::move(onShown)) {
    connect(&poll_, &QTimer::timeout, this, [this] { look(); });
    poll_.start(50);
  }

  int shown() const { return shown_; }
  // Whether the main window's toolbar took input while a dialog was up.
  bool windowTookInput() const { return windowTookInput_; }

 private:
  void look() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (box == nullptr || !box->isVisible() || box == answered_) continue;
      answered_ = box;
      ++shown_;
      windowTookInput_ = windowTookInput_ || control<QToolButton>(window_, names::kExtractButton)->isEnabled();
      if (onShown_) {
        onShown_(*box);
      } else {
        box->button(QMessageBox::Ok)->click();
      }
    }
  }

  const MainWindow& window_;
  std::function<void(QMessageBox&)> onShown_;
  QTimer poll_;
  QPointer<QMessageBox> answered_;
  int shown_ = 0;
  bool windowTookInput_ = false;
};

// Where an element of the shown page lies in the view, in the view's pixels.
QPoint elementCentre(QWebEngineView& view, const QString& id) {
  QVariant answer;
  bool arrived = false;
  view.page()->runJavaScript(
      QStringLiteral("(function () { const r = document.getElementById('%1').getBoundingClientRect();"
                     " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
          .arg(id),
      [&](const QVariant& value) {
        answer = value;
        arrived = true;
      });
  if (!QTest::qWaitFor([&] { return arrived; }, 10000)) return {-1, -1};
  const QVariantList centre = answer.toList();
  return QPoint(qRound(centre.value(0).toDouble()), qRound(centre.value(1).toDouble()));
}

// One hostile page as the portal of a fresh window: what it cost, and proof
// that the window still works after it.
class HostileRun {
 public:
  explicit HostileRun(const QUrl& page) : window_(page) {
    resetOwnPeakResident();
    clock_.start();
  }

  MainWindow& window() { return window_; }
  QWebEnginePage* page() const { return browserView(window_)->page(); }

  // Shows the window and presses "登陆QQ号", waiting for the load unless
  // `loadWait` is none.
  bool open(std::optional<std::chrono::milliseconds> loadWait = kPageLoadWait) {
    if (!showAndWait(window_)) return false;
    clock_.restart();
    const bool loaded = signIn(window_, loadWait);
    loadMs_ = clock_.elapsed();
    return loaded;
  }

  // Whether the browser's page, whichever it is now, shows the example
  // member page, loaded.
  bool showsMemberPage() const {
    return page()->url() == memberPage() && page()->title() == QStringLiteral("群成员 - 通讯录");
  }

  // "提取成员"; the click returns when the command has ended.
  void extract() {
    clock_.restart();
    click(window_, names::kExtractButton);
    extractMs_ = clock_.elapsed();
  }

  void printFigures(const char* pageName) const {
    qInfo("%s: load %lld ms, extraction %lld ms, peak resident: window process %s, renderer %s",
          pageName, loadMs_, extractMs_,
          qPrintable(mebibytes(peakResidentKib(QCoreApplication::applicationPid()))),
          qPrintable(mebibytes(peakResidentKib(page()->renderProcessPid()))));
  }

  // The user empties the list, goes to an ordinary member page and extracts it.
  void checkStillWorks() {
    click(window_, names::kClearButton);
    QCOMPARE(countPanel(window_), "0");
    QVERIFY(browseTo(window_, memberPage()));
    click(window_, names::kExtractButton);
    QCOMPARE(gridRows(window_), memberPageRows());
    QCOMPARE(countPanel(window_), "4");
  }

 private:
  MainWindow window_;
  QElapsedTimer clock_;
  qint64 loadMs_ = -1;
  qint64 extractMs_ = -1;
};

}  // namespace

class HostilePagesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(!qEnvironmentVariableIsEmpty("KESTROVA_TEST_DATA"));
    QVERIFY(folder_.isValid());
  }

  void hugeMemberPage() {
    const std::string text = kestrova::testing::generateMemberPage(hugePageBytes());
    const QUrl page = writePage(folder_, "huge.html", linesAsDivs(text));
    QVERIFY(!page.isEmpty());
    ShownErrors errors;
    HostileRun run(page);
    QVERIFY(run.open(kHugePageLoadWait));
    run.extract();
    run.printFigures(qPrintable(QStringLiteral("%1 MB member page").arg(text.size() >> 20)));
    QCOMPARE(errors.texts, QStringList());

    // The rendered text has no newline after its last line.
    const kestrova::ResultList expected =
        scrapedRows(std::string_view(text).substr(0, text.size() - 1));
    QVERIFY(expected.resultCount() > 1000);
    QCOMPARE(run.window().results().resultCount(), expected.resultCount());
    QCOMPARE(firstDifference(run.window().results(), expected), -1);
    QCOMPARE(countPanel(run.window()), QString::number(expected.resultCount()));
    run.checkStillWorks();
  }

  void scriptedPageGivesItsRows_data() {
    QTest::addColumn<ScriptedPage>("page");
    QTest::newRow("lines of a megabyte") << megabyteLinesPage();
    QTest::newRow("characters outside the code page") << foreignCharactersPage();
  }
  void scriptedPageGivesItsRows() {
    QFETCH(ScriptedPage, page);
    const QUrl address = writePage(folder_, "scripted.html", page.html);
    ShownErrors errors;
    HostileRun run(address);
    QVERIFY(run.open());
    run.extract();
    run.printFigures(QTest::currentDataTag());
    QCOMPARE(errors.texts, QStringList());
    QCOMPARE(gridRows(run.window()), page.rows);
    QCOMPARE(countPanel(run.window()), QString::number(page.rows.size()));
    run.checkStillWorks();
  }

  // The capture is one step of the page's own thread: whatever the page's
  // scripts do, each extraction sees one state of the page, whole.
  void bodyChangingWhileCaptured() {
    const ScriptedPage page = changingBodyPage();
    const QUrl address = writePage(folder_, "changing.html", page.html);
    ShownErrors errors;
    HostileRun run(address);
    QVERIFY(run.open());
    QStringList withFlicker = page.rows;
    withFlicker.insert(1, memberRow(kFlickeringMember));
    int flickerSeen = 0;
    for (int round = 0; round < 10; ++round) {
      click(run.window(), names::kClearButton);
      run.extract();
      const QStringList rows = gridRows(run.window());
      QVERIFY2(rows == page.rows || rows == withFlicker, qPrintable(rows.join(u", ")));
      flickerSeen += rows == withFlicker ? 1 : 0;
      QTest::qWait(30);  // the page's timers and frames run on meanwhile
    }
    run.printFigures("body changing while captured");
    qInfo("the coming and going member was there in %d of 10 extractions", flickerSeen);
    QCOMPARE(errors.texts, QStringList());
    run.checkStillWorks();
  }

  // A page whose script never gives its thread back cannot be asked for its
  // text: an extraction ends with an error after its wait, and the window,
  // which never waits on the page otherwise, goes on. "登陆QQ号" leaves the
  // stuck page for a fresh one with a renderer of its own, whether an
  // extraction found it stuck before or the page leaves the navigation
  // itself unanswered; extraction works again there. An extraction pressed
  // right after "登陆QQ号" waits on the stuck page out to its end, and the
  // page is left after it.
  void stuckPageIsLeftWithSignIn_data() {
    QTest::addColumn<bool>("extractFirst");
    QTest::addColumn<bool>("extractWhileLeaving");
    QTest::newRow("after an extraction timed out") << true << false;
    QTest::newRow("with no extraction before") << false << false;
    QTest::newRow("extraction pressed right after") << false << true;
  }
  void stuckPageIsLeftWithSignIn() {
    QFETCH(bool, extractFirst);
    QFETCH(bool, extractWhileLeaving);
    const QUrl address = writePage(folder_, "never-yields.html", neverYieldingPage());
    ShownErrors errors;
    HostileRun run(memberPage());
    QVERIFY(run.open());
    QVERIFY(browseTo(run.window(), address));
    QTRY_COMPARE_WITH_TIMEOUT(run.page()->title(), QStringLiteral("stuck"), 30000);
    const qint64 stuckRenderer = run.page()->renderProcessPid();
    QStringList expectedErrors;
    if (extractFirst) {
      run.extract();
      run.printFigures("script that never yields");
      expectedErrors << QStringLiteral("The browser did not give the page text within 15 seconds.");
      QCOMPARE(errors.texts, expectedErrors);
      QCOMPARE(gridRows(run.window()), QStringList{""});
      QCOMPARE(countPanel(run.window()), QString());
    }

    click(run.window(), names::kSignInButton);
    if (extractWhileLeaving) {
      run.extract();
      expectedErrors << QStringLiteral("The browser did not give the page text within 15 seconds.");
      QCOMPARE(errors.texts, expectedErrors);
      QCOMPARE(countPanel(run.window()), QString());
    }
    QTRY_VERIFY_WITH_TIMEOUT(run.showsMemberPage(), 30000);
    QVERIFY(run.page()->renderProcessPid() != stuckRenderer);
    run.extract();
    QCOMPARE(errors.texts, expectedErrors);
    QCOMPARE(gridRows(run.window()), memberPageRows());
  }

  // Alert after alert: each one stands over the main window, which takes no
  // input meanwhile; after a few in quick succession the page gets no more,
  // and "登陆QQ号" leaves it.
  void pageDialogsStopAfterAFew() {
    const QUrl address = writePage(folder_, "alert-loop.html", alertLoopPage());
    ShownErrors errors;
    HostileRun run(memberPage());
    QVERIFY(run.open());
    PageDialogWatcher dialogs(run.window());
    run.page()->load(address);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.shown(), 3, 30000);
    // A fourth dialog would hold the page at its alert until answered: the
    // page asking for a sixth shows that it got no more.
    QTRY_VERIFY_WITH_TIMEOUT(run.page()->title().toInt() >= 6, 30000);
    QCOMPARE(dialogs.shown(), 3);
    QVERIFY(!dialogs.windowTookInput());
    QVERIFY(control<QToolButton>(run.window(), names::kExtractButton)->isEnabled());

    // Its loop now runs on without dialogs: the page no longer answers.
    click(run.window(), names::kSignInButton);
    QTRY_VERIFY_WITH_TIMEOUT(run.showsMemberPage(), 30000);
    run.extract();
    QCOMPARE(errors.texts, QStringList());
    QCOMPARE(gridRows(run.window()), memberPageRows());
  }

  // "登陆QQ号" pressed while the page's script is busy, which then brings an
  // alert: the page is not left while its alert waits for the user, however
  // long that takes, and the navigation goes on once it is answered.
  void pageDialogOutlastsTheNavigationWait() {
    const QUrl address = writePage(folder_, "busy-then-alert.html", busyThenAlertPage());
    ShownErrors errors;
    HostileRun run(memberPage());
    QVERIFY(run.open());
    QVERIFY(browseTo(run.window(), address));
    QTRY_COMPARE_WITH_TIMEOUT(run.page()->title(), QStringLiteral("busy"), 30000);
    const qint64 renderer = run.page()->renderProcessPid();
    // The dialog's own event loop runs the answer: the user reads on past
    // the navigation's wait, sees the page still there, and presses OK.
    bool answered = false;
    bool pageStayedWhileOpen = false;
    PageDialogWatcher dialogs(run.window(), [&](QMessageBox& shown) {
      const auto readingTime = WebEnginePortalBrowser::kNavigationAnswerWait + std::chrono::seconds(1);
      QMessageBox* alert = &shown;
      QTimer::singleShot(readingTime, alert, [&, alert] {
        pageStayedWhileOpen = alert->isVisible() && run.page()->url() == address &&
                              run.page()->renderProcessPid() == renderer;
        alert->button(QMessageBox::Ok)->click();
        answered = true;
      });
    });
    click(run.window(), names::kSignInButton);
    QTRY_VERIFY_WITH_TIMEOUT(answered, 30000);
    QVERIFY(pageStayedWhileOpen);
    QTRY_VERIFY_WITH_TIMEOUT(run.showsMemberPage(), 30000);
    run.extract();
    QCOMPARE(dialogs.shown(), 1);
    QCOMPARE(errors.texts, QStringList());
    QCOMPARE(gridRows(run.window()), memberPageRows());
  }

  // The window manager's close of the main window while a page's dialog is
  // open ends the program, as it does at any other time.
  void closingTheWindowOverAPageDialogEndsTheProgram() {
    const QUrl address = writePage(folder_, "alert-loop.html", alertLoopPage());
    HostileRun run(memberPage());
    QVERIFY(run.open());
    bool closeSent = false;
    PageDialogWatcher dialogs(run.window(), [&](QMessageBox&) {
      closeSent = requestCloseAsWindowManager(run.window());
    });
    run.page()->load(address);
    QTimer giveUp;  // the program did not end
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    giveUp.start(30000);
    const int status = QApplication::exec();
    if (!closeSent && dialogs.shown() > 0) QSKIP("no X11 window manager's close on this platform");
    QCOMPARE(dialogs.shown(), 1);
    QCOMPARE(status, 0);
    QVERIFY(!run.window().isVisible());
  }

  // A link that asks for a new window opens its page in the window's own
  // browser, whose page alone can be extracted.
  void newWindowOpensInTheBrowser_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("target=_blank") << "blank" << Qt::LeftButton;
    QTest::newRow("window.open") << "open" << Qt::LeftButton;
    QTest::newRow("middle click") << "plain" << Qt::MiddleButton;
  }
  void newWindowOpensInTheBrowser() {
    QFETCH(QString, link);
    QFETCH(Qt::MouseButton, button);
    const QUrl address = writePage(folder_, "new-window-links.html", newWindowLinksPage(memberPage()));
    ShownErrors errors;
    HostileRun run(address);
    QVERIFY(run.open());
    QWebEngineView* view = browserView(run.window());
    const QPoint centre = elementCentre(*view, link);
    QVERIFY(view->rect().contains(centre));
    QTest::mouseClick(view->focusProxy(), button, {}, centre);
    QTRY_VERIFY_WITH_TIMEOUT(run.showsMemberPage(), 30000);
    run.extract();
    QCOMPARE(errors.texts, QStringList());
    QCOMPARE(gridRows(run.window()), memberPageRows());
  }

  // A script that opens window after window on its own gets none: the page
  // stays where it is and the browser works on.
  void windowOpenFloodIsRefused() {
    const QUrl address = writePage(folder_, "window-open-flood.html", windowOpenFloodPage(memberPage()));
    ShownErrors errors;
    HostileRun run(address);
    QVERIFY(run.open());
    QTRY_COMPARE_WITH_TIMEOUT(run.page()->title(), QStringLiteral("settled"), 30000);
    QCOMPARE(run.page()->url(), address);
    run.page()->load(memberPage());
    QTRY_VERIFY_WITH_TIMEOUT(run.showsMemberPage(), 30000);
    run.extract();
    QCOMPARE(errors.texts, QStringList());
    QCOMPARE(gridRows(run.window()), memberPageRows());
  }

  // "提取成员" while the page's member lines are still arriving from a slow
  // server waits for the parser to finish: no line is taken cut in the
  // middle of its number, and every member is there.
  void extractionWhileThePageIsParsed() {
    LocalHttpServer server;
    QVERIFY(server.listen());
    const StreamedPage page = streamedMemberPage();
    server.routeStreamed("/page.html", {page.firstPart, "text/html; charset=utf-8", {}, {}},
                         page.laterParts, std::chrono::milliseconds(700));
    ShownErrors errors;
    HostileRun run(server.url("/page.html"));
    QVERIFY(run.open(std::nullopt));
    QTRY_COMPARE_WITH_TIMEOUT(run.page()->title(), QStringLiteral("streaming"), 30000);
    run.extract();
    run.printFigures("page still parsed");
    QCOMPARE(errors.texts, QStringList());
    QCOMPARE(gridRows(run.window()), page.rows);
    QCOMPARE(countPanel(run.window()), QString::number(page.rows.size()));
  }

  // Parsed, but an image never comes: the capture takes the page as it is.
  // Never parsed to its end: the capture waits for the parser until its time
  // runs out, then says the page is still loading, and nothing is added.
  void pageThatNeverFinishesLoading_data() {
    QTest::addColumn<bool>("stalledImage");
    QTest::newRow("an image that never comes") << true;
    QTest::newRow("a page that never ends") << false;
  }
  void pageThatNeverFinishesLoading() {
    QFETCH(bool, stalledImage);
    LocalHttpServer server;
    QVERIFY(server.listen());
    using Delivery = LocalHttpServer::Response::Delivery;
    // Served, not a file: the engine lets no local file load from the network.
    server.route("/stalled.png", {{}, "image/png", {}, Delivery::Never});
    const ScriptedPage page =
        stalledImage ? pageWithStalledImage(server.url("/stalled.png")) : unfinishedPage();
    server.route("/page.html", {page.html,
                                "text/html; charset=utf-8",
                                {},
                                stalledImage ? Delivery::Complete : Delivery::Unfinished});

    ShownErrors errors;
    HostileRun run(server.url("/page.html"));
    QVERIFY(run.open(std::nullopt));
    QSignalSpy loaded(run.page(), &QWebEnginePage::loadFinished);
    // The user presses "提取成员" once the members show.
    QTRY_COMPARE_WITH_TIMEOUT(run.page()->title(), QStringLiteral("parsed"), 30000);
    run.extract();
    run.printFigures(QTest::currentDataTag());
    if (stalledImage) {
      QCOMPARE(errors.texts, QStringList());
      QCOMPARE(gridRows(run.window()), page.rows);
      QCOMPARE(countPanel(run.window()), "2");
    } else {
      QCOMPARE(errors.texts, QStringList{QStringLiteral(
                                 "The page is still loading; extract again once it has loaded.")});
      QCOMPARE(gridRows(run.window()), QStringList{""});
      QCOMPARE(countPanel(run.window()), QString());
    }
    QCOMPARE(loaded.count(), 0);  // still loading
    const auto stalledAsked = [&] {
      for (const LocalHttpServer::Request& request : server.requests()) {
        if (request.path == "/stalled.png") return true;
      }
      return false;
    };
    QCOMPARE(stalledAsked(), stalledImage);
    run.checkStillWorks();
  }

  // A frameset's body is the frameset, whose rendered text is empty: the
  // members are in the frames' documents, not in the shown document.
  void framesetPage() {
    const QUrl address = writePage(folder_, "frames.html", kestrova::testing::framesetPage(memberPage()));
    ShownErrors errors;
    HostileRun run(address);
    QVERIFY(run.open());
    run.extract();
    run.printFigures("frameset page");
    QCOMPARE(errors.texts, QStringList());
    QCOMPARE(gridRows(run.window()), QStringList{""});
    QCOMPARE(countPanel(run.window()), "0");
    run.checkStillWorks();
  }

  // What a page too big for the engine does (a 50 MB member page runs the
  // renderer out of heap and ends it), without the minute of loading: the
  // renderer is ended from outside. The pane and the extraction say so, and
  // the next "登陆QQ号" brings the browser back with a new renderer.
  void rendererThatEnds() {
    ShownErrors errors;
    HostileRun run(memberPage());
    QVERIFY(run.open());
    QSignalSpy ended(run.page(), &QWebEnginePage::renderProcessTerminated);
    if (!killProcess(run.page()->renderProcessPid())) QSKIP("cannot end a process here");
    QVERIFY(ended.wait(10000));
    // The pane says what happened and what brings the portal back.
    const auto* notice = control<QLabel>(run.window(), names::kRendererEndedNotice);
    QVERIFY(notice->isVisible());
    QVERIFY(!browserView(run.window())->isVisible());
    QVERIFY2(notice->text().contains(QStringLiteral("renderer")) &&
                 notice->text().contains(QStringLiteral("登陆QQ号")),
             qPrintable(notice->text()));
    run.extract();
    run.printFigures("renderer ended");
    QCOMPARE(errors.texts, QStringList{"The page's renderer process has ended."});
    QCOMPARE(countPanel(run.window()), QString());

    QVERIFY(signIn(run.window()));
    QVERIFY(!notice->isVisible());
    QVERIFY(browserView(run.window())->isVisible());
    run.checkStillWorks();
  }

 private:
  QTemporaryDir folder_;
};

QTEST_MAIN(HostilePagesTest)
#include "hostile_pages_test.moc"
