// The main window: toolbar, result list, instruction bar, the embedded
// browser, banner and status bar, and the handlers of every command on it.
// Handlers keep the names of the commands they serve and run through the
// default error display (handler_guard.h); every one ignores its sender, so
// one handler serves several commands.
#pragma once

#include <QUrl>
#include <QWidget>

#include <memory>

#include "result_list.h"
#include "show_request.h"

class ExportCommands;
class QAction;
class QDialog;
class QFileDialog;
class QLabel;
class QMenu;
class QTableView;
class QToolButton;
class QWebEngineView;

namespace kestrova::ui {

class BevelPanel;
class PanelStatusBar;
class PortalBrowser;
class ResultListModel;
class TrayIcon;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // The outer size, frame included, at the first show.
  static constexpr QSize kDesignOuterSize{644, 511};

  // `groupPortalAddress` is where "登陆QQ号" goes; the build-time address
  // unless a test points the window at a page of its own.
  explicit TForm1(QUrl groupPortalAddress = defaultGroupPortalAddress(), QWidget* parent = nullptr);
  ~TForm1() override;

  static QUrl defaultGroupPortalAddress();

  // Shows the window for the first time, as the process was asked to:
  // normal at its design size centred on the whole desktop, maximised, or
  // minimised: hidden in the notification area, or an ordinary minimised
  // window on a desktop without one.
  void showAtStart(ShowRequest request);
  // The box that "关于软件" shows modally; it must outlive the window's use of it.
  void setAboutBox(QDialog* aboutBox) { aboutBox_ = aboutBox; }

  // Command handlers.
  void SpeedButton1Click();  // "登陆QQ号": the browser goes to the group portal
  void SpeedButton2Click();  // "提取成员": capture the page text, scrape, show the count
  void SpeedButton3Click();  // "导出保存", "导出QQ全部"
  void SpeedButton5Click();  // "关于软件": the About box, modally
  void SpeedButton6Click();  // "清空数据": empty the list, count "0"
  void QQ1Click();           // "导出QQ邮箱"
  void QQ2Click();           // "导出QQ昵称"
  void N1Click();            // tray: "显示主窗口" and a click on the icon
  void N2Click();            // tray: "最小化显示" and every minimise
  void N3Click();            // tray: "登陆Tovalin网"

  // The result count into the count panel.
  void ShowCount();
  // The result list's column: the window's outer width less 20 pixels.
  void FitColumnWidth(int outerWidth);

  const ResultList& results() const { return results_; }
  // The embedded browser; null until "登陆QQ号" is first pressed.
  QWebEngineView* WebBrowser1() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void FormCreate();
  void FormResize();

  void createControls();
  void createToolbar(QWidget* toolbar);
  void createResultGrid();
  void createStatusBar();
  void createMenus();
  void createTrayIcon();
  void bindCommands();
  ExportCommands& exportCommands();
  // Gives the window the outer size `outerSize`, frame included, centred on
  // the whole desktop (all screens together).
  void placeAtStart(QSize outerSize);

  QUrl groupPortalAddress_;
  ResultList results_;
  QDialog* aboutBox_ = nullptr;

  BevelPanel* Panel3 = nullptr;
  BevelPanel* Panel1 = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QToolButton* SpeedButton2 = nullptr;
  QToolButton* SpeedButton3 = nullptr;
  QToolButton* SpeedButton6 = nullptr;
  QToolButton* SpeedButton5 = nullptr;
  QTableView* StringGrid1 = nullptr;
  ResultListModel* resultModel_ = nullptr;
  BevelPanel* Panel4 = nullptr;
  BevelPanel* Panel5 = nullptr;
  BevelPanel* Panel2 = nullptr;
  QLabel* Image1 = nullptr;
  PanelStatusBar* StatusBar1 = nullptr;
  TrayIcon* antTaskbarIcon1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* N1 = nullptr;
  QAction* N2 = nullptr;
  QAction* N3 = nullptr;
  QMenu* PopupMenu2 = nullptr;
  QAction* QQ1 = nullptr;
  QAction* QQ2 = nullptr;
  QAction* N4 = nullptr;
  ExportCommands* exportCommands_ = nullptr;  // from the first export on
  QFileDialog* SaveDialog1 = nullptr;          // the exports' dialog, from the first export on

  // Last, so that it goes first: the web view before the panel it fills.
  std::unique_ptr<PortalBrowser> browser_;
};

}  // namespace kestrova::ui
