// The page text capture with the real engine on a page without a window, and
// what the extraction makes of its outcome.
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>

#include <memory>
#include <optional>
#include <stdexcept>

#include "capture/page_capture.h"
#include "capture/web_page_capture.h"
#include "extract/local_text.h"
#include "export/member_text.h"
#include "extract/member_scraper.h"
#include "tests/support/test_pages.h"

using kestrova::PageCapture;
using kestrova::testing::testPage;
using kestrova::ui::WebPageCapture;
using Outcome = PageCapture::Outcome;

Q_DECLARE_METATYPE(Outcome)

namespace {

// Loads a local page (none: the page is never sent anywhere).
bool load(QWebEnginePage& page, const QString& name) {
  if (name.isEmpty()) return true;
  QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
  page.load(testPage(name));
  return loaded.wait(30000) && loaded.first().first().toBool();
}

// What one capture gives, waited for; "not given" as a failure when it
// gives nothing in time.
PageCapture captureNow(WebPageCapture& capture) {
  std::optional<PageCapture> given;
  capture.capture([&](PageCapture outcome) { given = std::move(outcome); });
  if (!QTest::qWaitFor([&] { return given.has_value(); }, 60000)) {
    return {Outcome::Failed, {}, "not given"};
  }
  return std::move(*given);
}
PageCapture captureNow(WebPageCapture&& capture) { return captureNow(capture); }

QStringList rowsOf(const kestrova::ResultList& results) {
  QStringList rows;
  for (std::size_t i = 0; i < results.resultCount(); ++i) {
    rows << QString::fromStdU16String(kestrova::localToUtf16(kestrova::MemberText("qq.com").row(results.recordAt(i))));
  }
  return rows;
}

}  // namespace

class WebPageCaptureTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(!qEnvironmentVariableIsEmpty("KESTROVA_TEST_DATA")); }

  void findsWhatTheDocumentHolds_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("bodyText");
    QTest::newRow("never navigated") << "" << Outcome::NoDocument << "";
    QTest::newRow("SVG document") << "not-html.svg" << Outcome::NotHtmlDocument << "";
    QTest::newRow("body removed") << "no-body.html" << Outcome::NoBody << "";
    // The page's scripts redefine innerText, body and HTMLDocument for their
    // own world; the capture's world still sees the real ones.
    QTest::newRow("page scripts cannot tamper")
        << "tampering-page.html" << Outcome::BodyText << QStringLiteral("真实的文字");
  }
  void findsWhatTheDocumentHolds() {
    QFETCH(QString, page);
    QFETCH(Outcome, outcome);
    QFETCH(QString, bodyText);
    QWebEngineProfile profile;
    QWebEnginePage webPage(&profile);
    WebPageCapture capture(webPage);
    QVERIFY(load(webPage, page));
    const PageCapture captured = captureNow(capture);
    QCOMPARE(captured.outcome, outcome);
    QCOMPARE(QString::fromStdU16String(captured.bodyText), bodyText);
  }

  // The rendered text reaches the scraping as it reads it: one line per
  // rendered line, the no-break space a space, the emoji a '?'.
  void memberPageGivesItsMembers() {
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    QVERIFY(load(page, "member-page.html"));
    const PageCapture captured = captureNow(WebPageCapture(page));
    QCOMPARE(captured.outcome, Outcome::BodyText);
    kestrova::ResultList results;
    kestrova::scrapeMembers(captured.bodyText, results);
    QCOMPARE(rowsOf(results), QStringList({
                                  QStringLiteral("张三|12345678@qq.com"),
                                  QStringLiteral("LiLei|23456789@qq.com"),
                                  QStringLiteral("王五|34567890@qq.com"),
                                  QStringLiteral("?小明|45678901@qq.com"),
                              }));
  }

  // A long text comes over in pieces; however small they are, the text is
  // the same, and a piece that would end inside the emoji's surrogate pair
  // ends before or after it, so the pair arrives whole.
  void piecesMakeTheWholeText_data() {
    QTest::addColumn<int>("pieceUnits");
    for (const int units : {1, 2, 3, 5, 64}) QTest::addRow("%d units", units) << units;
  }
  void piecesMakeTheWholeText() {
    QFETCH(int, pieceUnits);
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    QVERIFY(load(page, "member-page.html"));
    const PageCapture whole = captureNow(WebPageCapture(page));
    QCOMPARE(whole.outcome, Outcome::BodyText);
    QVERIFY(QString::fromStdU16String(whole.bodyText).contains(QStringLiteral("😀小明")));
    const PageCapture pieced = captureNow(WebPageCapture(page, WebPageCapture::kDefaultTimeout, pieceUnits));
    QCOMPARE(pieced.outcome, Outcome::BodyText);
    QCOMPARE(QString::fromStdU16String(pieced.bodyText), QString::fromStdU16String(whole.bodyText));
    // Taken again, from the start: nothing of the first capture is left over.
    QCOMPARE(QString::fromStdU16String(
                 captureNow(WebPageCapture(page, WebPageCapture::kDefaultTimeout, pieceUnits)).bodyText),
             QString::fromStdU16String(whole.bodyText));
  }

  // An answer that comes after the wait gave up goes nowhere: the next
  // capture gets its own.
  void answerAfterTimeoutIsDropped() {
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    QVERIFY(load(page, "tampering-page.html"));
    const PageCapture late = captureNow(WebPageCapture(page, std::chrono::milliseconds(0)));
    QCOMPARE(late.outcome, Outcome::Failed);
    QVERIFY2(late.failure.find("did not give the page text") != std::string::npos, late.failure.c_str());
    // Scripts answer in the order they were asked: once a later one has
    // answered, the late answer has arrived too, with nobody waiting for it.
    const auto probed = std::make_shared<bool>(false);
    page.runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                       [probed](const QVariant&) { *probed = true; });
    QTRY_VERIFY(*probed);
    const PageCapture next = captureNow(WebPageCapture(page));
    QCOMPARE(next.outcome, Outcome::BodyText);
    QCOMPARE(QString::fromStdU16String(next.bodyText), QStringLiteral("真实的文字"));
  }

  void outcomeGivesItsError_data() {
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("error");  // empty: no error
    QTest::newRow("no document") << Outcome::NoDocument << "" << "";
    QTest::newRow("not HTML") << Outcome::NotHtmlDocument << "" << "Interface not supported";
    QTest::newRow("failure, trailing stops and blanks dropped")
        << Outcome::Failed << "Script failed. \r\n." << "Script failed";
    QTest::newRow("failure without description")
        << Outcome::Failed << " .. " << "The browser could not give the page text";
    QTest::newRow("no body") << Outcome::NoBody << "" << "";
    QTest::newRow("body text") << Outcome::BodyText << "" << "";
  }
  void outcomeGivesItsError() {
    QFETCH(Outcome, outcome);
    QFETCH(QString, failure);
    QFETCH(QString, error);
    const PageCapture capture{outcome, u"a b", failure.toStdString()};
    QCOMPARE(QString::fromStdString(kestrova::captureErrorText(capture)), error);
  }
};

QTEST_MAIN(WebPageCaptureTest)
#include "web_page_capture_test.moc"
