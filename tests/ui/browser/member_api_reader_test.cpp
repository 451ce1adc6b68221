// Reading a group's members through the member API with the real engine,
// from pages of the stand-in portal (tests/support/portal_stand_in.h), and
// the reading of the API's replies.
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <memory>
#include <vector>

#include "capture/member_api/member_api_reader.h"
#include "capture/member_api/member_api_reply.h"
#include "capture/member_api/session_cookies.h"
#include "capture/member_page_reader.h"
#include "extract/portal/portal_member_page.h"
#include "tests/support/portal_stand_in.h"

using kestrova::PortalMember;
using kestrova::PortalMemberPage;
using kestrova::testing::PortalStandIn;
using kestrova::ui::MemberApiReader;
using kestrova::ui::MemberApiReply;
using kestrova::ui::readMemberApiReply;
using kestrova::ui::SessionCookies;
using Kind = MemberApiReply::Kind;

// Test tables carry their values by metatype, so both enums are declared to Qt. The macro
// specialises a Qt template and has to stand outside any namespace.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(kestrova::PortalMemberPage::Shape)

namespace {

// Tied to two other places: it must stay below the slow reply's 8000 ms set in initTestCase(), and
// the "slow" row of tellsWhatFailed_data() expects its 5 seconds in the message.
constexpr std::chrono::milliseconds kShortTimeout{5000};

// Loads the page afresh, also where only its address's fragment differs
// from the page shown (which would not load it again).
bool load(QWebEnginePage& page, const QUrl& address) {
  for (const QUrl& next : {QUrl(QStringLiteral("about:blank")), address}) {
    // A new spy for each address, so that first() is the result of this load and not of the blank
    // page before it.
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.load(next);
    if (!loaded.wait(30000) || !loaded.first().first().toBool()) return false;
  }
  return true;
}

// The member requests of a read (41 rows each) since `from`; the pages' own
// loads ask for 21 rows or 10.
QList<QPair<int, int>> readRequests(const PortalStandIn& portal, qsizetype from) {
  QList<QPair<int, int>> read;
  for (qsizetype i = from; i < portal.askedRows().size(); ++i) {
    // The pairs hold the first and last row asked for, both included, so 41 rows differ by 40 (41
    // to 81). The pages' own requests differ by 20 or 9 and drop out.
    if (portal.askedRows()[i].second - portal.askedRows()[i].first == 40) read << portal.askedRows()[i];
  }
  return read;
}

QString nicknameOf(const PortalMember& member) { return QString::fromStdU16String(member.nickname); }
QString numberOf(const PortalMember& member) { return QString::fromStdU16String(member.number); }

// A browser profile of its own with a page on it, and the stand-in portal.
struct Browser {
  // The order of the members matters: the cookies and the page both use the profile, so it is
  // built first and destroyed last. A profile made without a name keeps its data in memory, so no
  // Browser starts with the session of another.
  QWebEngineProfile profile;
  SessionCookies cookies{*profile.cookieStore()};
  QWebEnginePage page{&profile};
};

// How one read ended.
struct ReadEnd {
  bool finished = false;
  // The reader's own message, or a note in parentheses from readMembers() when the read never
  // ended or ended more than once.
  QString failure;
  std::vector<PortalMember> members;
  int progressReports = 0;
};

// Whether the page's own script shows rows within the time.
bool rowsShown(QWebEnginePage& page, const QString& rowSelector) {
  int rows = 0;
  return QTest::qWaitFor(
      [&] {
        // The count arrives asynchronously, so a poll tests what the answer to an earlier one left
        // in `rows`. qWaitFor() runs the event loop between polls, which is what delivers the
        // answers.
        page.runJavaScript(QStringLiteral("document.querySelectorAll('%1').length").arg(rowSelector),
                           [&rows](const QVariant& count) { rows = count.toInt(); });
        return rows > 0;
      },
      30000);
}

// Runs one read from start to end while the event loop turns, and gathers what the reader
// signalled. `timeout` is handed to the reader; the 120 seconds below are a separate limit on the
// whole read, so that a reader that signals nothing fails its test instead of hanging it.
ReadEnd readMembers(Browser& browser, std::chrono::milliseconds timeout = MemberApiReader::kRequestTimeout) {
  MemberApiReader reader(browser.page, browser.cookies, timeout);
  QSignalSpy finished(&reader, &MemberApiReader::finished);
  QSignalSpy failed(&reader, &MemberApiReader::failed);
  QSignalSpy progressed(&reader, &MemberApiReader::progressed);
  // Started only after the spies are connected, so an end signalled from within start() is caught
  // too.
  reader.start();
  ReadEnd end;
  if (!QTest::qWaitFor([&] { return !finished.isEmpty() || !failed.isEmpty(); }, 120000)) {
    end.failure = QStringLiteral("(the read never ended)");
    return end;
  }
  end.finished = !finished.isEmpty();
  if (!failed.isEmpty()) end.failure = failed.first().first().toString();
  end.members = reader.takeMembers();
  end.progressReports = static_cast<int>(progressed.size());
  // Lets events already pending run, so a second end signal that was queued behind the first is
  // counted below.
  QTest::qWait(0);
  if (finished.size() + failed.size() != 1) end.failure = QStringLiteral("(ended twice)");
  return end;
}

}  // namespace

// The cases share one portal and one browser, signed in once by initTestCase(). The portal's list
// of asked rows grows over the whole run, so a case that checks requests notes its length first
// and looks only at what came after. A case that needs another session or other portal settings
// makes its own Browser or PortalStandIn.
class MemberApiReaderTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    portal_.setSkeyHttpOnly(false);  // as the page's own script reads it
    portal_.setSlowReply(std::chrono::milliseconds(8000));
    QVERIFY(portal_.listen());
    QVERIFY(load(signedIn_.page, portal_.signIn()));
  }

  // Every member of the group, in the API's order, with the nickname the
  // member set (the API's escapes decoded), from either member page.
  void readsEveryMember_data() {
    QTest::addColumn<QUrl>("page");
    QTest::addColumn<quint64>("group");
    QTest::newRow("table page, member view") << portal_.tablePage(PortalStandIn::kPlainGroup)
                                              << quint64{PortalStandIn::kPlainGroup};
    QTest::newRow("tags and levels, owner view") << portal_.tablePage(PortalStandIn::kTaggedGroup)
                                                  << quint64{PortalStandIn::kTaggedGroup};
    QTest::newRow("nicknames that try a reader") << portal_.tablePage(PortalStandIn::kNamesGroup)
                                                  << quint64{PortalStandIn::kNamesGroup};
    QTest::newRow("newer page, 1,427 members") << portal_.newerPage(PortalStandIn::kGroup1427)
                                                << quint64{PortalStandIn::kGroup1427};
    QTest::newRow("no members") << portal_.tablePage(PortalStandIn::kEmptyGroup)
                                << quint64{PortalStandIn::kEmptyGroup};
  }
  void readsEveryMember() {
    QFETCH(QUrl, page);
    QFETCH(quint64, group);
    QVERIFY(load(signedIn_.page, page));
    // Noted after the page has loaded, which leaves out the reads of earlier cases. Requests the
    // page's own script still makes later are dropped by readRequests().
    const qsizetype askedBefore = portal_.askedRows().size();
    const ReadEnd end = readMembers(signedIn_);
    QVERIFY2(end.finished, qPrintable(end.failure));

    const std::vector<PortalStandIn::Member>& expected = portal_.members(group);
    // QCOMPARE leaves the function on a mismatch, so the loop below never indexes past the shorter
    // list.
    QCOMPARE(end.members.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      QCOMPARE(numberOf(end.members[i]), QString::number(expected[i].number));
      QCOMPARE(nicknameOf(end.members[i]), expected[i].nick);
    }
    // One request per 41 rows, each right after the one before, and the
    // progress told after each.
    const QList<QPair<int, int>> asked = readRequests(portal_, askedBefore);
    // Rounds up: 1427 members give 1467 / 41 = 35 requests, the last for rows 1394 to 1434, beyond
    // the end of the list. An empty group gives 40 / 41 = 0, raised to 1 because one reply is
    // needed to learn that the count is 0.
    const int requests = std::max<int>(1, static_cast<int>((expected.size() + 40) / 41));
    QCOMPARE(asked.size(), requests);
    QCOMPARE(end.progressReports, requests);
    for (int i = 0; i < requests; ++i) QCOMPARE(asked[i], qMakePair(41 * i, 41 * i + 40));
  }

  // A read that fails says what failed and how far it came, and gives no
  // member.
  void tellsWhatFailed_data() {
    QTest::addColumn<quint64>("group");
    QTest::addColumn<QStringList>("told");
    const QString readFailed = QStringLiteral("读取群成员失败：");
    // These groups answer the first request, for 41 of 120 members, and go wrong after it. The
    // message has to tell that progress and that nothing was kept.
    const QString halfRead = QStringLiteral("已读取 41/120 个成员，没有添加任何成员");
    QTest::newRow("refused") << quint64{PortalStandIn::kRefusingGroup}
                             << QStringList{QStringLiteral("QQ群网站拒绝读取群成员："),
                                            QStringLiteral("没有权限 & 只有群主和管理员可以查看（错误码 4）"),
                                            QStringLiteral("只让群主和管理员读取")};
    QTest::newRow("slow") << quint64{PortalStandIn::kSlowGroup}
                          << QStringList{readFailed, QStringLiteral("5 秒内没有答复"), halfRead};
    QTest::newRow("not JSON") << quint64{PortalStandIn::kNotJsonGroup}
                              << QStringList{readFailed, QStringLiteral("答复不是成员名单"), halfRead};
    QTest::newRow("truncated") << quint64{PortalStandIn::kTruncatedGroup}
                               << QStringList{readFailed, QStringLiteral("答复不是成员名单"), halfRead};
    QTest::newRow("connection dropped") << quint64{PortalStandIn::kDroppedGroup}
                                        << QStringList{readFailed, QStringLiteral("请求失败（"), halfRead};
    QTest::newRow("server error") << quint64{PortalStandIn::kServerErrorGroup}
                                  << QStringList{readFailed, QStringLiteral("HTTP 502"), halfRead};
    // A count that differs between replies ends the read, since rows of two different lists could
    // otherwise be mixed.
    QTest::newRow("count changes") << quint64{PortalStandIn::kGrowingGroup}
                                   << QStringList{readFailed, QStringLiteral("由 120 变为 121"), halfRead};
    // Goes wrong before any member is read, so there is no 41/120 to tell and the message has
    // other words for it.
    QTest::newRow("reply too large") << quint64{PortalStandIn::kOversizedGroup}
                                     << QStringList{readFailed, QStringLiteral("超过 1 MB"),
                                                    QStringLiteral("还没有读取到成员，没有添加任何成员")};
  }
  void tellsWhatFailed() {
    QFETCH(quint64, group);
    QFETCH(QStringList, told);
    QVERIFY(load(signedIn_.page, portal_.tablePage(group)));
    const ReadEnd end = readMembers(signedIn_, kShortTimeout);
    QVERIFY(!end.finished);
    // Each entry needs only to occur somewhere in the message, so a row can leave out details that
    // vary, such as the text after an opening bracket.
    for (const QString& words : told) QVERIFY2(end.failure.contains(words), qPrintable(end.failure));
    // Holds also where the first 41 members had already arrived: a failed read hands over none of
    // them.
    QVERIFY(end.members.empty());
  }

  // Without a session cookie nothing is asked of the portal.
  void notSignedInIsToldSo() {
    // A new profile holds no session cookie, whereas signedIn_ would bring the one from
    // initTestCase().
    Browser browser;
    QVERIFY(load(browser.page, portal_.tablePage(PortalStandIn::kPlainGroup)));
    const qsizetype askedBefore = portal_.askedRows().size();
    const ReadEnd end = readMembers(browser);
    QCOMPARE(end.failure, QStringLiteral("还没有登录QQ：请先登录，再提取成员"));
    // Looks at the reader's 41-row requests alone, because the page's own script may ask for rows
    // even without a login.
    QVERIFY(readRequests(portal_, askedBefore).isEmpty());
    QVERIFY(end.members.empty());
  }

  // Uses the signed-in browser, so that the missing group is what ends the read and not a missing
  // login.
  void pageWithoutAGroupIsToldSo() {
    QVERIFY(load(signedIn_.page, portal_.home()));
    const ReadEnd end = readMembers(signedIn_);
    QCOMPARE(end.failure, QStringLiteral("这一页上找不到群号：请先打开群的成员页面，再提取成员"));
  }

  // The session cookie the portal sets HttpOnly, out of the page's own
  // reach, still makes the read's bkn.
  void readsWithAnHttpOnlySessionCookie() {
    // A portal of its own, because initTestCase() turned HttpOnly off on the shared one. The new
    // Browser keeps the shared session's readable cookie out of the case, and the sign-in page is
    // loaded first to set this portal's cookie.
    PortalStandIn portal;
    QVERIFY(portal.listen());
    Browser browser;
    QVERIFY(load(browser.page, portal.signIn()));
    QVERIFY(load(browser.page, portal.tablePage(PortalStandIn::kPlainGroup)));
    const ReadEnd end = readMembers(browser);
    QVERIFY2(end.finished, qPrintable(end.failure));
    QCOMPARE(end.members.size(), portal.members(PortalStandIn::kPlainGroup).size());
  }

  // A read that is cancelled ends at once with a failure.
  void cancelEndsTheRead() {
    QVERIFY(load(signedIn_.page, portal_.tablePage(PortalStandIn::kSlowGroup)));
    MemberApiReader reader(signedIn_.page, signedIn_.cookies);
    QSignalSpy progressed(&reader, &MemberApiReader::progressed);
    QSignalSpy failed(&reader, &MemberApiReader::failed);
    reader.start();
    // Waiting for the first progress report puts the cancel in the middle of the read, with
    // members already received and the next reply still outstanding.
    QVERIFY(progressed.wait(30000));  // the first reply; the second is slow
    reader.cancel();
    // No event loop runs between cancel() and this check, so the failure has to be signalled
    // before cancel() returns.
    QCOMPARE(failed.size(), 1);
    QVERIFY(failed.first().first().toString().contains(QStringLiteral("读取已取消")));
    QVERIFY(reader.takeMembers().empty());
  }

  // The stand-in's pages are today's pages as the program's page readers
  // know them: the rows their own scripts load (21 on the table page, 10
  // on the newer one) read as the group's first members.
  void standInPagesReadAsTodaysPages_data() {
    QTest::addColumn<QUrl>("page");
    QTest::addColumn<QString>("rowSelector");
    QTest::addColumn<PortalMemberPage::Shape>("shape");
    QTest::addColumn<int>("rows");
    QTest::newRow("table, owner view") << portal_.tablePage(PortalStandIn::kTaggedGroup)
                                       << "#groupMember tbody.list tr" << PortalMemberPage::Shape::MemberTable << 21;
    QTest::newRow("table, member view") << portal_.tablePage(PortalStandIn::kGroup1427)
                                        << "#groupMember tbody.list tr" << PortalMemberPage::Shape::MemberTable << 21;
    QTest::newRow("newer page") << portal_.newerPage(PortalStandIn::kGroup1427) << ".t-table__body tr"
                                << PortalMemberPage::Shape::PagedMemberTable << 10;
  }
  void standInPagesReadAsTodaysPages() {
    QFETCH(QUrl, page);
    QFETCH(QString, rowSelector);
    QFETCH(PortalMemberPage::Shape, shape);
    QFETCH(int, rows);
    QVERIFY(load(signedIn_.page, page));
    // The rows are filled in by the page's script, possibly after loadFinished, so reading at once
    // could find an empty table.
    QVERIFY(rowsShown(signedIn_.page, rowSelector));
    std::optional<PortalMemberPage> reading;
    bool answered = false;
    kestrova::ui::readMemberPage(signedIn_.page, std::chrono::seconds(30), [&](kestrova::MemberPageReading found) {
      // On failure this returns from the lambda only. `answered` then stays false, and the wait
      // below ends the test.
      QVERIFY(found.answered);
      reading = std::move(found.page);
      answered = true;
    });
    // Waits longer than the 30 seconds given to the reader, so the reader's own timeout is
    // reported first.
    QVERIFY(QTest::qWaitFor([&] { return answered; }, 60000));
    QVERIFY(reading.has_value());
    QCOMPARE(reading->shape, shape);
    QCOMPARE(static_cast<int>(reading->members.size()), rows);
    // Takes what follows the last "=" of the address's fragment as the group number; a fragment
    // ending in "=123" gives 123.
    const quint64 group = QUrl(page).fragment().section(QLatin1Char('='), -1).toULongLong();
    const std::vector<PortalStandIn::Member>& members = portal_.members(group);
    // Both lists are indexed up to `rows`, so a group used in the table above needs at least that
    // many members.
    for (int i = 0; i < rows; ++i) {
      QCOMPARE(numberOf(reading->members[std::size_t(i)]), QString::number(members[std::size_t(i)].number));
    }
  }

  void readsReplies_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("words");
    QTest::addColumn<int>("rows");
    // `uin` may be a number or a string of digits, and `nick` may be absent, as in the second row.
    QTest::newRow("members") << QByteArray("{\"ec\":0,\"count\":2,\"mems\":[{\"uin\":10001,\"nick\":\"a\"},{\"uin\":\"10002\"}]}")
                             << Kind::Members << "" << 2;
    // A reply without `mems` is still a valid one with no rows, as long as `count` is there.
    QTest::newRow("past the last row") << QByteArray("{\"ec\":0,\"count\":2}") << Kind::Members << "" << 0;
    QTest::newRow("no login") << QByteArray("{\"ec\":1,\"em\":\"no login\"}") << Kind::NotSignedIn << "no login" << 0;
    // The decoded words decide here and not the code: 3 would otherwise be no sign of a missing
    // login. The &nbsp; has to come out as a plain space to equal "no login".
    QTest::newRow("no&nbsp;login, another code")
        << QByteArray("{\"ec\":3,\"em\":\"no&nbsp;login\"}") << Kind::NotSignedIn << "no login" << 0;
    // The words are decoded and also trimmed of the spaces around them.
    QTest::newRow("refused") << QByteArray("{\"ec\":4,\"em\":\" &lt;权限&gt; \"}") << Kind::Refused << "<权限>" << 0;
    QTest::newRow("not JSON") << QByteArray("<html>") << Kind::Unexpected << "" << 0;
    QTest::newRow("an array") << QByteArray("[]") << Kind::Unexpected << "" << 0;
    QTest::newRow("no ec") << QByteArray("{\"count\":1}") << Kind::Unexpected << "" << 0;
    QTest::newRow("ec a string") << QByteArray("{\"ec\":\"0\",\"count\":1}") << Kind::Unexpected << "" << 0;
    // `count` is required even when `mems` is there and empty.
    QTest::newRow("no count") << QByteArray("{\"ec\":0,\"mems\":[]}") << Kind::Unexpected << "" << 0;
    QTest::newRow("negative count") << QByteArray("{\"ec\":0,\"count\":-1}") << Kind::Unexpected << "" << 0;
    QTest::newRow("fractional count") << QByteArray("{\"ec\":0,\"count\":1.5}") << Kind::Unexpected << "" << 0;
    QTest::newRow("mems an object") << QByteArray("{\"ec\":0,\"count\":1,\"mems\":{}}") << Kind::Unexpected << "" << 0;
    // One bad row makes the whole reply unexpected; it is not skipped, which would lose a member
    // silently.
    QTest::newRow("row without uin") << QByteArray("{\"ec\":0,\"count\":1,\"mems\":[{\"nick\":\"a\"}]}")
                                     << Kind::Unexpected << "" << 0;
    QTest::newRow("uin not digits") << QByteArray("{\"ec\":0,\"count\":1,\"mems\":[{\"uin\":\"12a\"}]}")
                                    << Kind::Unexpected << "" << 0;
    QTest::newRow("nick a number") << QByteArray("{\"ec\":0,\"count\":1,\"mems\":[{\"uin\":1,\"nick\":5}]}")
                                   << Kind::Unexpected << "" << 0;
  }
  void readsReplies() {
    QFETCH(QByteArray, json);
    QFETCH(Kind, kind);
    QFETCH(QString, words);
    QFETCH(int, rows);
    const MemberApiReply reply = readMemberApiReply(json);
    QCOMPARE(reply.kind, kind);
    QCOMPARE(reply.words, words);
    QCOMPARE(static_cast<int>(reply.rows.size()), rows);
  }

  // Nicknames are decoded once and held to the longest a record takes.
  void decodesAndBoundsNicknames() {
    // Twice the limit, so an uncut nickname can't pass the size check at the end.
    const QByteArray longNick(2 * kestrova::kNicknameLimit, 'x');
    // The first nickname is escaped twice over: decoding once turns &amp;amp; into &amp;, and a
    // second pass would wrongly leave a bare &. The numeric escape lies beyond U+FFFF and so has
    // to become a surrogate pair in the UTF-16 nickname.
    const MemberApiReply reply = readMemberApiReply(
        "{\"ec\":0,\"count\":2,\"mems\":[{\"uin\":123456,\"nick\":\"Tom &amp;amp; &#x1F600;\"},{\"uin\":123457,\"nick\":\"" +
        longNick + "\"}]}");
    QCOMPARE(reply.kind, Kind::Members);
    QCOMPARE(numberOf(reply.rows[0]), QStringLiteral("123456"));
    QCOMPARE(nicknameOf(reply.rows[0]), QStringLiteral("Tom &amp; \U0001F600"));
    QCOMPARE(reply.rows[1].nickname.size(), kestrova::kNicknameLimit);
  }

 private:
  // Declared before the browser and so destroyed after it: the pages are gone before the portal
  // they were loaded from.
  PortalStandIn portal_;
  Browser signedIn_;
};

// Creates the application before the test object, which the browser profile held as a member
// depends on.
QTEST_MAIN(MemberApiReaderTest)
#include "member_api_reader_test.moc"
