// 提取成员 on today's portal member pages, saved, in the real window: the
// rows the page has loaded join the list as the old page's members do, and
// a page of no known shape adds nothing.
#include <QTest>

#include "extract/member_scraper.h"
#include "tests/support/shown_errors.h"
#include "tests/support/test_pages.h"
#include "tests/support/window_driver.h"
#include "ui/widgets/object_names.h"
#include "ui/main_window/main_window.h"
#include "ui/result_grid/program_member_text.h"

using namespace kestrova::ui;
using namespace kestrova::testing;

namespace {

// Rows as the grid shows them, from "nickname|number" (UTF-8).
QStringList shown(std::initializer_list<const char*> members) {
  const QString domain = shownRow(kestrova::ui::programMailDomain());
  QStringList rows;
  for (const char* member : members) rows << QString::fromUtf8(member) + u'@' + domain;
  return rows;
}

}  // namespace

class MemberPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(!qEnvironmentVariableIsEmpty("KESTROVA_TEST_DATA")); }

  void extractsTheLoadedRows_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("member table") << "portal/member-table-member.html"
                                  << shown({"张三|20481632", "前后空格|10001", "无类名|110001", "億|120001"});
    QTest::newRow("paged member page")
        << "portal/paged-member-page.html"
        << shown({"张三|20481632", "Tom & Jerry|10001", "a?b|30001", "|70001", "emoji?|80001", "李,四|50001"});
    QTest::newRow("empty search") << "portal/member-table-empty-search.html" << QStringList{""};
    QTest::newRow("no member page") << "tampering-page.html" << QStringList{""};
  }
  void extractsTheLoadedRows() {
    QFETCH(QString, page);
    QFETCH(QStringList, rows);
    ShownErrors errors;
    MainWindow window(memberPage());
    QVERIFY(showAndWait(window));
    QVERIFY(signIn(window));
    QVERIFY(browseTo(window, testPage(page)));
    click(window, names::kExtractButton);
    // The page's rows come from the event loop, after its text.
    QTRY_COMPARE_WITH_TIMEOUT(gridRows(window), rows, 30000);
    QCOMPARE(countPanel(window), QString::number(rows == QStringList{""} ? 0 : rows.size()));
    QCOMPARE(errors.texts, QStringList());
  }

  // The rows follow those already listed, from any page, and the old page's
  // rows are as they always were.
  void joinTheRowsOfTheOldPage() {
    ShownErrors errors;
    MainWindow window(memberPage());
    QVERIFY(showAndWait(window));
    QVERIFY(signIn(window));
    click(window, names::kExtractButton);
    QVERIFY(browseTo(window, testPage(QStringLiteral("portal/member-table-member.html"))));
    click(window, names::kExtractButton);
    const QStringList table = shown({"张三|20481632", "前后空格|10001", "无类名|110001", "億|120001"});
    QTRY_COMPARE_WITH_TIMEOUT(gridRows(window), memberPageRows() + table, 30000);
    QVERIFY(browseTo(window, memberPage()));
    click(window, names::kExtractButton);
    QCOMPARE(gridRows(window), memberPageRows() + table + memberPageRows());
    QCOMPARE(countPanel(window), QStringLiteral("12"));
    QCOMPARE(errors.texts, QStringList());
  }
};

QTEST_MAIN(MemberPagesTest)
#include "member_pages_test.moc"
