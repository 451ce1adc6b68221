// Minimise to the notification area, on a display that has one (trayer): the
// window and its taskbar presence go, the icon and its menu bring them back
// as they were.
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <memory>

#include "kestrova/build_texts.h"
#include "tests/support/opened_urls.h"
#include "tests/support/window_controls.h"
#include "tests/support/tray_controls.h"
#include "ui/main_window/panel_status_bar.h"
#include "ui/main_window/show_request.h"

using namespace kestrova::ui;

using namespace kestrova::testing;

namespace {

enum class HideBy { Minimise, Menu };
enum class BringBackBy { IconClick, Menu };

// Neither the widget nor its native window is shown: no window on the
// screen and no button on the taskbar.
bool goneFromTheDesktop(const MainWindow& window) {
  return !window.isVisible() && (window.windowHandle() == nullptr || !window.windowHandle()->isVisible());
}

}  // namespace

Q_DECLARE_METATYPE(HideBy)
Q_DECLARE_METATYPE(BringBackBy)

class TrayTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY2(QSystemTrayIcon::isSystemTrayAvailable(),
             "no notification area on $DISPLAY: run trayer there (scripts/test does)");
  }

  void iconIsThereBeforeTheWindowIsShown() {
    MainWindow window;
    QSystemTrayIcon* icon = trayIcon(window);
    QVERIFY(icon->isVisible());
    QCOMPARE(icon->toolTip(), QString::fromUtf8(kestrova::build_texts::kApplicationTitle));
    QCOMPARE(icon->icon().cacheKey(), window.windowIcon().cacheKey());
    QCOMPARE(icon->contextMenu(), control<QMenu>(window, names::kTrayMenu));
    QCOMPARE(entryStates(window), kShownStates);
  }

  void hiddenAndBroughtBackAsItWas_data() {
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<HideBy>("hideBy");
    QTest::addColumn<BringBackBy>("bringBackBy");
    for (const bool maximised : {false, true}) {
      for (const HideBy hideBy : {HideBy::Minimise, HideBy::Menu}) {
        for (const BringBackBy bringBackBy : {BringBackBy::IconClick, BringBackBy::Menu}) {
          QTest::addRow("%s, %s, %s", maximised ? "maximised" : "normal",
                        hideBy == HideBy::Minimise ? "minimised" : "最小化显示",
                        bringBackBy == BringBackBy::IconClick ? "icon click" : "显示主窗口")
              << maximised << hideBy << bringBackBy;
        }
      }
    }
  }
  void hiddenAndBroughtBackAsItWas() {
    QFETCH(bool, maximised);
    QFETCH(HideBy, hideBy);
    QFETCH(BringBackBy, bringBackBy);
    MainWindow window;
    if (maximised) {
      window.showMaximized();
    } else {
      window.show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(control<QToolButton>(window, names::kClearButton), Qt::LeftButton);  // count "0"
    const QRect placeBefore = window.frameGeometry();

    if (hideBy == HideBy::Minimise) {
      window.showMinimized();  // what the minimise box asks of the window
    } else {
      entry(window, names::kHideToTrayAction)->trigger();
    }
    QTRY_VERIFY(goneFromTheDesktop(window));
    QCOMPARE(entryStates(window), kHiddenStates);
    // Minimised stays minimised while hidden; "最小化显示" only hides.
    QCOMPARE(window.isMinimized(), hideBy == HideBy::Minimise);
    QVERIFY(trayIcon(window)->isVisible());
    QCOMPARE(trayIcon(window)->toolTip(), QString::fromUtf8(kestrova::build_texts::kApplicationTitle));

    if (bringBackBy == BringBackBy::IconClick) {
      emit trayIcon(window)->activated(QSystemTrayIcon::Trigger);
    } else {
      entry(window, names::kShowMainWindowAction)->trigger();
    }
    const auto checkBackAsItWas = [&] {
      QVERIFY(window.isVisible());
      QVERIFY(!window.isMinimized());
      QCOMPARE(window.isMaximized(), maximised);
      QCOMPARE(window.frameGeometry(), placeBefore);
      QCOMPARE(entryStates(window), kShownStates);
      QCOMPARE(control<PanelStatusBar>(window, names::kStatusBar)->panelText(1), QStringLiteral("0"));
    };
    checkBackAsItWas();
    // Qt's X11 window goes on taking a window it once minimised itself for
    // iconic until a window manager marks it mapped; with none here, the
    // state report that follows the map of a maximised window would minimise
    // it again. So that case is checked as the click leaves it.
    if (maximised && hideBy == HideBy::Minimise) return;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    checkBackAsItWas();
  }

  void clickWhileShownChangesNothing() {
    MainWindow window;
    QVERIFY(showAndWait(window));
    const QRect placeBefore = window.frameGeometry();
    emit trayIcon(window)->activated(QSystemTrayIcon::Trigger);
    QTest::qWait(50);
    QVERIFY(window.isVisible());
    QCOMPARE(window.frameGeometry(), placeBefore);
    QCOMPARE(entryStates(window), kShownStates);
  }

  // The platform reports a double click as a click and then a double click:
  // the window comes back once and stays.
  void doubleClickShowsOnce() {
    MainWindow window;
    QVERIFY(showAndWait(window));
    entry(window, names::kHideToTrayAction)->trigger();
    QTRY_VERIFY(goneFromTheDesktop(window));

    emit trayIcon(window)->activated(QSystemTrayIcon::DoubleClick);  // its second half alone does nothing
    QTest::qWait(50);
    QVERIFY(goneFromTheDesktop(window));

    emit trayIcon(window)->activated(QSystemTrayIcon::Trigger);
    emit trayIcon(window)->activated(QSystemTrayIcon::DoubleClick);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    QVERIFY(window.isVisible());
    QCOMPARE(entryStates(window), kShownStates);
  }

  // The real mouse on the icon's window: a double click brings the window
  // back once, a right click opens the tray menu.
  void iconWindowTakesTheMouse() {
    MainWindow window;
    QVERIFY(showAndWait(window));
    entry(window, names::kHideToTrayAction)->trigger();
    QTRY_VERIFY(goneFromTheDesktop(window));
    QTRY_VERIFY_WITH_TIMEOUT(iconWindow() != nullptr, 2000);
    QWindow* icon = iconWindow()->windowHandle();
    if (icon == nullptr) QSKIP("the platform's notification area gives the icon no window of its own");

    QTest::mouseDClick(icon, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    QVERIFY(window.isVisible());
    QCOMPARE(entryStates(window), kShownStates);

    auto* menu = control<QMenu>(window, names::kTrayMenu);
    QTest::mouseClick(icon, Qt::RightButton);
    QTRY_VERIFY(menu->isVisible());
    menu->hide();
  }

  // A start as "minimised" leaves only the icon; its click shows the window at
  // its starting size and place.
  void minimisedStartIsTheIconAlone() {
    MainWindow window;
    window.showAtStart(ShowRequest::Minimized);
    QTRY_COMPARE(entryStates(window), kHiddenStates);
    QVERIFY(goneFromTheDesktop(window));
    QVERIFY(trayIcon(window)->isVisible());

    emit trayIcon(window)->activated(QSystemTrayIcon::Trigger);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.isMinimized());
    QCOMPARE(window.frameGeometry().size(), MainWindow::kDesignOuterSize);
    const QRect desktop = window.screen()->virtualGeometry();
    QCOMPARE(window.frameGeometry().topLeft(),
             desktop.topLeft() + QPoint((desktop.width() - MainWindow::kDesignOuterSize.width()) / 2,
                                        (desktop.height() - MainWindow::kDesignOuterSize.height()) / 2));
    QCOMPARE(entryStates(window), kShownStates);
  }

  // "登陆Tovalin网" hands the vendor's site to the desktop, whether the
  // window is shown or hidden, and leaves the window as it was.
  void vendorSiteOpensAndTheWindowStays() {
    OpenedUrls opened;
    MainWindow window;
    QVERIFY(showAndWait(window));
    const QRect placeBefore = window.frameGeometry();
    entry(window, names::kVendorSiteAction)->trigger();
    QVERIFY(window.isVisible());
    QCOMPARE(window.frameGeometry(), placeBefore);
    QCOMPARE(entryStates(window), kShownStates);

    entry(window, names::kHideToTrayAction)->trigger();
    QTRY_VERIFY(goneFromTheDesktop(window));
    entry(window, names::kVendorSiteAction)->trigger();
    QVERIFY(goneFromTheDesktop(window));
    QCOMPARE(entryStates(window), kHiddenStates);
    const QUrl site(QString::fromUtf8(kestrova::build_texts::kVendorSiteAddress));
    QCOMPARE(opened.urls, QList<QUrl>({site, site}));
  }

  void closingTheWindowTakesTheIconAway() {
    auto window = std::make_unique<MainWindow>();
    QTRY_VERIFY(iconWindow() != nullptr);
    window.reset();
    QTRY_COMPARE(iconWindow(), nullptr);
  }
};

QTEST_MAIN(TrayTest)
#include "tray_test.moc"
