// The readers of today's portal member pages with the real engine, on saved
// pages: every shape, owner and ordinary views, columns that come and go,
// awkward nicknames; with the page's own JavaScript on and off, and with
// page scripts that tamper with the DOM's functions.
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>

#include <optional>

#include "extract/portal/portal_member_page.h"
#include "tests/support/test_pages.h"
#include "capture/member_page_reader.h"

using kestrova::PortalMemberPage;
using kestrova::testing::testPage;
using Shape = PortalMemberPage::Shape;

namespace {

// The spy is connected before the load starts, so the signal can't be missed. Its argument is read
// only after wait() has succeeded, since the list is empty when 30 seconds pass without a signal.
bool load(QWebEnginePage& page, const QString& name) {
  QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
  page.load(testPage(name));
  return loaded.wait(30000) && loaded.first().first().toBool();
}

// Turns the reader's callback into a plain return value by running the event loop until the answer
// comes. Silence and an unanswered reading both abort the test program, so an empty result means
// one thing to the callers: the page answered and is no member page.
std::optional<PortalMemberPage> read(QWebEnginePage& page) {
  std::optional<kestrova::MemberPageReading> reading;
  kestrova::ui::readMemberPage(page, std::chrono::seconds(30),
                               [&](kestrova::MemberPageReading answer) { reading = std::move(answer); });
  if (!QTest::qWaitFor([&] { return reading.has_value(); }, 60000)) qFatal("the member page reader never answered");
  if (!reading->answered) qFatal("the page did not answer the member page reader");
  return std::move(reading->page);
}

// The members as nickname, number, nickname, number, ...
QStringList flattened(const PortalMemberPage& page) {
  QStringList members;
  // Member i lands at 2i and 2i+1. An empty nickname keeps its place, or the pairs after it would
  // shift.
  for (const kestrova::PortalMember& member : page.members) {
    members << QString::fromStdU16String(member.nickname) << QString::fromStdU16String(member.number);
  }
  return members;
}

// Five characters, forty times: 200 in all. The owner's table must hold the same nickname.
const QString kLongName = QStringLiteral("很长的名字").repeated(40);

}  // namespace

class MemberPageReaderTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this first and runs no test function when it fails.
  void initTestCase() { QVERIFY(!qEnvironmentVariableIsEmpty("KESTROVA_TEST_DATA")); }

  // The shape travels as an int so that -1 can stand for "no member page".
  void readsTheLoadedRows_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("shape");  // -1: no member page
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("announced");  // -1: none
    QTest::addColumn<QStringList>("members");
    const int table = static_cast<int>(Shape::MemberTable);
    const int paged = static_cast<int>(Shape::PagedMemberTable);

    // Check boxes, cards, tag and level columns; the row without its
    // number class is found by the QQ号 column.
    QTest::newRow("table, owner's view with tags and levels")
        << "portal/member-table-owner.html" << table << "123456789" << 1427
        << QStringList{u"张三"_qs, "20481632", "Tom & Jerry", "10001", "a|b", "30001",
                       u"星星\u2728\U0001F31F"_qs, "40001", u"李,四"_qs, "50001",
                       QStringLiteral("ctl\x01x"), "60001", "line\nbreak", "60002", "", "70001",
                       kLongName, "80001", u"<b>粗</b>"_qs, "90001", u"小\u00A0\u00A0明"_qs, "100001",
                       u"无类名"_qs, "110001", u"号码太短"_qs, "1234"};
    // Blanks around a nickname are kept, not trimmed.
    QTest::newRow("table, member's view without them")
        << "portal/member-table-member.html" << table << "987654" << 4
        << QStringList{u"张三"_qs, "20481632", u" 前后空格 "_qs, "10001", u"无类名"_qs, "110001",
                       u"億"_qs, "120001"};
    // No rows is still a member page, with its group and announced count.
    QTest::newRow("table, empty search") << "portal/member-table-empty-search.html" << table << "123456789"
                                         << 1427 << QStringList{};
    // This shape is expected to give an empty group.
    QTest::newRow("paged page") << "portal/paged-member-page.html" << paged << "" << 57
                                << QStringList{u"张三"_qs, "20481632", "Tom & Jerry", "10001", "a|b", "30001",
                                               "", "70001", u"emoji\U0001F600"_qs, "80001", u"李,四 "_qs, "50001",
                                               u"号码太长"_qs, "123456789012"};
    // With shape -1 the reading must be empty, so the columns after it are never compared.
    QTest::newRow("old group page") << "member-page.html" << -1 << "" << -1 << QStringList{};
  }
  void readsTheLoadedRows() {
    QFETCH(QString, page);
    QFETCH(int, shape);
    QFETCH(QString, group);
    QFETCH(int, announced);
    QFETCH(QStringList, members);
    for (const bool pageScripts : {true, false}) {
      // Declared before the page so that it is destroyed after it, as Qt WebEngine requires.
      QWebEngineProfile profile;
      QWebEnginePage webPage(&profile);
      // Set before loading, so that it already holds for the scripts the page runs while it loads.
      webPage.settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, pageScripts);
      QVERIFY(load(webPage, page));
      const std::optional<PortalMemberPage> reading = read(webPage);
      QCOMPARE(reading.has_value(), shape >= 0);
      // Goes on to the pass with scripts off; the checks below need a value.
      if (!reading) continue;
      QCOMPARE(static_cast<int>(reading->shape), shape);
      QCOMPARE(QString::fromStdU16String(reading->group), group);
      // Presence is compared first, so -1 matches only a missing count.
      QCOMPARE(reading->announcedCount.has_value(), announced >= 0);
      if (reading->announcedCount) QCOMPARE(static_cast<int>(*reading->announcedCount), announced);
      QCOMPARE(flattened(*reading), members);
    }
  }

  // The page's scripts replace the DOM's functions for their own world; the
  // readers' world still has the real ones.
  void pageScriptsCannotTamper() {
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    QVERIFY(load(page, QStringLiteral("portal/member-table-member.html")));
    bool tampered = false;
    // The value of the last expression is the answer: true only once the replaced querySelector is
    // in force.
    page.runJavaScript(QStringLiteral("Document.prototype.querySelector = () => null;"
                                      "Element.prototype.querySelectorAll = () => [];"
                                      "Object.defineProperty(Node.prototype, 'textContent', {get: () => 'x'});"
                                      "document.querySelector('table') === null"),
                       QWebEngineScript::MainWorld, [&](const QVariant& answer) { tampered = answer.toBool(); });
    // The script runs asynchronously. Without this wait the reading could come before the
    // tampering and prove nothing.
    QTRY_VERIFY(tampered);
    const std::optional<PortalMemberPage> reading = read(page);
    QVERIFY(reading);
    // Through the replaced functions there would be no rows, or "x" for each text.
    QCOMPARE(reading->members.size(), std::size_t{4});
    QCOMPARE(QString::fromStdU16String(reading->members.front().nickname), u"张三"_qs);
  }

  // A page whose script never ends answers no reader: the reading ends
  // unanswered when its time is up, instead of waiting for ever.
  void stuckPageEndsUnanswered() {
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    QVERIFY(load(page, QStringLiteral("portal/member-table-member.html")));
    // The loop blocks the page's renderer process, not this one, so the test's event loop keeps
    // running.
    page.runJavaScript(QStringLiteral("for (;;) {}"), QWebEngineScript::MainWorld);
    std::optional<kestrova::MemberPageReading> reading;
    // read() won't do here, as it aborts on an unanswered reading. The reader's 2 seconds end well
    // before the 30 allowed below.
    kestrova::ui::readMemberPage(page, std::chrono::seconds(2),
                                 [&](kestrova::MemberPageReading answer) { reading = std::move(answer); });
    QTRY_VERIFY_WITH_TIMEOUT(reading.has_value(), 30000);
    QVERIFY(!reading->answered);
    // The page is empty here as for a page without members' table; only the answered flag tells
    // the two apart.
    QVERIFY(!reading->page);
  }

  // The group number comes from the page's address before its title.
  void groupFromTheAddress() {
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    QUrl address = testPage(QStringLiteral("portal/member-table-member.html"));
    // Without the fragment this page gives 987654, so 55555 can come only from the address. A
    // fragment does not change which file is loaded.
    address.setFragment(QStringLiteral("gid=55555"));
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.load(address);
    QVERIFY(loaded.wait(30000));
    const std::optional<PortalMemberPage> reading = read(page);
    QVERIFY(reading);
    QCOMPARE(QString::fromStdU16String(reading->group), QStringLiteral("55555"));
  }
};

QTEST_MAIN(MemberPageReaderTest)
#include "member_page_reader_test.moc"
