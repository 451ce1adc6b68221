// On a desktop without a notification area a hidden window could not be
// brought back: minimising stays an ordinary minimise, "最小化显示" does
// nothing, and the icon comes as soon as a notification area does.
// Runs on $KESTROVA_BARE_DISPLAY, a display without one.
#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

#include "tests/support/window_controls.h"
#include "tests/support/tray_controls.h"
#include "ui/main_window/show_request.h"

using namespace kestrova::ui;
using namespace kestrova::testing;

class TrayFallbackTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (qEnvironmentVariableIsEmpty("KESTROVA_BARE_DISPLAY")) {
      QSKIP("KESTROVA_BARE_DISPLAY names no display without a notification area");
    }
    QVERIFY2(!QSystemTrayIcon::isSystemTrayAvailable(), "$KESTROVA_BARE_DISPLAY has a notification area");
  }

  void minimiseStaysAMinimise() {
    MainWindow window;
    QVERIFY(showAndWait(window));
    window.showMinimized();
    QTRY_VERIFY(window.isMinimized());
    QTest::qWait(50);  // a hide would come on the next turn of the loop
    QVERIFY(window.isVisible());
    QVERIFY(window.windowHandle()->isVisible());
    QCOMPARE(entryStates(window), kShownStates);
  }

  void hideFromTheMenuDoesNothing() {
    MainWindow window;
    QVERIFY(showAndWait(window));
    entry(window, names::kHideToTrayAction)->trigger();
    QTest::qWait(50);
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
    QCOMPARE(entryStates(window), kShownStates);
  }

  void minimisedStartIsAnOrdinaryMinimisedWindow() {
    MainWindow window;
    window.showAtStart(ShowRequest::Minimized);
    QTRY_VERIFY(window.isMinimized());
    QTest::qWait(50);
    QVERIFY(window.isVisible());
    QCOMPARE(entryStates(window), kShownStates);
  }

  // Last: it gives this display a notification area for the rest of the run.
  void iconComesWithTheNotificationArea() {
    const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
    if (trayer.isEmpty()) QSKIP("trayer is not installed");
    MainWindow window;
    QVERIFY(showAndWait(window));
    QVERIFY(!trayIcon(window)->isVisible());

    QProcess area;  // ended when it goes out of scope
    area.start(trayer, {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--align"),
                        QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                        QStringLiteral("--height"), QStringLiteral("24")});
    QVERIFY(area.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(trayIcon(window)->isVisible(), 15000);
    QTRY_VERIFY(iconWindow() != nullptr);

    window.showMinimized();  // now the window can go to the notification area
    QTRY_VERIFY(!window.isVisible());
    QCOMPARE(entryStates(window), kHiddenStates);
    emit trayIcon(window)->activated(QSystemTrayIcon::Trigger);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.isMinimized());
    area.terminate();
    area.waitForFinished();
  }
};

// The display is chosen before the application connects to one.
int main(int argc, char* argv[]) {
  const QByteArray bareDisplay = qgetenv("KESTROVA_BARE_DISPLAY");
  if (!bareDisplay.isEmpty()) qputenv("DISPLAY", bareDisplay);
  QApplication application(argc, argv);
  QApplication::setAttribute(Qt::AA_Use96Dpi, true);
  TrayFallbackTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "tray_fallback_test.moc"
