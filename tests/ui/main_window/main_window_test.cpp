// The main window with the real engine on local pages: its layout, the show
// request, and the extraction, clear and About commands driven by clicks.
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "bevel_panel.h"
#include "browser_start_check.h"
#include "build_texts.h"
#include "local_text.h"
#include "main_window.h"
#include "window_controls.h"
#include "member_scraper.h"
#include "panel_status_bar.h"
#include "show_request.h"
#include "shown_errors.h"
#include "test_pages.h"

using namespace kestrova::ui;
using kestrova::testing::control;
using kestrova::testing::showAndWait;

Q_DECLARE_METATYPE(ShowRequest)

namespace {

// The members of member-page.html, as the grid shows them.
QStringList pageMembers() {
  const QString domain =
      QString::fromStdU16String(kestrova::localToUtf16(kestrova::defaultMailDomain()));
  QStringList rows;
  for (const char* member : {"张三|12345678", "LiLei|23456789", "王五|34567890", "?小明|45678901"}) {
    rows << QString::fromUtf8(member) + u'@' + domain;
  }
  return rows;
}

void click(const TForm1& form, const char* button) {
  QTest::mouseClick(control<QToolButton>(form, button), Qt::LeftButton);
}

QTableView* grid(const TForm1& form) { return control<QTableView>(form, "StringGrid1"); }

QStringList gridRows(const TForm1& form) {
  const QAbstractItemModel* model = grid(form)->model();
  QStringList rows;
  for (int row = 0; row < model->rowCount(); ++row) rows << model->index(row, 0).data().toString();
  return rows;
}

QString countPanel(const TForm1& form) {
  return control<PanelStatusBar>(form, "StatusBar1")->panelText(1);
}

// "登陆QQ号", then the wait for the page that the user would watch load.
bool signIn(TForm1& form) {
  click(form, "SpeedButton1");
  if (form.WebBrowser1() == nullptr) return false;
  QSignalSpy loaded(form.WebBrowser1()->page(), &QWebEnginePage::loadFinished);
  return loaded.wait(30000) && loaded.first().first().toBool();
}

// The user goes to another page inside the browser.
bool browseTo(TForm1& form, const QString& page) {
  QSignalSpy loaded(form.WebBrowser1()->page(), &QWebEnginePage::loadFinished);
  form.WebBrowser1()->load(testPage(page));
  return loaded.wait(30000) && loaded.first().first().toBool();
}

QSize frameOf(const QWidget& window) { return window.frameGeometry().size() - window.size(); }

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(!qEnvironmentVariableIsEmpty("KESTROVA_TEST_DATA")); }

  void startsEmptyWithItsControls() {
    TForm1 form;
    QVERIFY(showAndWait(form));
    QCOMPARE(form.windowTitle(), QStringLiteral("『Kestrova』 V2.0       ") +
                                     QString::fromUtf8(kestrova::build_texts::kVendorCaptionAddress));
    QVERIFY(!form.windowIcon().isNull());
    QCOMPARE(form.WebBrowser1(), nullptr);
    QCOMPARE(gridRows(form), QStringList{""});
    QVERIFY(form.results().isEmpty());

    auto* status = control<PanelStatusBar>(form, "StatusBar1");
    QCOMPARE(status->panelText(0), QStringLiteral("数量："));
    QCOMPARE(status->panelText(1), QString());
    QCOMPARE(status->panelText(2), QString::fromUtf8(kestrova::build_texts::kVendorContactLine));
    QCOMPARE(control<BevelPanel>(form, "Panel4")->caption(),
             QStringLiteral("先登录QQ—再进入群——进入通讯录—点提取成员按钮—导出保存数据"));
    QCOMPARE(control<QLabel>(form, "Image1")->pixmap().size(), QSize(188, 18));

    // 宋体 where it exists, otherwise a font that holds Chinese.
    const QFontInfo font(form.font());
    QCOMPARE(font.pixelSize(), 12);
    QVERIFY2(QFontDatabase::writingSystems(font.family()).contains(QFontDatabase::SimplifiedChinese),
             qPrintable(font.family()));

    const struct {
      const char* name;
      const char* caption;
      QPoint topLeft;
    } buttons[] = {{"SpeedButton1", "登陆QQ号", {8, 8}},   {"SpeedButton2", "提取成员", {112, 8}},
                   {"SpeedButton3", "导出保存", {216, 8}}, {"SpeedButton6", "清空数据", {320, 7}},
                   {"SpeedButton5", "关于软件", {528, 8}}};
    for (const auto& expected : buttons) {
      auto* button = control<QToolButton>(form, expected.name);
      QCOMPARE(button->text(), QString::fromUtf8(expected.caption));
      QCOMPARE(button->geometry(), QRect(expected.topLeft, QSize(97, 38)));
      QVERIFY(button->autoRaise());
      QCOMPARE(button->focusPolicy(), Qt::NoFocus);
      QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
      QVERIFY2(!button->icon().isNull(), expected.name);
    }

    QTableView* view = grid(form);
    QVERIFY(view->horizontalHeader()->isHidden());
    QVERIFY(view->verticalHeader()->isHidden());
    QCOMPARE(view->rowHeight(0), 24);
    QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(view->selectionMode(), QAbstractItemView::ContiguousSelection);
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);

    const auto entries = [&](const char* menu) {
      QStringList list;
      for (const QAction* entry : control<QMenu>(form, menu)->actions()) {
        list << entry->objectName() + u':' + entry->text() + (entry->isEnabled() ? "" : " (disabled)");
      }
      return list;
    };
    QCOMPARE(entries("PopupMenu1"),
             QStringList({QStringLiteral("N1:显示主窗口 (disabled)"), QStringLiteral("N2:最小化显示"),
                          QStringLiteral("N3:登陆Tovalin网")}));
    QCOMPARE(entries("PopupMenu2"),
             QStringList({QStringLiteral("QQ1:导出QQ邮箱"), QStringLiteral("QQ2:导出QQ昵称"),
                          QStringLiteral("N4:导出QQ全部")}));

    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), QColor(0x00, 0xFF, 0x00));
    QCOMPARE(QApplication::palette().color(QPalette::ToolTipBase), QColor(0x00, 0xFF, 0x00));
  }

  void resultListMenuOpensOnTheGrid() {
    TForm1 form;
    QVERIFY(showAndWait(form));
    QWidget* viewport = grid(form)->viewport();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(10, 10),
                                 viewport->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(viewport, &rightClick);
    auto* menu = control<QMenu>(form, "PopupMenu2");
    QTRY_VERIFY(menu->isVisible());
    menu->hide();
  }

  // Only the browser pane changes height; everything follows the width, and
  // the column is the outer width less 20.
  void layoutFollowsTheSize_data() {
    QTest::addColumn<QSize>("outer");
    QTest::newRow("design size") << QSize(644, 511);
    QTest::newRow("wider and taller") << QSize(900, 700);
    QTest::newRow("smaller") << QSize(500, 400);
  }
  void layoutFollowsTheSize() {
    QFETCH(QSize, outer);
    TForm1 form;
    QVERIFY(showAndWait(form));
    form.resize(outer - frameOf(form));
    QTRY_COMPARE(form.frameGeometry().size(), outer);

    const int inner = form.width() - 4;  // inside Panel3's bevels
    const auto geometryOf = [&](const char* name) { return control<QWidget>(form, name)->geometry(); };
    QCOMPARE(geometryOf("Panel1"), QRect(2, 2, inner, 53));
    QCOMPARE(geometryOf("StringGrid1"), QRect(2, 55, inner, 104));
    QCOMPARE(geometryOf("Panel4"), QRect(2, 159, inner, 27));
    const int paneHeight = form.height() - 19 - 4 - 53 - 104 - 27 - 24;
    QCOMPARE(geometryOf("Panel5"), QRect(2, 186, inner, paneHeight));
    QCOMPARE(geometryOf("Panel2"), QRect(2, 186 + paneHeight, inner, 24));
    QCOMPARE(geometryOf("StatusBar1"), QRect(0, form.height() - 19, form.width(), 19));

    auto* status = control<PanelStatusBar>(form, "StatusBar1");
    QCOMPARE(status->panelGeometry(0).left(), 0);
    QCOMPARE(status->panelGeometry(0).width(), 45);
    QCOMPARE(status->panelGeometry(1).left(), 45);
    QCOMPARE(status->panelGeometry(1).width(), 60);
    QCOMPARE(status->panelGeometry(2).left(), 105);

    QCOMPARE(grid(form)->columnWidth(0), outer.width() - 20);
    QCOMPARE(control<QToolButton>(form, "SpeedButton5")->pos(), QPoint(528, 8));
  }

  void startsAsTheShowRequestAsks_data() {
    QTest::addColumn<ShowRequest>("request");
    QTest::newRow("normal") << ShowRequest::Normal;
    QTest::newRow("maximized") << ShowRequest::Maximized;
    QTest::newRow("minimized") << ShowRequest::Minimized;
  }
  void startsAsTheShowRequestAsks() {
    QFETCH(ShowRequest, request);
    TForm1 form;
    form.showAtStart(request);
    switch (request) {
      case ShowRequest::Normal: {
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.frameGeometry().size(), TForm1::kDesignOuterSize);
        const QRect desktop = form.screen()->virtualGeometry();
        QCOMPARE(form.frameGeometry().left() - desktop.left(),
                 desktop.right() - form.frameGeometry().right());
        QCOMPARE(grid(form)->columnWidth(0), 624);
        break;
      }
      case ShowRequest::Maximized: {
        QTRY_VERIFY(form.isMaximized());
        // Without a window manager nothing resizes a maximised window: the
        // test plays that part.
        if (form.frameGeometry().size() == TForm1::kDesignOuterSize) {
          form.setGeometry(form.screen()->availableGeometry());
        }
        QTRY_VERIFY(form.frameGeometry().width() > TForm1::kDesignOuterSize.width());
        QCOMPARE(grid(form)->columnWidth(0), form.frameGeometry().width() - 20);
        break;
      }
      case ShowRequest::Minimized:
        QTRY_VERIFY(form.isMinimized());
        break;
    }
  }

  void showRequestIsNamedInTheEnvironment_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<ShowRequest>("request");
    QTest::newRow("normal") << "normal" << ShowRequest::Normal;
    QTest::newRow("maximized") << "maximized" << ShowRequest::Maximized;
    QTest::newRow("minimized") << "minimized" << ShowRequest::Minimized;
    QTest::newRow("unset") << "" << ShowRequest::Normal;
    QTest::newRow("unknown") << "fullscreen" << ShowRequest::Normal;
  }
  void showRequestIsNamedInTheEnvironment() {
    QFETCH(QString, name);
    QFETCH(ShowRequest, request);
    QCOMPARE(showRequestNamed(name.toStdString()), request);
    qputenv("KESTROVA_SHOW_STATE", name.toUtf8());
    QCOMPARE(processShowRequest(), request);
    qunsetenv("KESTROVA_SHOW_STATE");
  }

  void extractsTheMembersOfThePage() {
    ShownErrors errors;
    TForm1 form(testPage("member-page.html"));
    QVERIFY(showAndWait(form));
    QVERIFY(signIn(form));
    QAbstractItemModel* model = grid(form)->model();
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);

    click(form, "SpeedButton2");
    QCOMPARE(gridRows(form), pageMembers());
    QCOMPARE(countPanel(form), "4");
    QCOMPARE(inserted.count(), 1);

    // The same page again: every member twice, told to the grid at once, and
    // the grid neither scrolls nor moves its current cell.
    QTableView* view = grid(form);
    view->setCurrentIndex(model->index(1, 0));
    view->scrollToTop();
    click(form, "SpeedButton2");
    QCOMPARE(gridRows(form), pageMembers() + pageMembers());
    QCOMPARE(countPanel(form), "8");
    QCOMPARE(inserted.count(), 2);
    QCOMPARE(view->currentIndex().row(), 1);
    QTRY_VERIFY(view->verticalScrollBar()->maximum() > 0);  // laid out after a turn of the loop
    QCOMPARE(view->verticalScrollBar()->value(), 0);

    click(form, "SpeedButton6");
    QCOMPARE(gridRows(form), QStringList{""});
    QCOMPARE(countPanel(form), "0");
    QVERIFY(form.results().isEmpty());

    click(form, "SpeedButton2");
    QCOMPARE(gridRows(form), pageMembers());
    QCOMPARE(countPanel(form), "4");
    QCOMPARE(errors.texts, QStringList());
  }

  void extractBeforeAnyNavigationChangesNothing() {
    ShownErrors errors;
    TForm1 form(testPage("member-page.html"));
    QVERIFY(showAndWait(form));
    click(form, "SpeedButton2");
    QCOMPARE(form.WebBrowser1(), nullptr);
    QCOMPARE(gridRows(form), QStringList{""});
    QCOMPARE(countPanel(form), QString());
    QCOMPARE(errors.texts, QStringList());
  }

  void clearShowsZeroRightAtStart() {
    TForm1 form;
    QVERIFY(showAndWait(form));
    click(form, "SpeedButton6");
    QCOMPARE(gridRows(form), QStringList{""});
    QCOMPARE(countPanel(form), "0");
  }

  // The user has extracted the member page and goes on to another document:
  // the list and the count stay as they were.
  void otherDocumentsLeaveTheList_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("SVG document") << "not-html.svg" << QStringList{"Interface not supported."};
    QTest::newRow("document without a body") << "no-body.html" << QStringList{};
  }
  void otherDocumentsLeaveTheList() {
    QFETCH(QString, page);
    QFETCH(QStringList, errors);
    ShownErrors shown;
    TForm1 form(testPage("member-page.html"));
    QVERIFY(showAndWait(form));
    QVERIFY(signIn(form));
    click(form, "SpeedButton2");
    QCOMPARE(countPanel(form), "4");

    QVERIFY(browseTo(form, page));
    click(form, "SpeedButton2");
    QCOMPARE(shown.texts, errors);
    QCOMPARE(gridRows(form), pageMembers());
    QCOMPARE(countPanel(form), "4");
  }

  // As root the engine would end the process for want of its sandbox: the
  // sign-in command says so instead, and the window goes on.
  void signInAsRootIsRefusedWithAMessage() {
    const QByteArray sandboxSetting = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const std::string problem = browserStartProblem();
    if (problem.empty()) {
      qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandboxSetting);
      QSKIP("the engine can start for this user");
    }
    ShownErrors errors;
    TForm1 form(testPage("member-page.html"));
    QVERIFY(showAndWait(form));
    click(form, "SpeedButton1");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandboxSetting);
    QCOMPARE(errors.texts, QStringList{QString::fromStdString(problem) + u'.'});
    QCOMPARE(form.WebBrowser1(), nullptr);
  }

  void aboutBoxIsShownModally() {
    TForm1 form;
    QDialog aboutBox(&form);
    form.setAboutBox(&aboutBox);
    QVERIFY(showAndWait(form));
    bool shownModally = false;
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&] {
      if (QApplication::activeModalWidget() != &aboutBox) return;
      shownModally = true;
      aboutBox.reject();
    });
    answer.start(20);
    click(form, "SpeedButton5");  // returns once the box is closed
    QVERIFY(shownModally);
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
