// The windows and the tray as a user meets them on a desktop with a window
// manager (openbox) and a notification area (trayer): the frame counts in the
// outer sizes, the first sign-in leaves the window as it is, the window can
// always be reached again, whatever dialog is open, and a run leaves nothing
// in the user's home.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>

#include <cstring>
#include <functional>
#include <optional>
#include <utility>

#include "app/application_setup.h"
#include "app/nothing_kept.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/files_under.h"
#include "tests/support/notification_area.h"
#include "tests/support/test_pages.h"
#include "tests/support/tray_controls.h"
#include "tests/support/window_controls.h"
#include "tests/support/window_driver.h"
#include "tests/support/window_manager_close.h"
#include "tests/support/window_manager_display.h"
#include "ui/about_box/about_box.h"
#include "ui/commands/command_runner.h"
#include "ui/errors/error_display.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/show_request.h"
#include "ui/result_grid/result_grid_view.h"
#include "ui/windowing/frame_margins.h"

using namespace kestrova::app;
using namespace kestrova::ui;
using namespace kestrova::testing;

namespace {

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
  return QTest::qWaitForWindowExposed(&window) && minimiseThroughWindowManager(window) &&
         QTest::qWaitFor([&] { return !window.isVisible(); });
}

void pressAndRelease(QWidget& iconWindow, Qt::MouseButton button, const std::function<void()>& betweenChecks) {
  const QPoint middle = iconWindow.rect().center();
  QTest::mousePress(&iconWindow, button, {}, middle);
  betweenChecks();
  QTest::mouseRelease(&iconWindow, button, {}, middle);
}

// A left click on the entry `name` of an open menu, delivered as the window
// system delivers it, so that a modal dialog that blocked the menu would
// swallow it.
void clickEntry(QMenu& menu, const char* name) {
  const QRect place = menu.actionGeometry(control<QAction>(menu, name));
  QTest::mouseClick(menu.windowHandle(), Qt::LeftButton, {}, place.center());
}

// Opens the tray menu with the icon's right button and clicks its entry
// `name`; false when the menu does not come up.
bool chooseFromTrayMenu(const MainWindow& window, const char* name) {
  auto* menu = control<QMenu>(window, names::kTrayMenu);
  pressAndRelease(*iconWindow(), Qt::RightButton, [] {});
  if (!QTest::qWaitFor([menu] { return menu->isVisible(); }) || !QTest::qWaitForWindowExposed(menu)) return false;
  clickEntry(*menu, name);
  return true;
}

// The program's dialogs, each opened as its command opens it; the replace
// prompt is the save dialog's question before it replaces a file. The error
// boxes: one raised while the main window is active, one raised while
// another window has the focus, and the one that follows a yes to the
// replace prompt when the file cannot be written.
enum class ProgramDialog { About, Save, Error, ErrorElsewhere, ReplacePrompt, ErrorAfterReplace };

// The open save dialog, once it is on the screen.
QFileDialog* openSaveDialog() {
  QFileDialog* dialog = nullptr;
  if (!QTest::qWaitFor([&] { return (dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())); }) ||
      !QTest::qWaitForWindowExposed(dialog)) {
    return nullptr;
  }
  return dialog;
}

// In the open save dialog: names the existing file `path` and saves, which
// asks before replacing it; `whileAsked` runs while the question is open
// and answers it. Then cancels the dialog, which any answer but yes leaves
// open.
void saveOverAnExistingFile(const QString& path, const std::function<void()>& whileAsked) {
  QFileDialog* dialog = openSaveDialog();
  QVERIFY(dialog != nullptr);
  DialogAnswers::saveAs(path).act(*dialog);
  QVERIFY(QTest::qWaitFor([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; }));
  whileAsked();
  QTRY_VERIFY(QApplication::activeModalWidget() == dialog);
  dialog->reject();
}

// In the open save dialog: names the existing read-only file `path`, saves
// and says yes to the replace prompt; the write fails with an error box.
void saveOverAReadOnlyFile(const QString& path) {
  QFileDialog* dialog = openSaveDialog();
  QVERIFY(dialog != nullptr);
  QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  DialogAnswers answerYes({DialogAnswers::confirmReplace()});
  DialogAnswers::saveAs(path).act(*dialog);
  QTRY_VERIFY(answerYes.allGiven());
  QTRY_VERIFY(!dialog->isVisible());
}

// Runs `then` once a modal dialog is up, from within that dialog's own event
// loop, however late the dialog comes (the About box's first showing waits
// for the window manager).
void onceADialogIsOpen(QObject& context, const std::function<void()>& then) {
  auto* poll = new QTimer(&context);
  QObject::connect(poll, &QTimer::timeout, [poll, then] {
    if (QApplication::activeModalWidget() == nullptr) return;
    poll->stop();
    poll->deleteLater();
    then();
  });
  poll->start(10);
}

// Opens `dialog` and runs `whileOpen` in it once it is up.
void openDialog(MainWindow& window, ProgramDialog dialog, const std::function<void()>& whileOpen,
                const QString& existingFile) {
  if (dialog == ProgramDialog::ReplacePrompt) {
    onceADialogIsOpen(window, [existingFile, whileOpen] { saveOverAnExistingFile(existingFile, whileOpen); });
  } else if (dialog == ProgramDialog::ErrorAfterReplace) {
    onceADialogIsOpen(window, [existingFile, whileOpen, &window] {
      saveOverAReadOnlyFile(existingFile);
      onceADialogIsOpen(window, whileOpen);  // the error box
    });
  } else {
    onceADialogIsOpen(window, whileOpen);
  }
  switch (dialog) {
    case ProgramDialog::About:
      click(window, names::kAboutButton);
      break;
    case ProgramDialog::Save:
    case ProgramDialog::ReplacePrompt:
    case ProgramDialog::ErrorAfterReplace:
      click(window, names::kExportButton);
      break;
    case ProgramDialog::Error:
      showError(QStringLiteral("The file could not be written"));
      break;
    case ProgramDialog::ErrorElsewhere: {
      // Another window has the focus when the box comes.
      auto* elsewhere = new QWidget(nullptr, Qt::Window);
      elsewhere->setAttribute(Qt::WA_DeleteOnClose);
      elsewhere->show();
      elsewhere->activateWindow();
      QTRY_COMPARE(QApplication::activeWindow(), elsewhere);
      showError(QStringLiteral("The file could not be written"));
      elsewhere->close();
      break;
    }
  }
}

const QMetaObject& classOf(ProgramDialog dialog) {
  switch (dialog) {
    case ProgramDialog::About:
      return AboutBox::staticMetaObject;
    case ProgramDialog::Save:
      return QFileDialog::staticMetaObject;
    case ProgramDialog::Error:
    case ProgramDialog::ErrorElsewhere:
    case ProgramDialog::ReplacePrompt:
    case ProgramDialog::ErrorAfterReplace:
      break;
  }
  return QMessageBox::staticMetaObject;
}

// The frame an About box knows of when it is first shown.
class FrameAtFirstShow : public QObject {
 public:
  std::optional<QMargins> frame;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && !frame) {
      if (auto* box = qobject_cast<AboutBox*>(watched)) frame = windowFrameMargins(*box);
    }
    return false;
  }
};

// On the screen and not minimised.
bool onScreen(const QWidget& window) {
  return window.isVisible() && !window.isMinimized() && window.windowHandle() != nullptr &&
         window.windowHandle()->isExposed();
}

const char kExportAndCloseOption[] = "--export-and-close";
const char kErrorWhileInTheTrayOption[] = "--error-while-in-the-tray";
const char kCloseWhileWaitingOption[] = "--close-while-waiting";
const char kExportFileName[] = "members.csv";

// The run that the home test starts in a process of its own, set up as the
// program's main() sets itself up: signs in to the member page, extracts,
// exports through the save dialog into the home and closes the window
// through the window manager. Its status says how far it got.
int exportAndClose(int argc, char* argv[]) {
  keepNothingBeyondTheRun();
  QApplication application(argc, argv);
  setUpApplication();
  MainWindow window(memberPage());
  window.showAtStart(ShowRequest::Normal);
  if (!QTest::qWaitForWindowExposed(&window) || !signIn(window)) return 2;
  click(window, names::kExtractButton);
  if (window.results().isEmpty()) return 3;
  DialogAnswers answers({DialogAnswers::saveAs(QDir::home().filePath(QLatin1String(kExportFileName)))});
  click(window, names::kExportButton);
  if (!answers.allGiven()) return 4;
  QTimer::singleShot(0, &window, [&] { requestCloseAsWindowManager(window); });
  return QApplication::exec();
}

// A page whose script never yields once it has loaded (its title says
// when): the capture of its text waits until its time runs out.
QUrl stuckPage(const QTemporaryDir& folder) {
  const QString path = folder.filePath(QStringLiteral("stuck.html"));
  QFile page(path);
  if (!page.open(QIODevice::WriteOnly)) return {};
  page.write("<!DOCTYPE html><html><body><p>busy</p><script>"
             "addEventListener('load', () => setTimeout(() => {"
             "  document.title = 'stuck';"
             "  setTimeout(() => { for (;;) {} }, 0);"
             "}, 0));"
             "</script></body></html>");
  return QUrl::fromLocalFile(path);
}

// The statuses of the two runs below, past the ordinary 0 of a run that the
// application ended on its own.
enum RunStatus { kSurvived = 7, kSetUpFailed = 2, kListLost = 3, kBoxNotOwned = 4, kBoxOnCloseMissing = 5 };

// The window with the member page's rows, then browsed to a page that does
// not answer, and its extraction started; false when that fails.
bool extractedThenWaiting(MainWindow& window, const QTemporaryDir& folder) {
  window.showAtStart(ShowRequest::Normal);
  if (!QTest::qWaitForWindowExposed(&window) || !signIn(window)) return false;
  click(window, names::kExtractButton);
  if (window.results().resultCount() != 4 || !browseTo(window, stuckPage(folder))) return false;
  // The title comes just before the script stops answering: whatever is
  // asked of the page from now on waits behind it.
  if (!QTest::qWaitFor([&] { return browserView(window)->title() == QLatin1String("stuck"); })) return false;
  QTest::mouseClick(control<QToolButton>(window, names::kExtractButton), Qt::LeftButton);
  return window.commands().busy();
}

// Run in a process of its own, under the application's own event loop: the
// window goes to the tray while 提取成员 waits on a page that does not
// answer; the error box that follows belongs to the window, and its OK
// leaves the program running with its list. Ends with kSurvived when it
// does.
int errorWhileInTheTray(int argc, char* argv[]) {
  QApplication application(argc, argv);
  setUpApplication();
  QTemporaryDir folder;
  MainWindow window(memberPage());
  if (!QTest::qWaitFor([&] { return trayIcon(window)->isVisible() && iconWindow() != nullptr; }, 15000) ||
      !extractedThenWaiting(window, folder) || !minimiseThroughWindowManager(window) ||
      !QTest::qWaitFor([&] { return !window.isVisible(); })) {
    return kSetUpFailed;
  }
  int status = 0;
  auto* lookForTheBox = new QTimer(&window);
  QObject::connect(lookForTheBox, &QTimer::timeout, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(top);
      if (box == nullptr || !box->isVisible()) continue;
      lookForTheBox->stop();
      status = box->parentWidget() == &window && box->windowModality() == Qt::WindowModal ? kSurvived : kBoxNotOwned;
      box->button(QMessageBox::Ok)->click();
      // Still running a while later, with the list: the run ends here.
      QTimer::singleShot(1000, &window, [&] {
        QCoreApplication::exit(window.results().resultCount() == 4 ? status : kListLost);
      });
    }
  });
  lookForTheBox->start(50);
  return QApplication::exec();
}

// Run in a process of its own: the window manager's close comes while
// 提取成员 waits on a page that does not answer. The command ends, the window
// closes and the program ends (status 0), long before the wait would have
// run out.
int closeWhileWaiting(int argc, char* argv[]) {
  QApplication application(argc, argv);
  setUpApplication();
  QTemporaryDir folder;
  MainWindow window(memberPage());
  if (!extractedThenWaiting(window, folder)) return kSetUpFailed;
  QTimer::singleShot(0, &window, [&] { requestCloseAsWindowManager(window); });
  // Had the close been dropped, the run would go on: this ends it otherwise.
  QTimer::singleShot(60000, &window, [] { QCoreApplication::exit(kSurvived); });
  return QApplication::exec();
}

// Runs this test program with `option` and gives its status and output.
std::pair<int, QString> runAlone(const char* option) {
  QProcess run;
  run.setProcessChannelMode(QProcess::MergedChannels);
  run.start(QCoreApplication::applicationFilePath(), {QLatin1String(option)});
  if (!run.waitForFinished(180000)) return {-1, QStringLiteral("did not end")};
  const int status = run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1;
  return {status, QString::fromLocal8Bit(run.readAll())};
}

}  // namespace

class WindowManagerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (!underWindowManager()) {
      QSKIP("KESTROVA_WM_DISPLAY names no display with a window manager (scripts/test starts one)");
    }
  }

  // The window and the About box come up at their outer sizes, centred,
  // placed before they appear: the box, made by the window's first click,
  // is shown once the window manager has told its frame, not moved after.
  void outerSizesIncludeTheFrame() {
    MainWindow window;
    window.showAtStart(ShowRequest::Normal);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY2(window.frameGeometry().size() != window.size(), "no window manager frames the window");
    QCOMPARE(window.frameGeometry().size(), MainWindow::kDesignOuterSize);
    QCOMPARE(window.frameGeometry().topLeft(), desktopCentreFor(MainWindow::kDesignOuterSize, *window.screen()));
    QCOMPARE(control<ResultGridView>(window, names::kResultGrid)->columnWidth(0), 624);

    FrameAtFirstShow frameAtShow;
    QApplication::instance()->installEventFilter(&frameAtShow);
    QRect aboutPlace;
    QTimer answer;  // runs inside the box's own event loop
    connect(&answer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<AboutBox*>(QApplication::activeModalWidget());
      if (box == nullptr || box->windowHandle() == nullptr || !box->windowHandle()->isExposed()) return;
      aboutPlace = box->frameGeometry();
      box->reject();
    });
    answer.start(20);
    click(window, names::kAboutButton);
    QTRY_VERIFY(aboutPlace.isValid());
    QVERIFY(frameAtShow.frame.has_value());
    QVERIFY2(!frameAtShow.frame->isNull(), "the About box was shown before its frame was known");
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

  // A maximised window comes back from the tray maximised, over the work
  // area, whether the menu or the window manager's minimise took it there
  // and whether the menu or the icon's click brings it back.
  void maximisedWindowComesBackMaximised_data() {
    QTest::addColumn<bool>("minimised");  // else hidden by "最小化显示"
    QTest::addColumn<bool>("clicked");    // else brought back by "显示主窗口"
    for (const bool minimised : {false, true}) {
      for (const bool clicked : {false, true}) {
        QTest::addRow("%s, %s", minimised ? "minimised" : "最小化显示", clicked ? "icon click" : "显示主窗口")
            << minimised << clicked;
      }
    }
  }
  void maximisedWindowComesBackMaximised() {
    QFETCH(bool, minimised);
    QFETCH(bool, clicked);
    NotificationArea area;
    if (!area.start()) QSKIP("trayer is not installed");
    MainWindow window;
    QTRY_VERIFY_WITH_TIMEOUT(trayIcon(window)->isVisible() && iconWindow() != nullptr, 15000);
    window.showAtStart(ShowRequest::Maximized);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect workArea = window.screen()->availableGeometry();
    QTRY_COMPARE(outerPlace(window), workArea);

    if (minimised) {
      QVERIFY(minimiseThroughWindowManager(window));
    } else {
      QVERIFY(chooseFromTrayMenu(window, names::kHideToTrayAction));
    }
    QTRY_VERIFY(!window.isVisible() && releasedByWindowManager(window));
    if (clicked) {
      pressAndRelease(*iconWindow(), Qt::LeftButton, [] {});
    } else {
      QVERIFY(chooseFromTrayMenu(window, names::kShowMainWindowAction));
    }
    QTRY_VERIFY(onScreen(window));
    QTRY_VERIFY(window.isMaximized());
    QTRY_COMPARE(outerPlace(window), workArea);
    QCOMPARE(entryStates(window), kShownStates);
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

  // The program's dialogs block the main window alone: the icon brings the
  // window back with its dialog, and its menu opens and acts, whichever
  // dialog is open.
  void trayAnswersWhileADialogIsOpen_data() {
    QTest::addColumn<ProgramDialog>("dialog");
    QTest::newRow("About box") << ProgramDialog::About;
    QTest::newRow("save dialog") << ProgramDialog::Save;
    QTest::newRow("error box") << ProgramDialog::Error;
    QTest::newRow("replace prompt") << ProgramDialog::ReplacePrompt;
    QTest::newRow("error box, another window active") << ProgramDialog::ErrorElsewhere;
    QTest::newRow("error box after the replace prompt") << ProgramDialog::ErrorAfterReplace;
  }
  void trayAnswersWhileADialogIsOpen() {
    QFETCH(ProgramDialog, dialog);
    NotificationArea area;
    if (!area.start()) QSKIP("trayer is not installed");
    MainWindow window(memberPage());
    QTRY_VERIFY_WITH_TIMEOUT(trayIcon(window)->isVisible() && iconWindow() != nullptr, 15000);
    window.showAtStart(ShowRequest::Normal);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (dialog == ProgramDialog::Save || dialog == ProgramDialog::ReplacePrompt ||
        dialog == ProgramDialog::ErrorAfterReplace) {  // an export needs rows
      QVERIFY(signIn(window));
      click(window, names::kExtractButton);
      QVERIFY(!window.results().isEmpty());
    }
    QTRY_COMPARE(QApplication::activeWindow(), &window);

    QTemporaryDir folder;
    const QString existingFile = folder.filePath(QStringLiteral("members.csv"));
    QVERIFY(QFile(existingFile).open(QIODevice::WriteOnly));

    bool done = false;
    openDialog(window, dialog, [&] { useTheTrayWhileOpen(window, dialog, done); }, existingFile);
    QTRY_VERIFY(done);  // the About box's first showing waits for its frame
  }

  // The first click on the icon after a minimised start brings the window
  // back, every time, at the outer size and place of a normal start.
  void firstClickAfterAMinimisedStartShowsTheWindow() {
    NotificationArea area;
    if (!area.start()) QSKIP("trayer is not installed");
    for (int start = 1; start <= 3; ++start) {
      MainWindow window;
      QTRY_VERIFY_WITH_TIMEOUT(trayIcon(window)->isVisible() && iconWindow() != nullptr, 15000);
      window.showAtStart(ShowRequest::Minimized);
      QTest::qWait(200);
      QVERIFY(!window.isVisible());
      QCOMPARE(entryStates(window), kHiddenStates);

      pressAndRelease(*iconWindow(), Qt::LeftButton, [] {});
      QTRY_VERIFY2(onScreen(window), qPrintable(QStringLiteral("start %1").arg(start)));
      QTest::qWait(300);  // time for a late minimise by the window manager
      QVERIFY2(onScreen(window), qPrintable(QStringLiteral("start %1: gone again").arg(start)));
      QCOMPARE(entryStates(window), kShownStates);
      QCOMPARE(window.frameGeometry().size(), MainWindow::kDesignOuterSize);
      QCOMPARE(window.frameGeometry().topLeft(), desktopCentreFor(MainWindow::kDesignOuterSize, *window.screen()));
    }
  }

  // A dialog that blocks the whole program blocks the icon as well: the
  // window is minimised as an ordinary window, which the window manager can
  // bring back.
  void minimiseWithAnApplicationModalDialogStaysAMinimise() {
    NotificationArea area;
    if (!area.start()) QSKIP("trayer is not installed");
    MainWindow window;
    QTRY_VERIFY_WITH_TIMEOUT(trayIcon(window)->isVisible(), 15000);
    window.showAtStart(ShowRequest::Normal);
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QMessageBox dialog(QMessageBox::Critical, QStringLiteral("Kestrova"), QStringLiteral("error"),
                       QMessageBox::Ok, &window);
    dialog.setWindowModality(Qt::ApplicationModal);
    bool minimisedNotHidden = false;
    QTimer::singleShot(0, &dialog, [&] {
      const auto closeDialog = qScopeGuard([&] { dialog.accept(); });
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      QTRY_COMPARE(QApplication::activeWindow(), &dialog);  // the window manager has it in hand
      QVERIFY(minimiseThroughWindowManager(window));
      QTRY_VERIFY(window.isMinimized());
      QTest::qWait(200);  // time for a wrong hide to the tray
      minimisedNotHidden = window.isVisible() && entryStates(window) == kShownStates;
    });
    dialog.exec();
    QVERIFY(minimisedNotHidden);
  }

  // An error box that comes while the window is in the tray belongs to the
  // window; its OK ends neither the program nor the list.
  void errorWhileInTheTrayKeepsTheProgramAndItsList() {
    NotificationArea area;
    if (!area.start()) QSKIP("trayer is not installed");
    const auto [status, output] = runAlone(kErrorWhileInTheTrayOption);
    QVERIFY2(status == kSurvived, qPrintable(QStringLiteral("status %1: %2").arg(status).arg(output)));
  }

  // The window manager's close during a wait ends the program.
  void closeDuringAWaitEndsTheProgram() {
    const auto [status, output] = runAlone(kCloseWhileWaitingOption);
    QVERIFY2(status == 0, qPrintable(QStringLiteral("status %1: %2").arg(status).arg(output)));
  }

  // A run that exported through the save dialog and was closed as a user
  // closes it leaves no settings or data in the home (the user's settings
  // and data folders, where Qt and the engine would put theirs).
  void nothingOfARunStaysInTheHome() {
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
      environment.remove(QLatin1String(folder));
    }
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(), {QLatin1String(kExportAndCloseOption)});
    QVERIFY(run.waitForFinished(180000));
    const QString output = QString::fromLocal8Bit(run.readAll());
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
             qPrintable(QStringLiteral("status %1: %2").arg(run.exitCode()).arg(output)));

    QVERIFY(QFileInfo::exists(home.filePath(QLatin1String(kExportFileName))));
    for (const QString& file : filesUnder(home.path())) qInfo("in the home: %s", qPrintable(file));
    QCOMPARE(filesUnder(home.filePath(QStringLiteral(".config"))), QStringList());
    QCOMPARE(filesUnder(home.filePath(QStringLiteral(".local/share"))), QStringList());
  }

 private:
  // Runs while `dialog` is open: the window takes no input, a minimise takes
  // both to the tray, the icon's click brings both back with the dialog
  // above, and the icon's menu hides and shows both. Closes the dialog.
  void useTheTrayWhileOpen(MainWindow& window, ProgramDialog kind, bool& done) {
    QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog != nullptr);
    const auto closeDialog = qScopeGuard([dialog] { dialog->reject(); });
    QCOMPARE(dialog->metaObject()->className(), classOf(kind).className());
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    auto* clearButton = control<QToolButton>(window, names::kClearButton);
    QSignalSpy cleared(clearButton, &QToolButton::clicked);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      clearButton->mapTo(&window, clearButton->rect().center()));
    QCOMPARE(cleared.count(), 0);

    QVERIFY(minimiseThroughWindowManager(window));
    QTRY_VERIFY(!window.isVisible());
    QTRY_VERIFY(!onScreen(*dialog));
    QCOMPARE(entryStates(window), kHiddenStates);

    pressAndRelease(*iconWindow(), Qt::LeftButton, [] {});
    QTRY_VERIFY(onScreen(window));
    QTRY_VERIFY(onScreen(*dialog));
    QTRY_COMPARE(QApplication::activeWindow(), dialog);
    QCOMPARE(QApplication::activeModalWidget(), dialog);
    QCOMPARE(entryStates(window), kShownStates);

    QVERIFY(chooseFromTrayMenu(window, names::kHideToTrayAction));
    QTRY_VERIFY(!window.isVisible());
    QTRY_VERIFY(!onScreen(*dialog));

    QVERIFY(chooseFromTrayMenu(window, names::kShowMainWindowAction));
    QTRY_VERIFY(onScreen(window));
    QTRY_VERIFY(onScreen(*dialog));
    QTRY_COMPARE(QApplication::activeWindow(), dialog);
    done = true;
  }
};

// The display is chosen before the application connects to one.
int main(int argc, char* argv[]) {
  chooseTestDisplay();
  if (argc >= 2 && std::strcmp(argv[1], kExportAndCloseOption) == 0) return exportAndClose(1, argv);
  if (argc >= 2 && std::strcmp(argv[1], kErrorWhileInTheTrayOption) == 0) return errorWhileInTheTray(1, argv);
  if (argc >= 2 && std::strcmp(argv[1], kCloseWhileWaitingOption) == 0) return closeWhileWaiting(1, argv);
  QApplication application(argc, argv);
  QApplication::setAttribute(Qt::AA_Use96Dpi, true);
  WindowManagerTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_manager_test.moc"
