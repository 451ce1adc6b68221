// The main window with the real engine on local pages: its layout, the show
// request, and the extraction, clear and About commands driven by clicks.
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSizeGrip>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "kestrova/build_texts.h"
#include "tests/support/shown_errors.h"
#include "tests/support/test_pages.h"
#include "tests/support/tray_controls.h"
#include "tests/support/window_driver.h"
#include "ui/about_box/about_box.h"
#include "ui/browser/browser_start_check.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/panel_status_bar.h"
#include "ui/main_window/show_request.h"
#include "ui/main_window/toolbar_buttons.h"
#include "ui/widgets/bevel_panel.h"

using namespace kestrova::ui;
using namespace kestrova::testing;

// Lets the enumeration be a column type in the data tables and be fetched from them again.
Q_DECLARE_METATYPE(ShowRequest)

namespace {

// What the window manager adds around the client area, zero if it adds nothing. A frame of 8 by 31
// pixels, for instance, makes an outer size of 644 by 511 out of a client area of 636 by 480.
QSize frameOf(const QWidget& window) { return window.frameGeometry().size() - window.size(); }

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // A failure in initTestCase() keeps the other tests from running, so a missing setting shows up
  // once and not as a row of page failures.
  void initTestCase() { QVERIFY(!qEnvironmentVariableIsEmpty("KESTROVA_TEST_DATA")); }

  void startsEmptyWithItsControls() {
    MainWindow window;
    QVERIFY(showAndWait(window));
    QCOMPARE(window.windowTitle(), QString::fromUtf8(kestrova::build_texts::kApplicationTitle) +
                                       QStringLiteral("       ") +
                                       QString::fromUtf8(kestrova::build_texts::kVendorCaptionAddress));
    QVERIFY(!window.windowIcon().isNull());
    // The browser is not made with the window; the tests that need it call signIn() first.
    QCOMPARE(browserView(window), nullptr);
    // An empty result list still shows one blank row in the grid, while results() itself holds
    // nothing.
    QCOMPARE(gridRows(window), QStringList{""});
    QVERIFY(window.results().isEmpty());

    auto* status = control<PanelStatusBar>(window, names::kStatusBar);
    QCOMPARE(status->panelText(0), QStringLiteral("数量："));
    // The count stays blank until a command reports one. That differs from the "0" which the clear
    // command shows.
    QCOMPARE(status->panelText(1), QString());
    QCOMPARE(status->panelText(2), QString::fromUtf8(kestrova::build_texts::kVendorContactLine));
    QCOMPARE(control<BevelPanel>(window, names::kInstructionBar)->caption(),
             QStringLiteral("先登录QQ—再进入群——进入通讯录—点提取成员按钮—导出保存数据"));
    QCOMPARE(control<QLabel>(window, names::kBanner)->pixmap().size(), QSize(188, 18));

    // 宋体 where it exists, otherwise a font that holds Chinese.
    const QFontInfo font(window.font());
    QCOMPARE(font.pixelSize(), 12);
    QVERIFY2(QFontDatabase::writingSystems(font.family()).contains(QFontDatabase::SimplifiedChinese),
             qPrintable(font.family()));

    // Each button of the toolbar's table, at its place, with its caption and glyph.
    for (const ToolbarButton& expected : kToolbarButtons) {
      auto* button = control<QToolButton>(window, expected.name);
      QCOMPARE(button->text(), QString::fromUtf8(expected.caption));
      QCOMPARE(button->geometry(), QRect(expected.topLeft, kToolButtonSize));
      QVERIFY2(!button->icon().isNull(), expected.name);
      QVERIFY2(button->isEnabled(), expected.name);
    }

    ResultGridView* view = resultView(window);
    QCOMPARE(view->rowHeight(0), 24);

    // Turns a menu into strings of the form name:text, with a mark on disabled entries, so that
    // one comparison covers order, wording and state.
    const auto entries = [&](const char* menu) {
      QStringList list;
      for (const QAction* entry : control<QMenu>(window, menu)->actions()) {
        list << entry->objectName() + u':' + entry->text() + (entry->isEnabled() ? "" : " (disabled)");
      }
      return list;
    };
    const auto named = [](const char* name, const char* text) {
      return QLatin1String(name) + u':' + QString::fromUtf8(text);
    };
    // The entry that shows the window is disabled because the window is visible at this point.
    QCOMPARE(entries(names::kTrayMenu),
             QStringList({named(names::kShowMainWindowAction, "显示主窗口 (disabled)"),
                          named(names::kHideToTrayAction, "最小化显示"),
                          named(names::kVendorSiteAction, kestrova::build_texts::kVendorSiteEntry)}));
    QCOMPARE(entries(names::kResultMenu),
             QStringList({named(names::kExportEmailsAction, "导出QQ邮箱"),
                          named(names::kExportNicknamesAction, "导出QQ昵称"),
                          named(names::kExportAllAction, "导出QQ全部")}));

  }

  // The toolbar's buttons act without taking the keyboard focus, and the
  // result list's rows cannot be edited.
  void buttonsLeaveTheFocusAndRowsStayAsTheyAre() {
    MainWindow window(memberPage());
    QVERIFY(showAndWait(window));
    QVERIFY(signIn(window));
    window.activateWindow();
    // A widget gets the keyboard focus only in an active window, so the focus checks below depend
    // on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    ResultGridView* view = resultView(window);
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    // Ends with an extraction after a clear, so the grid holds the member page exactly once; the
    // last check of this test relies on that.
    for (const char* button : {names::kExtractButton, names::kClearButton, names::kExtractButton}) {
      click(window, button);
      QVERIFY2(view->hasFocus(), button);
    }
    view->setCurrentIndex(view->model()->index(0, 0));
    // Tries three usual ways into an editor: the edit key, a double click and plain typing. An
    // editor for text would be a QLineEdit below the view.
    QTest::keyClick(view, Qt::Key_F2);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->currentIndex()).center());
    QTest::keyClicks(view, "x");
    QVERIFY(view->findChildren<QLineEdit*>().isEmpty());  // no editor opened
    QCOMPARE(gridRows(window), memberPageRows());
  }

  void resultListMenuOpensOnTheGrid() {
    MainWindow window;
    QVERIFY(showAndWait(window));
    QWidget* viewport = resultView(window)->viewport();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(10, 10),
                                 viewport->mapToGlobal(QPoint(10, 10)));
    // Returns once the event is handled. A menu that ran its own event loop would hold the test
    // here, so it has to open without blocking.
    QApplication::sendEvent(viewport, &rightClick);
    auto* menu = control<QMenu>(window, names::kResultMenu);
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
    MainWindow window;
    QVERIFY(showAndWait(window));
    // resize() sets the client area, so the frame is taken off first. The window manager may
    // answer later, which is why the next check retries.
    window.resize(outer - frameOf(window));
    QTRY_COMPARE(window.frameGeometry().size(), outer);

    const int inner = window.width() - 4;  // inside the client panel's bevels
    const auto geometryOf = [&](const char* name) { return control<QWidget>(window, name)->geometry(); };
    QCOMPARE(geometryOf(names::kToolbar), QRect(2, 2, inner, 53));
    QCOMPARE(geometryOf(names::kResultGrid), QRect(2, 55, inner, 104));
    QCOMPARE(geometryOf(names::kInstructionBar), QRect(2, 159, inner, 27));
    // The fixed heights add up to 231: status bar 19, bevels 4, toolbar 53, grid 104, instruction
    // bar 27, banner 24. A client height of 511 leaves 280 for the browser pane; the banner then
    // starts at 466 and ends at 490, 2 pixels above the status bar.
    const int paneHeight = window.height() - 19 - 4 - 53 - 104 - 27 - 24;
    QCOMPARE(geometryOf(names::kBrowserPane), QRect(2, 186, inner, paneHeight));
    QCOMPARE(geometryOf(names::kBannerBar), QRect(2, 186 + paneHeight, inner, 24));
    QCOMPARE(geometryOf(names::kStatusBar), QRect(0, window.height() - 19, window.width(), 19));

    auto* status = control<PanelStatusBar>(window, names::kStatusBar);
    QCOMPARE(status->panelGeometry(0).left(), 0);
    QCOMPARE(status->panelGeometry(0).width(), 45);
    QCOMPARE(status->panelGeometry(1).left(), 45);
    QCOMPARE(status->panelGeometry(1).width(), 60);
    QCOMPARE(status->panelGeometry(2).left(), 105);
    // The first two panels take 45 and 60 pixels, so the third starts at 105 and gets the rest.
    // right() is the last pixel inside a QRect, hence the 1 taken off.
    QCOMPARE(status->panelGeometry(2).right(), status->width() - 1);  // the grip lies over its end
    const auto* sizeGrip = status->findChild<QSizeGrip*>();
    QVERIFY(sizeGrip != nullptr);
    QCOMPARE(sizeGrip->geometry().bottomRight(), status->rect().bottomRight());

    QCOMPARE(resultView(window)->columnWidth(0), outer.width() - 20);
    // The buttons keep their places at each size, even at 500 wide, where this one lies beyond the
    // toolbar's edge.
    QCOMPARE(control<QToolButton>(window, names::kAboutButton)->pos(), QPoint(528, 8));
  }

  void startsAsTheShowRequestAsks_data() {
    QTest::addColumn<ShowRequest>("request");
    QTest::newRow("normal") << ShowRequest::Normal;
    QTest::newRow("maximized") << ShowRequest::Maximized;
    QTest::newRow("minimized") << ShowRequest::Minimized;
  }
  void startsAsTheShowRequestAsks() {
    QFETCH(ShowRequest, request);
    MainWindow window;
    window.showAtStart(request);
    switch (request) {
      case ShowRequest::Normal: {
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.frameGeometry().size(), MainWindow::kDesignOuterSize);
        const QRect desktop = window.screen()->virtualGeometry();
        // Equal gaps on the left and the right mean that the window is centred. On a desktop 1920
        // wide starting at 0, a window of 644 covers 638 to 1281 and leaves 638 on both sides. An
        // odd difference in width could not be split evenly.
        QCOMPARE(window.frameGeometry().left() - desktop.left(),
                 desktop.right() - window.frameGeometry().right());
        QCOMPARE(resultView(window)->columnWidth(0), 624);
        break;
      }
      case ShowRequest::Maximized: {
        QTRY_VERIFY(window.isMaximized());
        // Without a window manager nothing resizes a maximised window: the
        // test plays that part.
        if (window.frameGeometry().size() == MainWindow::kDesignOuterSize) {
          window.setGeometry(window.screen()->availableGeometry());
        }
        QTRY_VERIFY(window.frameGeometry().width() > MainWindow::kDesignOuterSize.width());
        QCOMPARE(resultView(window)->columnWidth(0), window.frameGeometry().width() - 20);
        break;
      }
      case ShowRequest::Minimized:
        // With a tray the window hides behind its icon. Without one nothing could bring a hidden
        // window back, so an ordinary minimised window is expected.
        if (QSystemTrayIcon::isSystemTrayAvailable()) {
          // Only the icon: no window, no taskbar button, "显示主窗口" offered,
          // also once what the start queued has run.
          QTRY_COMPARE(entryStates(window), kHiddenStates);
          QCoreApplication::processEvents();
          QVERIFY(!window.isVisible());
          // A window that was never shown may have no native window yet, and then windowHandle()
          // is null.
          QVERIFY(window.windowHandle() == nullptr || !window.windowHandle()->isVisible());
        } else {
          QTRY_VERIFY(window.isMinimized());
        }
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
    // An empty name and an unknown one both fall back to the normal state instead of failing.
    QTest::newRow("unknown") << "fullscreen" << ShowRequest::Normal;
  }
  void showRequestIsNamedInTheEnvironment() {
    QFETCH(QString, name);
    QFETCH(ShowRequest, request);
    QCOMPARE(showRequestNamed(name.toStdString()), request);
    // The same name goes through the environment as well, so that both ways to the request give
    // one answer. The variable is removed afterwards to keep it from the tests that follow.
    qputenv("KESTROVA_SHOW_STATE", name.toUtf8());
    QCOMPARE(processShowRequest(), request);
    qunsetenv("KESTROVA_SHOW_STATE");
  }

  void extractsTheMembersOfThePage() {
    ShownErrors errors;
    MainWindow window(memberPage());
    QVERIFY(showAndWait(window));
    QVERIFY(signIn(window));
    QAbstractItemModel* model = resultView(window)->model();
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);

    click(window, names::kExtractButton);
    QCOMPARE(gridRows(window), memberPageRows());
    QCOMPARE(countPanel(window), "4");
    // Four members and a single signal: the rows have to be added as one block, not one by one.
    QCOMPARE(inserted.count(), 1);

    // The same page again: every member twice, told to the grid at once, and
    // the grid neither scrolls nor moves its current cell.
    ResultGridView* view = resultView(window);
    // A current cell away from row 0 makes a jump visible, whether to the first row or to the rows
    // just added.
    view->setCurrentIndex(model->index(1, 0));
    view->scrollToTop();
    click(window, names::kExtractButton);
    QCOMPARE(gridRows(window), memberPageRows() + memberPageRows());
    QCOMPARE(countPanel(window), "8");
    QCOMPARE(inserted.count(), 2);
    QCOMPARE(view->currentIndex().row(), 1);
    // Eight rows of 24 pixels need 192, more than the grid's height of 104, so there is something
    // to scroll. Without this the check for position 0 would prove nothing.
    QTRY_VERIFY(view->verticalScrollBar()->maximum() > 0);  // laid out after a turn of the loop
    QCOMPARE(view->verticalScrollBar()->value(), 0);

    click(window, names::kClearButton);
    QCOMPARE(gridRows(window), QStringList{""});
    QCOMPARE(countPanel(window), "0");
    QVERIFY(window.results().isEmpty());

    // The count starts over at 4 after a clear; a list that had kept its old records would show
    // 12.
    click(window, names::kExtractButton);
    QCOMPARE(gridRows(window), memberPageRows());
    QCOMPARE(countPanel(window), "4");
    QCOMPARE(errors.texts, QStringList());
  }

  void extractBeforeAnyNavigationChangesNothing() {
    ShownErrors errors;
    MainWindow window(memberPage());
    QVERIFY(showAndWait(window));
    click(window, names::kExtractButton);
    // Extracting does not bring up a browser by itself. The count also stays blank instead of
    // turning to "0", since nothing was read.
    QCOMPARE(browserView(window), nullptr);
    QCOMPARE(gridRows(window), QStringList{""});
    QCOMPARE(countPanel(window), QString());
    QCOMPARE(errors.texts, QStringList());
  }

  void clearShowsZeroRightAtStart() {
    MainWindow window;
    QVERIFY(showAndWait(window));
    // The list is empty already, yet the command still has to write the count.
    click(window, names::kClearButton);
    QCOMPARE(gridRows(window), QStringList{""});
    QCOMPARE(countPanel(window), "0");
  }

  // The user has extracted the member page and goes on to another document:
  // the list and the count stay as they were.
  void otherDocumentsLeaveTheList_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("errors");
    // A document that is not HTML is reported, while an HTML page without a body passes in
    // silence. In both cases the records extracted before must survive.
    QTest::newRow("SVG document") << "not-html.svg" << QStringList{"Interface not supported."};
    QTest::newRow("document without a body") << "no-body.html" << QStringList{};
  }
  void otherDocumentsLeaveTheList() {
    QFETCH(QString, page);
    QFETCH(QStringList, errors);
    ShownErrors shown;
    MainWindow window(memberPage());
    QVERIFY(showAndWait(window));
    QVERIFY(signIn(window));
    click(window, names::kExtractButton);
    QCOMPARE(countPanel(window), "4");

    QVERIFY(browseTo(window, testPage(page)));
    click(window, names::kExtractButton);
    QCOMPARE(shown.texts, errors);
    QCOMPARE(gridRows(window), memberPageRows());
    QCOMPARE(countPanel(window), "4");
  }

  // As root the engine would end the process for want of its sandbox: the
  // sign-in command says so instead, and the window goes on.
  void signInAsRootIsRefusedWithAMessage() {
    const QByteArray sandboxSetting = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    // Removed so that browserStartProblem() and the command judge the user as they would without
    // the setting. An empty problem means that the engine can start, and then there is no refusal
    // to test.
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const std::string problem = browserStartProblem();
    if (problem.empty()) {
      qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandboxSetting);
      QSKIP("the engine can start for this user");
    }
    ShownErrors errors;
    MainWindow window(memberPage());
    QVERIFY(showAndWait(window));
    click(window, names::kSignInButton);
    // Put back before the checks, because a failing one returns and the later tests would run
    // without the setting.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandboxSetting);
    // The problem text carries no full stop of its own; the display adds it.
    QCOMPARE(errors.texts, QStringList{QString::fromStdString(problem) + u'.'});
    QCOMPARE(browserView(window), nullptr);
  }

  // The box is made on the first click and serves every later one.
  void aboutBoxIsShownModally() {
    MainWindow window;
    QVERIFY(showAndWait(window));
    QCOMPARE(window.findChild<AboutBox*>(), nullptr);
    QList<QWidget*> shown;
    QTimer answer;
    // Opening the box holds click() until it closes, so the answer has to come from a timer that
    // fires in the box's own event loop. Ticks that find no visible box do nothing, and reject()
    // lets the click return.
    connect(&answer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<AboutBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      shown << box;
      box->reject();
    });
    answer.start(20);
    click(window, names::kAboutButton);  // returns once the box is closed
    click(window, names::kAboutButton);
    // One entry for each click: a box is noted and closed in the same tick, so it cannot be
    // counted twice. Equal addresses below show that the second click used the first box again.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0], shown[1]);
    QCOMPARE(shown[0]->parentWidget(), &window);
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
