#include "ui/main_window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QResizeEvent>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "kestrova/build_texts.h"
#include "ui/about_box/about_box.h"
#include "ui/browser/browser_plugin_loader.h"
#include "ui/browser/browser_start_check.h"
#include "ui/browser/portal_browser.h"
#include "ui/browser/portal_browser_plugin.h"
#include "ui/commands/command_job.h"
#include "ui/commands/command_runner.h"
#include "ui/errors/error_display.h"
#include "ui/errors/handler_guard.h"
#include "ui/export_commands/export_commands.h"
#include "ui/main_window/extract_members_job.h"
#include "ui/main_window/glyph_button.h"
#include "ui/main_window/panel_status_bar.h"
#include "ui/main_window/toolbar_buttons.h"
#include "ui/pictures/glyph.h"
#include "ui/result_grid/result_grid_view.h"
#include "ui/result_grid/result_list_model.h"
#include "ui/tray/tray_icon.h"
#include "ui/widgets/bevel_panel.h"
#include "ui/widgets/object_names.h"
#include "ui/widgets/window_font.h"
#include "ui/windowing/application_title.h"
#include "ui/windowing/desktop_placement.h"
#include "ui/windowing/frame_margins.h"

namespace kestrova::ui {
namespace {

constexpr int kToolbarHeight = 53;
constexpr int kResultGridHeight = 104;
constexpr int kInstructionBarHeight = 27;
constexpr int kBannerBarHeight = 24;
constexpr int kStatusBarHeight = 19;
constexpr int kGridRowHeight = 24;
constexpr int kColumnMargin = 20;  // the result list's column is the outer width less this

const char kInstruction[] = "先登录QQ—再进入群——进入通讯录—点提取成员按钮—导出保存数据";

BevelPanel* fixedHeightPanel(const char* name, int height, QWidget* parent) {
  auto* panel = new BevelPanel(parent);
  panel->setObjectName(QLatin1String(name));
  panel->setFixedHeight(height);
  return panel;
}

// "关于软件": the box shown modal to the window; the command ends when the
// box is closed. A box shown for the first time waits for the window manager
// to tell the frame it will draw (a fifth of a second at most), so that it
// appears in its place, not where the window system puts a new window and
// then moved.
class ShowAboutJob : public CommandJob {
 public:
  ShowAboutJob(QDialog& box, bool firstShowing) : box_(box), firstShowing_(firstShowing) {
    connect(&box_, &QDialog::finished, this, [this] { finish(); });
  }

  // The window closes: so does the box, or it is not shown at all.
  void cancel() override {
    if (box_.isVisible()) box_.reject();
    finish();
  }

 protected:
  void start() override {
    if (!firstShowing_) return box_.open();
    afterFrameIsKnown(box_, [job = QPointer<ShowAboutJob>(this)] {
      if (job && !job->hasEnded()) job->box_.open();
    });
  }

 private:
  QDialog& box_;
  bool firstShowing_;
};

}  // namespace

MainWindow::MainWindow(QUrl groupPortalAddress, QWidget* parent)
    : QWidget(parent),
      groupPortalAddress_(std::move(groupPortalAddress)),
      commands_(new CommandRunner(this)) {
  setObjectName(QLatin1String(names::kMainWindow));
  // Every box the program shows belongs to this window and blocks it alone,
  // also while it is hidden in the tray or minimised.
  setErrorBoxOwner(this);
  setWindowTitle(applicationTitle() + QStringLiteral("       ") +
                 QString::fromUtf8(build_texts::kVendorCaptionAddress));
  setWindowIcon(QIcon(QStringLiteral(":/resources/kestrova.ico")));
  setFont(windowFont());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);

  createControls();
  createMenus();
  createTrayIcon();
  bindCommands();
  placeAtStart(kDesignOuterSize);
  // Sized before it is shown: the column follows from the first size on.
  fitColumnToWindow();
}

// The command under way, which may read the browser's page, goes first.
MainWindow::~MainWindow() { delete commands_; }

const ResultList& MainWindow::results() const { return resultModel_->results(); }

QUrl MainWindow::defaultGroupPortalAddress() {
  return QUrl(QString::fromUtf8(build_texts::kGroupPortalAddress));
}

void MainWindow::createControls() {
  auto* windowLayout = new QVBoxLayout(this);
  windowLayout->setContentsMargins(0, 0, 0, 0);
  windowLayout->setSpacing(0);
  // The window has no minimum size: fixed-height parts are cut, not kept.
  windowLayout->setSizeConstraint(QLayout::SetNoConstraint);

  clientPanel_ = new BevelPanel(this);
  clientPanel_->setObjectName(QLatin1String(names::kClientPanel));
  windowLayout->addWidget(clientPanel_, 1);
  auto* column = new QVBoxLayout(clientPanel_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  toolbar_ = fixedHeightPanel(names::kToolbar, kToolbarHeight, clientPanel_);
  createToolbar(toolbar_);
  column->addWidget(toolbar_);

  createResultGrid();
  column->addWidget(resultView_);

  instructionBar_ = fixedHeightPanel(names::kInstructionBar, kInstructionBarHeight, clientPanel_);
  instructionBar_->setCaption(QString::fromUtf8(kInstruction));
  column->addWidget(instructionBar_);

  // The browser comes into this pane on the first "登陆QQ号".
  browserPane_ = new BevelPanel(clientPanel_);
  browserPane_->setObjectName(QLatin1String(names::kBrowserPane));
  (new QVBoxLayout(browserPane_))->setContentsMargins(0, 0, 0, 0);
  column->addWidget(browserPane_, 1);

  bannerBar_ = fixedHeightPanel(names::kBannerBar, kBannerBarHeight, clientPanel_);
  banner_ = new QLabel(bannerBar_);
  banner_->setObjectName(QLatin1String(names::kBanner));
  banner_->setAlignment(Qt::AlignCenter);
  banner_->setPixmap(QPixmap(QStringLiteral(":/resources/banner.jpg")));
  (new QVBoxLayout(bannerBar_))->setContentsMargins(0, 0, 0, 0);
  bannerBar_->layout()->addWidget(banner_);
  column->addWidget(bannerBar_);

  createStatusBar();
  windowLayout->addWidget(statusBar_);
}

// Every toolbar command is one no other command may overlap.
void MainWindow::createToolbar(QWidget* toolbar) {
  for (const ToolbarButton& button : kToolbarButtons) {
    auto* control = new GlyphButton(toolbar);
    control->setObjectName(QLatin1String(button.name));
    control->setText(QString::fromUtf8(button.caption));
    control->setIcon(QIcon(loadGlyph(QLatin1String(button.glyph))));
    control->setIconSize(kToolButtonGlyphSize);
    control->setGeometry(QRect(button.topLeft, kToolButtonSize));
    connectHandler(control, &GlyphButton::clicked, this, button.command);
    commands_->addExclusiveControl(control);
  }
}

QAction* MainWindow::addMenuEntry(QMenu* menu, const char* name, const char* caption,
                                  void (MainWindow::*handler)()) {
  QAction* entry = menu->addAction(QString::fromUtf8(caption));
  entry->setObjectName(QLatin1String(name));
  connectHandler(entry, &QAction::triggered, this, handler);
  if (menu == resultMenu_) commands_->addExclusiveControl(entry);
  return entry;
}

void MainWindow::createResultGrid() {
  resultModel_ = new ResultListModel(this);
  resultView_ = new ResultGridView(kGridRowHeight, clientPanel_);
  resultView_->setObjectName(QLatin1String(names::kResultGrid));
  resultView_->setModel(resultModel_);
  resultView_->setFixedHeight(kResultGridHeight);
  resultView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  resultView_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  resultView_->setSelectionBehavior(QAbstractItemView::SelectItems);
  resultView_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  resultView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  resultView_->setContextMenuPolicy(Qt::CustomContextMenu);
}

void MainWindow::createStatusBar() {
  statusBar_ = new PanelStatusBar(this);
  statusBar_->setObjectName(QLatin1String(names::kStatusBar));
  statusBar_->setFixedHeight(kStatusBarHeight);
  statusBar_->setFont(QApplication::font());  // the system's status-bar font, not the window's
  statusBar_->addPanel(45, Qt::AlignLeft, QStringLiteral("数量："));
  statusBar_->addPanel(60, Qt::AlignLeft);  // the count: blank until the first extraction or clear
  statusBar_->addPanel(PanelStatusBar::kRestOfBar, Qt::AlignHCenter,
                       QString::fromUtf8(build_texts::kVendorContactLine));
}

void MainWindow::createMenus() {
  trayMenu_ = new QMenu(this);
  trayMenu_->setObjectName(QLatin1String(names::kTrayMenu));
  showWindowEntry_ = addMenuEntry(trayMenu_, names::kShowMainWindowAction, "显示主窗口", &MainWindow::showMainWindow);
  showWindowEntry_->setEnabled(false);
  hideToTrayEntry_ = addMenuEntry(trayMenu_, names::kHideToTrayAction, "最小化显示", &MainWindow::hideToTray);
  addMenuEntry(trayMenu_, names::kVendorSiteAction, build_texts::kVendorSiteEntry, &MainWindow::openVendorSite);

  resultMenu_ = new QMenu(this);
  resultMenu_->setObjectName(QLatin1String(names::kResultMenu));
  addMenuEntry(resultMenu_, names::kExportEmailsAction, "导出QQ邮箱", &MainWindow::exportEmails);
  addMenuEntry(resultMenu_, names::kExportNicknamesAction, "导出QQ昵称", &MainWindow::exportNicknames);
  addMenuEntry(resultMenu_, names::kExportAllAction, "导出QQ全部", &MainWindow::exportAll);
}

// In the notification area from now until the window goes, before the
// window is ever shown.
void MainWindow::createTrayIcon() {
  trayIcon_ = new TrayIcon(windowIcon(), applicationTitle(), trayMenu_, this);
  trayIcon_->setObjectName(QLatin1String(names::kTrayIcon));
}

// The toolbar's and the menus' commands are bound where they are made.
void MainWindow::bindCommands() {
  connect(commands_, &CommandRunner::failed, this, [](const QString& message) { showError(message); });
  // How far a long read has come ("41/1427") stands in the count panel.
  connect(commands_, &CommandRunner::progress, this,
          [this](const QString& text) { statusBar_->setPanelText(1, text); });
  connect(commands_, &CommandRunner::busyChanged, this, [this](bool busy) {
    if (!busy && std::exchange(closeWhenIdle_, false)) close();
  });
  connectHandler(trayIcon_, &TrayIcon::clicked, this, &MainWindow::showMainWindow);
  connectHandler(trayIcon_, &TrayIcon::areaLost, this, &MainWindow::showIfHiddenInTray);
  connect(resultView_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    resultMenu_->popup(resultView_->viewport()->mapToGlobal(at));
  });
}

void MainWindow::placeAtStart(QSize outerSize) {
  resizeOuter(*this, outerSize);
  centreOnDesktop(*this);
}

// Placed and shown once the window manager has told the frame it will
// draw: sized and centred by its outer size, without a correction after it
// appears.
void MainWindow::showAtStart(ShowRequest request) {
  afterFrameIsKnown(*this, [this, request] { placeAndShow(request); });
}

void MainWindow::placeAndShow(ShowRequest request) {
  placeAtStart(kDesignOuterSize);
  switch (request) {
    case ShowRequest::Maximized:
      showMaximized();
      break;
    case ShowRequest::Minimized:
      // Where the icon can bring it back, the program starts as its icon
      // alone: straight where a minimise ends. The window is never given
      // the minimised state it was not shown in: taking that state back
      // would map the window on the spot, before show() gives the window
      // manager its place and size, and the window manager would take it
      // for a window that starts minimised again.
      if (QSystemTrayIcon::isSystemTrayAvailable()) {
        hideToTray();
      } else {
        showMinimized();
      }
      break;
    case ShowRequest::Normal:
      show();
      break;
  }
}

// The outer width with the frame the window manager draws now (a maximised
// window may have none at its sides).
void MainWindow::fitColumnToWindow() {
  const QMargins frame = windowFrameMargins(*this);
  fitColumnWidth(width() + frame.left() + frame.right());
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fitColumnToWindow();
}

void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !isMinimized()) return;
  // Hidden on the next turn of the event loop, once the minimise has run its
  // course: a window hidden from inside its own state change stays on the
  // desktop. The program's dialogs block this window alone, and the icon
  // brings it back with them; a dialog that blocks the whole program blocks
  // the icon too, and with it open the minimise stays an ordinary one that
  // the desktop can undo.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (isMinimized() && !applicationModalWindowOpen()) runGuarded([this] { hideToTray(); });
      },
      Qt::QueuedConnection);
}

bool MainWindow::applicationModalWindowOpen() {
  const QWidgetList windows = QApplication::topLevelWidgets();
  return std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
    return window->isVisible() && window->windowModality() == Qt::ApplicationModal;
  });
}

// The window manager's close, Alt+F4 or a signal's: a command under way is
// asked to end (an export being written is finished, never cut), and the
// window closes once it has.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (!commands_->busy()) return QWidget::closeEvent(event);
  event->ignore();
  closeWhenIdle_ = true;
  commands_->cancel();
}

// Top-level dialogs whose chain of owners leads to this window, owners
// before the dialogs they own.
QList<QWidget*> MainWindow::openDialogs() const {
  const auto ownerOf = [](const QWidget* window) -> const QWidget* {
    return window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr;
  };
  std::vector<std::pair<int, QWidget*>> found;  // (how far from this window, dialog)
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->windowType() != Qt::Dialog || !window->isVisible()) continue;
    int distance = 1;
    const QWidget* owner = ownerOf(window);
    for (; owner != nullptr && owner != this; owner = ownerOf(owner)) ++distance;
    if (owner == this) found.emplace_back(distance, window);
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& one, const auto& other) { return one.first < other.first; });
  QList<QWidget*> dialogs;
  for (const auto& [distance, dialog] : found) dialogs.append(dialog);
  return dialogs;
}

void MainWindow::fitColumnWidth(int outerWidth) {
  resultView_->setColumnWidth(0, std::max(0, outerWidth - kColumnMargin));
}

void MainWindow::showCount() {
  statusBar_->setPanelText(1, QString::number(results().resultCount()));
}

void MainWindow::signIn() {
  commands_->run([this] {
    if (!browser_) {
      if (const std::string problem = browserStartProblem(); !problem.empty()) {
        throw std::runtime_error(problem);
      }
      browser_ = portalBrowserPlugin().createBrowser(*browserPane_);
    }
    browser_->navigate(groupPortalAddress_);
  });
}

void MainWindow::extractMembers() {
  commands_->run(std::make_unique<ExtractMembersJob>(browser_.get(), *resultModel_, [this] { showCount(); }));
}

void MainWindow::clearResults() {
  commands_->run([this] {
    resultModel_->clear();
    showCount();
  });
}

// Built on first use, as nobody sees it before; one box serves the rest of
// the run, so it keeps its place and its visited links.
void MainWindow::showAbout() {
  if (commands_->busy()) return;
  const bool firstShowing = aboutBox_ == nullptr;
  if (firstShowing) aboutBox_ = new AboutBox(this);
  commands_->run(std::make_unique<ShowAboutJob>(*aboutBox_, firstShowing));
}

void MainWindow::exportAll() { commands_->run(exportCommands().exportAll()); }
void MainWindow::exportEmails() { commands_->run(exportCommands().exportEmails()); }
void MainWindow::exportNicknames() { commands_->run(exportCommands().exportNicknames()); }

// Built on the first export: a file dialog takes longer to build than the
// rest of the window, and nobody sees it before then. Kept from then on, so
// every export finds the dialog as the last one left it.
ExportCommands& MainWindow::exportCommands() {
  if (exportCommands_ == nullptr) {
    exportCommands_ = new ExportCommands(this, results());
    exportCommands_->saveDialog()->setObjectName(QLatin1String(names::kSaveDialog));
  }
  return *exportCommands_;
}

// The window carries its own taskbar button: showing and hiding it shows and
// hides the button with it. A minimised window is restored before it is
// shown, not after: a window shown minimised and restored at once can be
// minimised again by the window system's late report of the minimised map.
// A window that went to the tray maximised comes back maximised, whatever
// the window manager made of its state while it was away.
void MainWindow::showMainWindow() {
  hideToTrayEntry_->setEnabled(true);
  showWindowEntry_->setEnabled(false);
  Qt::WindowStates state = windowState() & ~Qt::WindowMinimized;
  if (std::exchange(hiddenMaximised_, false)) state |= Qt::WindowMaximized;
  if (state != windowState()) setWindowState(state);
  show();  // back on the screen and the taskbar, with everything in it
  raise();
  // Its dialogs come back above it, and the last one, which blocks the
  // others, takes the input.
  const QList<QWidget*> dialogs = openDialogs();
  for (QWidget* dialog : dialogs) {
    if (dialog->isMinimized()) dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
    dialog->show();
    dialog->raise();
  }
  (dialogs.isEmpty() ? this : dialogs.last())->activateWindow();
}

// Without a notification area a hidden window could never be brought back:
// there a minimise stays a minimise and "最小化显示" does nothing.
void MainWindow::hideToTray() {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  hideToTrayEntry_->setEnabled(false);
  showWindowEntry_->setEnabled(true);
  // Minimised from maximised, the state holds both.
  if (isVisible()) hiddenMaximised_ = windowState().testFlag(Qt::WindowMaximized);
  hide();  // off the taskbar and off the screen
  // Its dialogs go with it, minimised rather than hidden: hiding a dialog
  // would end its modal showing, and with it the command that waits on it.
  for (QWidget* dialog : openDialogs()) dialog->showMinimized();
}

// A window hidden in a notification area that has gone could never be
// brought back: it comes back on its own.
void MainWindow::showIfHiddenInTray() {
  if (showWindowEntry_->isEnabled()) showMainWindow();
}

void MainWindow::openVendorSite() {
  QDesktopServices::openUrl(QUrl(QString::fromUtf8(build_texts::kVendorSiteAddress)));
}

}  // namespace kestrova::ui
