#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "application_title.h"
#include "bevel_panel.h"
#include "browser_plugin_loader.h"
#include "browser_start_check.h"
#include "build_texts.h"
#include "desktop_placement.h"
#include "error_display.h"
#include "export_commands.h"
#include "form_font.h"
#include "glyph.h"
#include "glyph_button.h"
#include "handler_guard.h"
#include "jpeg_image.h"
#include "member_scraper.h"
#include "panel_status_bar.h"
#include "portal_browser.h"
#include "portal_browser_plugin.h"
#include "result_list_model.h"
#include "tray_icon.h"

namespace kestrova::ui {
namespace {

constexpr int kToolbarHeight = 53;
constexpr int kResultGridHeight = 104;
constexpr int kInstructionBarHeight = 27;
constexpr int kBannerBarHeight = 24;
constexpr int kStatusBarHeight = 19;
constexpr int kGridRowHeight = 24;
constexpr QSize kToolButtonSize{97, 38};
constexpr int kColumnMargin = 20;  // the result list's column is the outer width less this

const char kInstruction[] = "先登录QQ—再进入群——进入通讯录—点提取成员按钮—导出保存数据";
const QColor kHintColour{0x00, 0xFF, 0x00};

BevelPanel* fixedHeightPanel(const char* name, int height, QWidget* parent) {
  auto* panel = new BevelPanel(parent);
  panel->setObjectName(QLatin1String(name));
  panel->setFixedHeight(height);
  return panel;
}

QAction* menuEntry(QMenu* menu, const char* name, const char* caption, bool enabled = true) {
  QAction* entry = menu->addAction(QString::fromUtf8(caption));
  entry->setObjectName(QLatin1String(name));
  entry->setEnabled(enabled);
  return entry;
}

}  // namespace

TForm1::TForm1(QUrl groupPortalAddress, QWidget* parent)
    : QWidget(parent), groupPortalAddress_(std::move(groupPortalAddress)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(applicationTitle() + QStringLiteral("       ") +
                 QString::fromUtf8(build_texts::kVendorCaptionAddress));
  setWindowIcon(QIcon(QStringLiteral(":/resources/kestrova.ico")));
  setFont(formFont());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);

  createControls();
  createMenus();
  createTrayIcon();
  bindCommands();
  placeAtStart(kDesignOuterSize);
  runGuarded([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

QUrl TForm1::defaultGroupPortalAddress() {
  return QUrl(QString::fromUtf8(build_texts::kGroupPortalAddress));
}

void TForm1::createControls() {
  auto* formLayout = new QVBoxLayout(this);
  formLayout->setContentsMargins(0, 0, 0, 0);
  formLayout->setSpacing(0);
  // The window has no minimum size: fixed-height parts are cut, not kept.
  formLayout->setSizeConstraint(QLayout::SetNoConstraint);

  Panel3 = new BevelPanel(this);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  formLayout->addWidget(Panel3, 1);
  auto* column = new QVBoxLayout(Panel3);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  Panel1 = fixedHeightPanel("Panel1", kToolbarHeight, Panel3);
  createToolbar(Panel1);
  column->addWidget(Panel1);

  createResultGrid();
  column->addWidget(StringGrid1);

  Panel4 = fixedHeightPanel("Panel4", kInstructionBarHeight, Panel3);
  Panel4->setCaption(QString::fromUtf8(kInstruction));
  column->addWidget(Panel4);

  // The browser comes into this pane on the first "登陆QQ号".
  Panel5 = new BevelPanel(Panel3);
  Panel5->setObjectName(QStringLiteral("Panel5"));
  (new QVBoxLayout(Panel5))->setContentsMargins(0, 0, 0, 0);
  column->addWidget(Panel5, 1);

  Panel2 = fixedHeightPanel("Panel2", kBannerBarHeight, Panel3);
  Image1 = new QLabel(Panel2);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setPixmap(QPixmap::fromImage(loadJpeg(QStringLiteral(":/resources/banner.jpg"))));
  (new QVBoxLayout(Panel2))->setContentsMargins(0, 0, 0, 0);
  Panel2->layout()->addWidget(Image1);
  column->addWidget(Panel2);

  createStatusBar();
  formLayout->addWidget(StatusBar1);
}

void TForm1::createToolbar(QWidget* toolbar) {
  struct Button {
    QToolButton*& control;
    const char* name;
    const char* caption;
    QPoint topLeft;
    const char* glyph;
  };
  const Button buttons[] = {
      {SpeedButton1, "SpeedButton1", "登陆QQ号", {8, 8}, ":/resources/login.bmp"},
      {SpeedButton2, "SpeedButton2", "提取成员", {112, 8}, ":/resources/extract.bmp"},
      {SpeedButton3, "SpeedButton3", "导出保存", {216, 8}, ":/resources/export.bmp"},
      {SpeedButton6, "SpeedButton6", "清空数据", {320, 7}, ":/resources/clear.bmp"},
      {SpeedButton5, "SpeedButton5", "关于软件", {528, 8}, ":/resources/about.bmp"},
  };
  for (const Button& button : buttons) {
    auto* control = new GlyphButton(toolbar);
    control->setObjectName(QLatin1String(button.name));
    control->setText(QString::fromUtf8(button.caption));
    control->setIcon(QIcon(loadGlyph(QLatin1String(button.glyph))));
    control->setIconSize(QSize(32, 32));
    control->setGeometry(QRect(button.topLeft, kToolButtonSize));
    button.control = control;
  }
}

void TForm1::createResultGrid() {
  resultModel_ = new ResultListModel(results_, this);
  StringGrid1 = new QTableView(Panel3);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setModel(resultModel_);
  StringGrid1->setFixedHeight(kResultGridHeight);
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid1->verticalHeader()->setMinimumSectionSize(kGridRowHeight);
  StringGrid1->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
  StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setWordWrap(false);
  StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TForm1::createStatusBar() {
  StatusBar1 = new PanelStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setFixedHeight(kStatusBarHeight);
  StatusBar1->setFont(QApplication::font());  // the system's status-bar font, not the form's
  StatusBar1->addPanel(45, Qt::AlignLeft, QStringLiteral("数量："));
  StatusBar1->addPanel(60, Qt::AlignLeft);  // the count: blank until the first extraction or clear
  StatusBar1->addPanel(PanelStatusBar::kRestOfBar, Qt::AlignHCenter,
                       QString::fromUtf8(build_texts::kVendorContactLine));
}

void TForm1::createMenus() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  N1 = menuEntry(PopupMenu1, "N1", "显示主窗口", /*enabled=*/false);
  N2 = menuEntry(PopupMenu1, "N2", "最小化显示");
  N3 = menuEntry(PopupMenu1, "N3", "登陆Tovalin网");

  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
  QQ1 = menuEntry(PopupMenu2, "QQ1", "导出QQ邮箱");
  QQ2 = menuEntry(PopupMenu2, "QQ2", "导出QQ昵称");
  N4 = menuEntry(PopupMenu2, "N4", "导出QQ全部");
}

// In the notification area from now until the window goes, before the
// window is ever shown.
void TForm1::createTrayIcon() {
  antTaskbarIcon1 = new TrayIcon(windowIcon(), applicationTitle(), PopupMenu1, this);
  antTaskbarIcon1->setObjectName(QStringLiteral("antTaskbarIcon1"));
}

void TForm1::bindCommands() {
  connectHandler(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
  connectHandler(SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
  connectHandler(SpeedButton3, &QToolButton::clicked, this, &TForm1::SpeedButton3Click);
  connectHandler(SpeedButton5, &QToolButton::clicked, this, &TForm1::SpeedButton5Click);
  connectHandler(SpeedButton6, &QToolButton::clicked, this, &TForm1::SpeedButton6Click);
  connectHandler(QQ1, &QAction::triggered, this, &TForm1::QQ1Click);
  connectHandler(QQ2, &QAction::triggered, this, &TForm1::QQ2Click);
  connectHandler(N4, &QAction::triggered, this, &TForm1::SpeedButton3Click);
  connectHandler(N1, &QAction::triggered, this, &TForm1::N1Click);
  connectHandler(N2, &QAction::triggered, this, &TForm1::N2Click);
  connectHandler(N3, &QAction::triggered, this, &TForm1::N3Click);
  connectHandler(antTaskbarIcon1, &TrayIcon::clicked, this, &TForm1::N1Click);
  connect(StringGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    PopupMenu2->popup(StringGrid1->viewport()->mapToGlobal(at));
  });
}

void TForm1::placeAtStart(QSize outerSize) {
  resizeOuter(*this, outerSize);
  centreOnDesktop(*this);
}

void TForm1::showAtStart(ShowRequest request) {
  create();  // where the platform knows the frame before the first show, placeAtStart uses it
  placeAtStart(kDesignOuterSize);
  switch (request) {
    case ShowRequest::Maximized:
      showMaximized();
      break;
    case ShowRequest::Minimized:
      if (QSystemTrayIcon::isSystemTrayAvailable()) {
        // The minimise path without showing: it ends in N2Click, and the
        // program starts as its icon alone.
        setWindowState(windowState() | Qt::WindowMinimized);
      } else {
        showMinimized();
      }
      break;
    case ShowRequest::Normal:
      show();
      break;
  }
}

QWebEngineView* TForm1::WebBrowser1() const { return browser_ ? browser_->view() : nullptr; }

void TForm1::FormCreate() {
  // Every minimise of the window ends in N2Click: see changeEvent.
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::ToolTipBase, kHintColour);
  QApplication::setPalette(palette);
  QPalette toolTips = QToolTip::palette();
  toolTips.setColor(QPalette::ToolTipBase, kHintColour);
  QToolTip::setPalette(toolTips);

  FitColumnWidth(frameGeometry().width());
}

void TForm1::FormResize() { FitColumnWidth(frameGeometry().width()); }

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  runGuarded([this] { FormResize(); });
}

void TForm1::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !isMinimized()) return;
  // Hidden on the next turn of the event loop, once the minimise has run its
  // course, not from inside the window's own state change.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (isMinimized()) runGuarded([this] { N2Click(); });
      },
      Qt::QueuedConnection);
}

void TForm1::FitColumnWidth(int outerWidth) {
  StringGrid1->setColumnWidth(0, std::max(0, outerWidth - kColumnMargin));
}

void TForm1::ShowCount() {
  StatusBar1->setPanelText(1, QString::number(results_.resultCount()));
}

void TForm1::SpeedButton1Click() {
  if (!browser_) {
    if (const std::string problem = browserStartProblem(); !problem.empty()) {
      throw std::runtime_error(problem);
    }
    browser_ = portalBrowserPlugin().createBrowser(*Panel5);
  }
  browser_->navigate(groupPortalAddress_);
}

// No browser yet, no document and a document without a body end the
// command quietly; a document that is no HTML document and a failure of the
// engine end it with an error.
void TForm1::SpeedButton2Click() {
  if (!browser_) return;
  const PageCapture capture = browser_->capturePageText();
  if (const std::string error = captureErrorText(capture); !error.empty()) throw std::runtime_error(error);
  if (capture.outcome != PageCapture::Outcome::BodyText) return;
  resultModel_->appendRows([&] { scrapeMembers(capture.bodyText, results_); });
  ShowCount();
}

void TForm1::SpeedButton6Click() {
  resultModel_->clear();
  ShowCount();
}

void TForm1::SpeedButton5Click() {
  if (aboutBox_ != nullptr) aboutBox_->exec();
}

void TForm1::SpeedButton3Click() { exportCommands().SpeedButton3Click(); }
void TForm1::QQ1Click() { exportCommands().QQ1Click(); }
void TForm1::QQ2Click() { exportCommands().QQ2Click(); }

// Built on the first export: a file dialog takes longer to build than the
// rest of the window, and nobody sees it before then. Kept from then on, so
// every export finds the dialog as the last one left it.
ExportCommands& TForm1::exportCommands() {
  if (exportCommands_ == nullptr) {
    exportCommands_ = new ExportCommands(this, results_, showError);
    SaveDialog1 = exportCommands_->saveDialog1();
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
  }
  return *exportCommands_;
}

// The window carries its own taskbar button: showing and hiding it shows and
// hides the button with it. A minimised window is restored before it is
// shown, not after: a window shown minimised and restored at once can be
// minimised again by the window system's late report of the minimised map.
void TForm1::N1Click() {
  N2->setEnabled(true);
  N1->setEnabled(false);
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);  // normal or maximised again
  show();  // back on the screen and the taskbar, with everything in it
  raise();
  activateWindow();
}

// Without a notification area a hidden window could never be brought back:
// there a minimise stays a minimise and "最小化显示" does nothing.
void TForm1::N2Click() {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  N2->setEnabled(false);
  N1->setEnabled(true);
  hide();  // off the taskbar and off the screen
}

void TForm1::N3Click() {
  QDesktopServices::openUrl(QUrl(QString::fromUtf8(build_texts::kVendorSiteAddress)));
}

}  // namespace kestrova::ui
