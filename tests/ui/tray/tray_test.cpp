// Minimise to the notification area, on a display that has one (trayer): the
// window and its taskbar presence go, the icon and its menu bring them back
// as they were. Runs without a window manager and under one (openbox, with a
// notification area of the test's own); there the window manager answers
// in its own time, so the checks wait for what they expect.
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <memory>

#include "kestrova/build_texts.h"
#include "tests/support/notification_area.h"
#include "tests/support/opened_urls.h"
#include "tests/support/tray_controls.h"
#include "tests/support/window_controls.h"
#include "tests/support/window_manager_display.h"
#include "ui/main_window/panel_status_bar.h"
#include "ui/main_window/show_request.h"

using namespace kestrova::ui;

using namespace kestrova::testing;

namespace {

enum class HideBy { Minimise, Menu };
enum class BringBackBy { IconClick, Menu };

// Neither the widget nor its native window is shown: no window on the
// screen and no button on the taskbar; and a window manager has let go of
// it, as a user's click would find it.
bool goneFromTheDesktop(const MainWindow& window) {
  return !window.isVisible() && (window.windowHandle() == nullptr || !window.windowHandle()->isVisible()) &&
         releasedByWindowManager(window);
}

// Where a start as `request` puts the window, frame included: a window
// manager gives a maximised window the desktop's work area; without one
// the window keeps the design size and place it was given before.
QRect startingPlace(const MainWindow& window, ShowRequest request) {
  if (request == ShowRequest::Maximized && underWindowManager()) return window.screen()->availableGeometry();
  const QRect desktop = window.screen()->virtualGeometry();
  const QSize outer = MainWindow::kDesignOuterSize;
  return QRect(desktop.topLeft() + QPoint((desktop.width() - outer.width()) / 2, (desktop.height() - outer.height()) / 2),
               outer);
}

}  // namespace

Q_DECLARE_METATYPE(HideBy)
Q_DECLARE_METATYPE(BringBackBy)

class TrayTest : public QObject {
  Q_OBJECT

 public:
  static void initMain() { chooseTestDisplay(); }

 private slots:
  void initTestCase() {
    if (windowManagerDisplayMissing()) QSKIP("KESTROVA_WM_DISPLAY names no display with a window manager");
    if (underWindowManager()) {
      if (!notificationArea_.start()) QSKIP("trayer is not installed");
      QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 15000);
    }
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
    const ShowRequest start = maximised ? ShowRequest::Maximized : ShowRequest::Normal;
    window.showAtStart(start);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.isMaximized(), maximised);
    const QRect placeBefore = startingPlace(window, start);
    QTRY_COMPARE(outerPlace(window), placeBefore);
    QTest::mouseClick(control<QToolButton>(window, names::kClearButton), Qt::LeftButton);  // count "0"

    if (hideBy == HideBy::Minimise) {
      // The minimise box is the window manager's, where there is one.
      if (underWindowManager()) {
        QVERIFY(minimiseThroughWindowManager(window));
      } else {
        window.showMinimized();  // what the minimise box asks of the window
      }
    } else {
      entry(window, names::kHideToTrayAction)->trigger();
    }
    QTRY_VERIFY(goneFromTheDesktop(window));
    QCOMPARE(entryStates(window), kHiddenStates);
    // Minimised stays minimised while hidden; "最小化显示" only hides. A
    // window manager drops the states of a window that it no longer shows.
    if (!underWindowManager()) QCOMPARE(window.isMinimized(), hideBy == HideBy::Minimise);
    QVERIFY(trayIcon(window)->isVisible());
    QCOMPARE(trayIcon(window)->toolTip(), QString::fromUtf8(kestrova::build_texts::kApplicationTitle));

    if (bringBackBy == BringBackBy::IconClick) {
      emit trayIcon(window)->activated(QSystemTrayIcon::Trigger);
    } else {
      entry(window, names::kShowMainWindowAction)->trigger();
    }
    const auto checkBackAsItWas = [&] {
      QVERIFY(window.isVisible());
      QTRY_VERIFY(!window.isMinimized());
      QTRY_COMPARE(window.isMaximized(), maximised);
      QTRY_COMPARE(outerPlace(window), placeBefore);
      QCOMPARE(entryStates(window), kShownStates);
      QCOMPARE(control<PanelStatusBar>(window, names::kStatusBar)->panelText(1), QStringLiteral("0"));
    };
    checkBackAsItWas();
    // Qt's X11 window goes on taking a window it once minimised itself for
    // iconic until a window manager marks it mapped; with none here, the
    // state report that follows the map of a maximised window would minimise
    // it again. So without a window manager that case is checked as the
    // click leaves it.
    if (maximised && hideBy == HideBy::Minimise && !underWindowManager()) return;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    checkBackAsItWas();
  }

  void clickWhileShownChangesNothing() {
    MainWindow window;
    window.showAtStart(ShowRequest::Normal);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect placeBefore = startingPlace(window, ShowRequest::Normal);
    QTRY_COMPARE(outerPlace(window), placeBefore);
    emit trayIcon(window)->activated(QSystemTrayIcon::Trigger);
    QTest::qWait(50);
    QVERIFY(window.isVisible());
    QCOMPARE(outerPlace(window), placeBefore);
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
    QTRY_COMPARE(outerPlace(window), startingPlace(window, ShowRequest::Normal));
    QCOMPARE(entryStates(window), kShownStates);
  }

  // The vendor site entry hands the vendor's site to the desktop, whether the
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

 private:
  NotificationArea notificationArea_;  // under a window manager: the test's own
};

QTEST_MAIN(TrayTest)
#include "tray_test.moc"
