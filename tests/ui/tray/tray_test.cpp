// Minimise to the notification area, on a display that has one (trayer): the
// window and its taskbar presence go, the icon and its menu bring them back
// as they were.
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <memory>

#include "panel_status_bar.h"
#include "show_request.h"
#include "tray_controls.h"
#include "window_controls.h"

using namespace kestrova::ui;

using kestrova::testing::showAndWait;

namespace {

enum class HideBy { Minimise, Menu };
enum class BringBackBy { IconClick, Menu };

// Neither the widget nor its native window is shown: no window on the
// screen and no button on the taskbar.
bool goneFromTheDesktop(const TForm1& form) {
  return !form.isVisible() && (form.windowHandle() == nullptr || !form.windowHandle()->isVisible());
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
    TForm1 form;
    QSystemTrayIcon* icon = trayIcon(form);
    QVERIFY(icon->isVisible());
    QCOMPARE(icon->toolTip(), QStringLiteral("『Kestrova』 V2.0"));
    QCOMPARE(icon->icon().cacheKey(), form.windowIcon().cacheKey());
    QCOMPARE(icon->contextMenu(), control<QMenu>(form, "PopupMenu1"));
    QCOMPARE(entryStates(form), kShownStates);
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
    TForm1 form;
    if (maximised) {
      form.showMaximized();
    } else {
      form.show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(control<QToolButton>(form, "SpeedButton6"), Qt::LeftButton);  // count "0"
    const QRect placeBefore = form.frameGeometry();

    if (hideBy == HideBy::Minimise) {
      form.showMinimized();  // what the minimise box asks of the window
    } else {
      entry(form, "N2")->trigger();
    }
    QTRY_VERIFY(goneFromTheDesktop(form));
    QCOMPARE(entryStates(form), kHiddenStates);
    // Minimised stays minimised while hidden; "最小化显示" only hides.
    QCOMPARE(form.isMinimized(), hideBy == HideBy::Minimise);
    QVERIFY(trayIcon(form)->isVisible());
    QCOMPARE(trayIcon(form)->toolTip(), QStringLiteral("『Kestrova』 V2.0"));

    if (bringBackBy == BringBackBy::IconClick) {
      emit trayIcon(form)->activated(QSystemTrayIcon::Trigger);
    } else {
      entry(form, "N1")->trigger();
    }
    const auto checkBackAsItWas = [&] {
      QVERIFY(form.isVisible());
      QVERIFY(!form.isMinimized());
      QCOMPARE(form.isMaximized(), maximised);
      QCOMPARE(form.frameGeometry(), placeBefore);
      QCOMPARE(entryStates(form), kShownStates);
      QCOMPARE(control<PanelStatusBar>(form, "StatusBar1")->panelText(1), QStringLiteral("0"));
    };
    checkBackAsItWas();
    // Qt's X11 window goes on taking a window it once minimised itself for
    // iconic until a window manager marks it mapped; with none here, the
    // state report that follows the map of a maximised window would minimise
    // it again. So that case is checked as the click leaves it.
    if (maximised && hideBy == HideBy::Minimise) return;
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    checkBackAsItWas();
  }

  void clickWhileShownChangesNothing() {
    TForm1 form;
    QVERIFY(showAndWait(form));
    const QRect placeBefore = form.frameGeometry();
    emit trayIcon(form)->activated(QSystemTrayIcon::Trigger);
    QTest::qWait(50);
    QVERIFY(form.isVisible());
    QCOMPARE(form.frameGeometry(), placeBefore);
    QCOMPARE(entryStates(form), kShownStates);
  }

  // The platform reports a double click as a click and then a double click:
  // the window comes back once and stays.
  void doubleClickShowsOnce() {
    TForm1 form;
    QVERIFY(showAndWait(form));
    entry(form, "N2")->trigger();
    QTRY_VERIFY(goneFromTheDesktop(form));

    emit trayIcon(form)->activated(QSystemTrayIcon::DoubleClick);  // its second half alone does nothing
    QTest::qWait(50);
    QVERIFY(goneFromTheDesktop(form));

    emit trayIcon(form)->activated(QSystemTrayIcon::Trigger);
    emit trayIcon(form)->activated(QSystemTrayIcon::DoubleClick);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::qWait(50);
    QVERIFY(form.isVisible());
    QCOMPARE(entryStates(form), kShownStates);
  }

  // The real mouse on the icon's window: a double click brings the window
  // back once, a right click opens the tray menu.
  void iconWindowTakesTheMouse() {
    TForm1 form;
    QVERIFY(showAndWait(form));
    entry(form, "N2")->trigger();
    QTRY_VERIFY(goneFromTheDesktop(form));
    QTRY_VERIFY_WITH_TIMEOUT(iconWindow() != nullptr, 2000);
    QWindow* icon = iconWindow()->windowHandle();
    if (icon == nullptr) QSKIP("the platform's notification area gives the icon no window of its own");

    QTest::mouseDClick(icon, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::qWait(50);
    QVERIFY(form.isVisible());
    QCOMPARE(entryStates(form), kShownStates);

    auto* menu = control<QMenu>(form, "PopupMenu1");
    QTest::mouseClick(icon, Qt::RightButton);
    QTRY_VERIFY(menu->isVisible());
    menu->hide();
  }

  // A start as "minimised" leaves only the icon; its click shows the window at
  // its starting size and place.
  void minimisedStartIsTheIconAlone() {
    TForm1 form;
    form.showAtStart(ShowRequest::Minimized);
    QTRY_COMPARE(entryStates(form), kHiddenStates);
    QVERIFY(goneFromTheDesktop(form));
    QVERIFY(trayIcon(form)->isVisible());

    emit trayIcon(form)->activated(QSystemTrayIcon::Trigger);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(!form.isMinimized());
    QCOMPARE(form.frameGeometry().size(), TForm1::kDesignOuterSize);
    const QRect desktop = form.screen()->virtualGeometry();
    QCOMPARE(form.frameGeometry().topLeft(),
             desktop.topLeft() + QPoint((desktop.width() - TForm1::kDesignOuterSize.width()) / 2,
                                        (desktop.height() - TForm1::kDesignOuterSize.height()) / 2));
    QCOMPARE(entryStates(form), kShownStates);
  }

  void closingTheWindowTakesTheIconAway() {
    auto form = std::make_unique<TForm1>();
    QTRY_VERIFY(iconWindow() != nullptr);
    form.reset();
    QTRY_COMPARE(iconWindow(), nullptr);
  }
};

QTEST_MAIN(TrayTest)
#include "tray_test.moc"
