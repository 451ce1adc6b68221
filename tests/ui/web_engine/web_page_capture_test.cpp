// The page text capture with the real engine on a page without a window, and
// how its outcome reaches the scraping's buffers.
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <stdexcept>

#include "local_text.h"
#include "page_capture.h"
#include "test_pages.h"
#include "web_page_capture.h"

using kestrova::LineBuffer;
using kestrova::PageCapture;
using kestrova::testing::testPage;
using kestrova::ui::WebPageCapture;
using Outcome = PageCapture::Outcome;

// Runs the page text capture against real engine pages, then checks separately how each outcome is
// turned into buffer contents, a return value or an exception. The engine tests load a local page,
// let WebPageCapture produce a PageCapture, and either inspect it or pass it to takeCapturedText
// with two LineBuffers. The last test builds its PageCapture by hand, so it needs no page. Outcome
// is declared as a metatype because the data tables carry it in their columns.
Q_DECLARE_METATYPE(Outcome)

namespace {

// Loads a local page (none: the page is never sent anywhere).
bool load(QWebEnginePage& page, const QString& name) {
  if (name.isEmpty()) return true;
  // The spy must exist before load() starts, or an early loadFinished could be missed.
  QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
  page.load(testPage(name));
  // A timeout after 30 seconds makes wait() false, and the short circuit then keeps first() off an
  // empty list. The signal's own argument tells whether the load succeeded.
  return loaded.wait(30000) && loaded.first().first().toBool();
}

// Decodes each line from the local encoding, so that a failed comparison prints readable text.
QStringList linesOf(const LineBuffer& buffer) {
  QStringList lines;
  for (std::string_view line : buffer.lines()) {
    lines << QString::fromStdU16String(kestrova::localToUtf16(line));
  }
  return lines;
}

}  // namespace

class WebPageCaptureTest : public QObject {
  Q_OBJECT

 private slots:
  // A failure here makes Qt Test skip every test function.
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
    // Declared after its profile so that it is destroyed first: a profile must outlive its pages.
    QWebEnginePage webPage(&profile);
    // Made before the load, so one capture object has to cope with the page navigating after its
    // construction.
    WebPageCapture capture(webPage);
    QVERIFY(load(webPage, page));
    const PageCapture captured = capture.capture();
    QCOMPARE(captured.outcome, outcome);
    QCOMPARE(QString::fromStdU16String(captured.bodyText), bodyText);
  }

  // The rendered text reaches the scraper as local lines: one line per
  // rendered line, the no-break space a space, the emoji a '?'.
  void memberPageArrivesAsLocalLines() {
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    QVERIFY(load(page, "member-page.html"));
    LineBuffer memo1, memo2;
    // Filled beforehand, so the isEmpty() check below proves that the buffer was cleared.
    memo2.setText("left from an earlier scan\r\n");
    QVERIFY(kestrova::takeCapturedText(WebPageCapture(page).capture(), memo1, memo2));
    QVERIFY(memo2.isEmpty());
    QCOMPARE(linesOf(memo1), QStringList({
                                 QStringLiteral("QQ群 首页 群空间 10000001"),
                                 QStringLiteral("群成员秀 通讯录 群设置"),
                                 QStringLiteral("张三 12345678"),
                                 QStringLiteral("Li Lei 23456789 2009-01-01"),
                                 QStringLiteral("王五 34567890"),
                                 QStringLiteral("?小明 45678901"),
                                 QStringLiteral("群主 零"),
                                 QStringLiteral("共 4 人 到第 1 页 腾讯公司 版权所有"),
                                 QStringLiteral("赵六 56789012"),
                             }));
  }

  // An answer that comes after the wait gave up goes nowhere: the next
  // capture gets its own.
  void answerAfterTimeoutIsDropped() {
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    QVERIFY(load(page, "tampering-page.html"));
    // With no time to wait, the capture gives up at once. The temporary is destroyed at the end of
    // this statement, so the answer arrives after its asker is gone.
    const PageCapture late = WebPageCapture(page, std::chrono::milliseconds(0)).capture();
    QCOMPARE(late.outcome, Outcome::Failed);
    QVERIFY2(late.failure.find("did not give the page text") != std::string::npos, late.failure.c_str());
    // qWait keeps the event loop running, which a plain sleep would not, so the answer can be
    // delivered here.
    QTest::qWait(200);  // the late answer arrives meanwhile
    const PageCapture next = WebPageCapture(page).capture();
    QCOMPARE(next.outcome, Outcome::BodyText);
    QCOMPARE(QString::fromStdU16String(next.bodyText), QStringLiteral("真实的文字"));
  }

  void outcomeReachesTheBuffers_data() {
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("pageText");
    QTest::addColumn<QString>("error");     // empty: none thrown
    QTest::addColumn<QString>("memo1");     // afterwards
    QTest::addColumn<bool>("memo2Empty");
    const QString before = "earlier\r\n";
    // No error and no text: false is returned and both buffers keep their contents.
    QTest::newRow("no document") << Outcome::NoDocument << "" << false << "" << before << false;
    QTest::newRow("not HTML") << Outcome::NotHtmlDocument << "" << false << "Interface not supported"
                              << before << false;
    // The full stops, blank and line break at the end all go, while the blank inside "Script
    // failed" stays.
    QTest::newRow("failure, trailing stops and blanks dropped")
        << Outcome::Failed << "Script failed. \r\n." << false << "Script failed" << before << false;
    // Trimming " .. " leaves nothing, so the general message takes its place.
    QTest::newRow("failure without description")
        << Outcome::Failed << " .. " << false << "The browser could not give the page text" << before
        << false;
    // Unlike a missing document, a missing body empties both buffers, though the result is still
    // false.
    QTest::newRow("no body") << Outcome::NoBody << "" << false << "" << "" << true;
    // The no-break space becomes a space and the lone \n becomes \r\n, while the existing \r\n is
    // not doubled.
    QTest::newRow("body text") << Outcome::BodyText << "" << true << "" << "a b\r\nc\r\n" << true;
  }
  void outcomeReachesTheBuffers() {
    QFETCH(Outcome, outcome);
    QFETCH(QString, failure);
    QFETCH(bool, pageText);
    QFETCH(QString, error);
    QFETCH(QString, memo1);
    QFETCH(bool, memo2Empty);
    LineBuffer memo1Buffer, memo2Buffer;
    memo1Buffer.setText("earlier\r\n");
    memo2Buffer.setText("section\r\n");
    // Every row carries the same body text, so the other outcomes also show that it is ignored.
    const PageCapture capture{outcome, u"a\u00A0b\nc\r\n", failure.toStdString()};
    QString thrown;
    // Stays false when the call throws, which is what the error rows expect.
    bool gaveText = false;
    try {
      gaveText = kestrova::takeCapturedText(capture, memo1Buffer, memo2Buffer);
    } catch (const std::runtime_error& e) {
      thrown = QString::fromUtf8(e.what());
    }
    QCOMPARE(thrown, error);
    QCOMPARE(gaveText, pageText);
    // Compares the whole text, line ends included, which linesOf would not show.
    QCOMPARE(QString::fromStdU16String(kestrova::localToUtf16(memo1Buffer.text())), memo1);
    QCOMPARE(memo2Buffer.isEmpty(), memo2Empty);
  }
};

QTEST_MAIN(WebPageCaptureTest)
#include "web_page_capture_test.moc"
