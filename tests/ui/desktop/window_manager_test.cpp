// The windows and the tray as a user meets them on a desktop with a window
// manager (openbox) and a notification area (trayer): the frame counts in the
// outer sizes, the first sign-in leaves the window as it is, and the window
// can always be reached again.
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>

#include <functional>

#include "tests/support/test_pages.h"
#include "tests/support/tray_controls.h"
#include "tests/support/window_controls.h"
#include "tests/support/window_driver.h"
#include "ui/about_box/about_box.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/show_request.h"
#include "ui/result_grid/result_grid_view.h"

using namespace kestrova::ui;
using namespace kestrova::testing;

namespace {

// A notification area of the test's own, so that a test can take it away.
class NotificationArea {
 public:
  bool start() {
    const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
    if (trayer.isEmpty()) return false;
    process_.start(trayer, {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--align"),
                            QStringLiteral("right"), QStringLiteral("--widthtype"),
                            QStringLiteral("request"), QStringLiteral("--height"), QStringLiteral("24")});
    return process_.waitForStarted();
  }
  void end() {
    process_.terminate();
    process_.waitForFinished();
  }
  ~NotificationArea() { end(); }

 private:
  QProcess process_;
};

// The window manager's own minimise, as its title-bar button asks for it.
bool minimiseFromOutside(const QWidget& window) {
  return QProcess::execute(QStringLiteral("xdotool"),
                           {QStringLiteral("windowminimize"), QString::number(window.winId())}) == 0;
}

QPoint desktopCentreFor(QSize outer, const QScreen& screen) {
  const QRect desktop = screen.virtualGeometry();
  return desktop.topLeft() + QPoint((desktop.width() - outer.width()) / 2, (desktop.height() - outer.height()) / 2);
}

// The window shown, then minimised by the window manager into the
// notification area once its icon is there.
bool shownThenMinimisedToTheTray(MainWindow& window) {
  if (!QTest::qWaitFor([&] { return trayIcon(window)->isVisible() && iconWindow() != nullptr; }, 15000)) {
    return false;
  }
  window.showAtStart(ShowRequest::Normal);
  return QTest::qWaitForWindowExposed(&window) && minimiseFromOutside(window) &&
         QTest::qWaitFor([&] { return !window.isVisible(); });
}

void pressAndRelease(QWidget& iconWindow, Qt::MouseButton button, const std::function<void()>& betweenChecks) {
  const QPoint middle = iconWindow.rect().center();
  QTest::mousePress(&iconWindow, button, {}, middle);
  betweenChecks();
  QTest::mouseRelease(&iconWindow, button, {}, middle);
}

}  // namespace

class WindowManagerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (qEnvironmentVariableIsEmpty("KESTROVA_WM_DISPLAY")) {
      QSKIP("KESTROVA_WM_DISPLAY names no display with a window manager (scripts/test starts one)");
    }
  }

  void outerSizesIncludeTheFrame() {
    MainWindow window;
    AboutBox aboutBox(&window);
    window.showAtStart(ShowRequest::Normal);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY2(window.frameGeometry().size() != window.size(), "no window manager frames the window");
    QCOMPARE(window.frameGeometry().size(), MainWindow::kDesignOuterSize);
    QCOMPARE(window.frameGeometry().topLeft(), desktopCentreFor(MainWindow::kDesignOuterSize, *window.screen()));
    QCOMPARE(control<ResultGridView>(window, names::kResultGrid)->columnWidth(0), 624);

    QTimer::singleShot(0, &aboutBox, [&] {
      QVERIFY(QTest::qWaitForWindowExposed(&aboutBox));
      aboutBox.close();
    });
    QRect aboutPlace;
    connect(&aboutBox, &QDialog::finished, this, [&] { aboutPlace = aboutBox.frameGeometry(); });
    aboutBox.exec();
    QCOMPARE(aboutPlace.size(), AboutBox::kDesignOuterSize);
    QCOMPARE(aboutPlace.topLeft(), desktopCentreFor(AboutBox::kDesignOuterSize, *window.screen()));
  }

  void firstSignInKeepsTheWindow_data() {
    QTest::addColumn<ShowRequest>("request");
    QTest::newRow("normal") << ShowRequest::Normal;
    QTest::newRow("maximised") << ShowRequest::Maximized;
  }
  void firstSignInKeepsTheWindow() {
    QFETCH(ShowRequest, request);
    MainWindow window(testPage("member-page.html"));
    window.showAtStart(request);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.isMaximized(), request == ShowRequest::Maximized);
    QTest::qWait(200);  // the window manager's last word on the place
    const WId nativeWindow = window.winId();
    const QWindow* handle = window.windowHandle();
    const QRect place = window.frameGeometry();

    bool unexposed = false;
    connect(window.windowHandle(), &QWindow::visibleChanged, this, [&](bool visible) {
      if (!visible) unexposed = true;
    });
    QTest::mouseClick(control<QToolButton>(window, names::kSignInButton), Qt::LeftButton);
    QVERIFY(browserView(window) != nullptr);
    QSignalSpy loaded(browserView(window)->page(), &QWebEnginePage::loadFinished);
    QVERIFY(loaded.wait(30000));
    QTest::qWait(200);

    QCOMPARE(window.winId(), nativeWindow);
    QCOMPARE(window.windowHandle(), handle);
    QVERIFY(!unexposed);
    QCOMPARE(window.isMaximized(), request == ShowRequest::Maximized);
    QCOMPARE(window.frameGeometry(), place);
  }

  void clickAndMenuComeOnTheRelease() {
    NotificationArea area;
    if (!area.start()) QSKIP("trayer is not installed");
    MainWindow window;
    QVERIFY(shownThenMinimisedToTheTray(window));

    pressAndRelease(*iconWindow(), Qt::LeftButton, [&] {
      QTest::qWait(100);
      QVERIFY2(!window.isVisible(), "the press alone brought the window back");
    });
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(entryStates(window), kShownStates);

    auto* menu = control<QMenu>(window, names::kTrayMenu);
    pressAndRelease(*iconWindow(), Qt::RightButton, [&] {
      QTest::qWait(100);
      QVERIFY2(!menu->isVisible(), "the press alone opened the menu");
    });
    QTRY_VERIFY(menu->isVisible());
    menu->close();
  }

  void windowComesBackWhenTheNotificationAreaGoes() {
    NotificationArea area;
    if (!area.start()) QSKIP("trayer is not installed");
    MainWindow window;
    QVERIFY(shownThenMinimisedToTheTray(window));

    area.end();
    QTRY_VERIFY(window.isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.isMinimized());
    QCOMPARE(entryStates(window), kShownStates);
  }

  // A modal dialog blocks the tray icon as well: the window is minimised as
  // an ordinary window, which the window manager can bring back.
  void minimiseWithADialogOpenStaysAMinimise() {
    NotificationArea area;
    if (!area.start()) QSKIP("trayer is not installed");
    MainWindow window;
    QTRY_VERIFY_WITH_TIMEOUT(trayIcon(window)->isVisible(), 15000);
    window.showAtStart(ShowRequest::Normal);
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QMessageBox dialog(QMessageBox::Critical, QStringLiteral("Kestrova"), QStringLiteral("error"),
                       QMessageBox::Ok, &window);
    bool minimisedNotHidden = false;
    QTimer::singleShot(0, &dialog, [&] {
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      QVERIFY(minimiseFromOutside(window));
      QTRY_VERIFY(window.isMinimized());
      QTest::qWait(200);  // time for a wrong hide to the tray
      minimisedNotHidden = window.isVisible() && entryStates(window) == kShownStates;
      dialog.accept();
    });
    dialog.exec();
    QVERIFY(minimisedNotHidden);
  }
};

// The display is chosen before the application connects to one.
int main(int argc, char* argv[]) {
  const QByteArray wmDisplay = qgetenv("KESTROVA_WM_DISPLAY");
  if (!wmDisplay.isEmpty()) qputenv("DISPLAY", wmDisplay);
  QApplication application(argc, argv);
  QApplication::setAttribute(Qt::AA_Use96Dpi, true);
  WindowManagerTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_manager_test.moc"
