// The main window: toolbar, result list, instruction bar, the embedded
// browser, banner and status bar, and the handlers of every command on it.
// Each handler is named for what it does; every one ignores its sender, so
// one handler serves several commands. The toolbar's and the result list's
// commands run one at a time as jobs of the window's command runner
// (ui/commands/command_runner.h), whose failures go to the default error
// display; the tray's run through the handler guard (handler_guard.h).
#pragma once

#include <QUrl>
#include <QWidget>

#include <memory>

#include "extract/result_list.h"
#include "ui/main_window/show_request.h"

class QAction;
class QDialog;
class QLabel;
class QMenu;

namespace kestrova::ui {

class BevelPanel;
class CommandRunner;
class ExportCommands;
class PanelStatusBar;
class PortalBrowser;
class ResultGridView;
class ResultListModel;
class TrayIcon;

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  // The outer size, frame included, at the first show.
  static constexpr QSize kDesignOuterSize{644, 511};

  // `groupPortalAddress` is where "登陆QQ号" goes; the build-time address
  // unless a test points the window at a page of its own.
  explicit MainWindow(QUrl groupPortalAddress = defaultGroupPortalAddress(), QWidget* parent = nullptr);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  static QUrl defaultGroupPortalAddress();

  // Shows the window for the first time, as the process was asked to:
  // normal at its design size centred on the whole desktop, maximised, or
  // minimised: hidden in the notification area, or an ordinary minimised
  // window on a desktop without one. Under an X11 window manager this
  // happens once it has told the window's frame, from the event loop.
  void showAtStart(ShowRequest request);

  // Command handlers. Those of the toolbar and the result list start their
  // job and return; one that is asked for while another command runs does
  // nothing (its controls are disabled meanwhile).
  void signIn();           // "登陆QQ号": the browser goes to the group portal
  void extractMembers();   // "提取成员": capture the page text, scrape, else read today's member
                           // page or the group through the member API; show the count
  void exportAll();        // "导出保存", "导出QQ全部"
  void showAbout();        // "关于软件": the About box, modal to the window (made on first use)
  void clearResults();     // "清空数据": empty the list, count "0"
  void exportEmails();     // "导出QQ邮箱"
  void exportNicknames();  // "导出QQ昵称"
  void showMainWindow();   // tray: "显示主窗口" and a click on the icon
  void hideToTray();       // tray: "最小化显示" and every minimise
  void openVendorSite();   // tray: the vendor site entry (a build text)

  const ResultList& results() const;

  // What runs the window's commands: whether one runs, and its end.
  CommandRunner& commands() const { return *commands_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  // A close asked for while a command runs cancels it and closes the window
  // once it has ended.
  void closeEvent(QCloseEvent* event) override;

 private:
  // The result count into the count panel.
  void showCount();
  // The result list's column: the window's outer width less 20 pixels.
  void fitColumnWidth(int outerWidth);
  // The result list's column from the window's outer width of the moment.
  void fitColumnToWindow();
  void showIfHiddenInTray();
  // Whether a window that blocks the whole program, the icon included, is open.
  static bool applicationModalWindowOpen();
  // The dialogs open on this window, owners first.
  QList<QWidget*> openDialogs() const;

  void createControls();
  void createToolbar(QWidget* toolbar);
  // An entry of `menu` that runs `handler`; one of the result list's may not
  // start while another command runs.
  QAction* addMenuEntry(QMenu* menu, const char* name, const char* caption, void (MainWindow::*handler)());
  void createResultGrid();
  void createStatusBar();
  void createMenus();
  void createTrayIcon();
  void bindCommands();
  ExportCommands& exportCommands();
  // Gives the window the outer size `outerSize`, frame included, centred on
  // the whole desktop (all screens together).
  void placeAtStart(QSize outerSize);
  void placeAndShow(ShowRequest request);

  QUrl groupPortalAddress_;
  CommandRunner* commands_ = nullptr;
  bool closeWhenIdle_ = false;  // a close came while a command ran
  QDialog* aboutBox_ = nullptr;  // from the first "关于软件" on

  BevelPanel* clientPanel_ = nullptr;
  BevelPanel* toolbar_ = nullptr;
  ResultGridView* resultView_ = nullptr;
  ResultListModel* resultModel_ = nullptr;
  BevelPanel* instructionBar_ = nullptr;
  BevelPanel* browserPane_ = nullptr;
  BevelPanel* bannerBar_ = nullptr;
  QLabel* banner_ = nullptr;
  PanelStatusBar* statusBar_ = nullptr;
  TrayIcon* trayIcon_ = nullptr;
  QMenu* trayMenu_ = nullptr;
  QAction* showWindowEntry_ = nullptr;
  QAction* hideToTrayEntry_ = nullptr;
  QMenu* resultMenu_ = nullptr;
  ExportCommands* exportCommands_ = nullptr;  // from the first export on
  // Whether the window was maximised when it went to the tray: an X11
  // window manager drops the state of a window that is not mapped.
  bool hiddenMaximised_ = false;

  // Last, so that it goes first: the web view before the panel it fills.
  // The command runner goes before it, with a job that may read its page.
  std::unique_ptr<PortalBrowser> browser_;
};

}  // namespace kestrova::ui
