// The main window on the stand-in for today's group portal
// (tests/support/portal_stand_in.h): the user signs in, opens a group's
// member page and presses 提取成员 once; every member of the group comes
// through the member API, in the page's order, with the progress in the
// status bar. Not signed in, the user is told so and nothing is added.
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>

#include "extract/local_text.h"
#include "extract/member_scraper.h"
#include "tests/support/portal_stand_in.h"
#include "tests/support/shown_errors.h"
#include "tests/support/window_driver.h"
#include "ui/result_grid/program_member_text.h"

using namespace kestrova::testing;
namespace names = kestrova::ui::names;

namespace {

// Runs a script of the user's own doing on the page shown, and waits for
// the load it starts.
bool userLoads(MainWindow& window, const QString& script) {
  QWebEnginePage* page = browserView(window)->page();
  QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
  page->runJavaScript(script);
  return loaded.wait(static_cast<int>(kPageLoadWait.count())) && loaded.first().first().toBool();
}

// The texts the count panel showed until `ended` (or two minutes), each once.
QStringList countPanelUntil(MainWindow& window, const std::function<bool()>& ended) {
  QStringList shown;
  QTimer sample;
  QObject::connect(&sample, &QTimer::timeout, [&] {
    if (shown.isEmpty() || shown.last() != countPanel(window)) shown << countPanel(window);
  });
  sample.start(1);
  if (!QTest::qWaitFor(ended, 120000)) shown << QStringLiteral("(no end)");
  return shown;
}

}  // namespace

class PortalMembersTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    portal_.setSkeyHttpOnly(false);  // the pages' own scripts read it
    QVERIFY(portal_.listen());
  }

  void signedInUserGetsTheWholeGroupWithOneClick() {
    MainWindow window(portal_.home());
    window.show();
    ShownErrors errors;
    QVERIFY(signIn(window));
    QVERIFY(userLoads(window, QStringLiteral("document.getElementById('signIn').click()")));
    QVERIFY(browseTo(window, portal_.tablePage(PortalStandIn::kGroup1427)));

    const qsizetype askedBefore = portal_.askedRows().size();
    // Pressed, not waited for: the read runs on while the window answers.
    QTest::mouseClick(control<QToolButton>(window, names::kExtractButton), Qt::LeftButton);
    // A second press while the members are read starts nothing.
    QVERIFY(QTest::qWaitFor([&] { return countPanel(window).contains(u'/'); }, 60000));
    window.extractMembers();
    const QStringList shown =
        countPanelUntil(window, [&] { return countPanel(window) == QStringLiteral("1427"); });

    QVERIFY2(errors.texts.isEmpty(), qPrintable(errors.texts.join('\n')));
    QCOMPARE(countPanel(window), QStringLiteral("1427"));
    QVERIFY2(shown.contains(QStringLiteral("1394/1427")), qPrintable(shown.join(' ')));
    int readRequests = 0;  // of 41 rows; the page's own loads ask for 21
    for (qsizetype i = askedBefore; i < portal_.askedRows().size(); ++i) {
      if (portal_.askedRows()[i].second - portal_.askedRows()[i].first == 40) ++readRequests;
    }
    QCOMPARE(readRequests, 35);
    const QStringList rows = gridRows(window);
    const std::vector<PortalStandIn::Member>& members = portal_.members(PortalStandIn::kGroup1427);
    QCOMPARE(rows.size(), qsizetype(members.size()));
    const QString domain = shownRow(kestrova::ui::programMailDomain());
    for (std::size_t i = 0; i < members.size(); ++i) {
      // As local text: the emoji a '?'.
      const QString nickname = shownRow(kestrova::toLocal(std::string_view(members[i].nick.toUtf8().constData())));
      QCOMPARE(rows[qsizetype(i)], nickname + u'|' + QString::number(members[i].number) + u'@' + domain);
    }
  }

  void userNotSignedInIsToldSoAndNothingIsAdded() {
    MainWindow window(portal_.home());
    window.show();
    ShownErrors errors;
    QVERIFY(signIn(window));
    QVERIFY(browseTo(window, portal_.tablePage(PortalStandIn::kPlainGroup)));
    click(window, names::kExtractButton);
    QVERIFY(QTest::qWaitFor([&] { return !errors.texts.isEmpty(); }, 60000));

    QCOMPARE(errors.texts, QStringList{QStringLiteral("还没有登录QQ：请先登录，再提取成员.")});
    QVERIFY(gridRows(window).isEmpty() || gridRows(window) == QStringList{QString()});
    QCOMPARE(countPanel(window), QStringLiteral("0"));
  }

 private:
  PortalStandIn portal_;
};

QTEST_MAIN(PortalMembersTest)
#include "portal_members_test.moc"
