#include "ui/browser/plugin/web_engine_portal_browser.h"

#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "capture/member_api/member_api_reader.h"
#include "capture/member_api/session_cookies.h"
#include "capture/member_page_reader.h"
#include "capture/web_page_capture.h"
#include "ui/browser/plugin/portal_page.h"
#include "ui/widgets/object_names.h"

namespace kestrova::ui {
namespace {

// The web view draws through Qt Quick. With Quick's OpenGL scene graph the
// view needs an OpenGL-backed top-level window, and Qt rebuilds the main
// window's native window (new window, unmapped and mapped again, its
// maximised and other window-manager states lost) when the view arrives in
// the raster window the program starts with. Quick's software scene graph
// draws into the window's ordinary backing store: the window stays as it is,
// and neither start-up nor sign-in loads the OpenGL driver. The engine then
// composites its pages in software, ample for the portal's text pages.
// Must run before the engine and the first Quick window start.
bool drawWithoutOpenGL() {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  return true;
}

// What the pane says once the page's renderer has ended.
QString rendererEndedText(QWebEnginePage::RenderProcessTerminationStatus status) {
  using Status = QWebEnginePage::RenderProcessTerminationStatus;
  const char* what = status == Status::CrashedTerminationStatus ? "The page's renderer process has crashed."
                     : status == Status::KilledTerminationStatus
                         ? "The page's renderer process was killed (it may have run out of memory)."
                     : status == Status::AbnormalTerminationStatus
                         ? "The page's renderer process has ended abnormally."
                         : "The page's renderer process has ended.";
  return QString::fromUtf8(what) + QStringLiteral("\n") +
         QString::fromUtf8("登陆QQ号 opens the portal again.");
}

// A member read as the window sees it, on the member API reader.
class ApiMemberRead : public GroupMemberRead {
 public:
  ApiMemberRead(QWebEnginePage& page, const SessionCookies& cookies, GroupMemberRead::Callbacks callbacks)
      : reader_(page, cookies), callbacks_(std::move(callbacks)) {
    QObject::connect(&reader_, &MemberApiReader::progressed, &reader_,
                     [this](std::size_t read, std::size_t count) { callbacks_.progressed(read, count); });
    QObject::connect(&reader_, &MemberApiReader::finished, &reader_,
                     [this] { callbacks_.finished(reader_.takeMembers()); });
    QObject::connect(&reader_, &MemberApiReader::failed, &reader_,
                     [this](const QString& message) { callbacks_.failed(message); });
  }
  ~ApiMemberRead() override { reader_.disconnect(); }

  void start() { reader_.start(); }

 private:
  MemberApiReader reader_;
  GroupMemberRead::Callbacks callbacks_;
};

}  // namespace

WebEnginePortalBrowser::WebEnginePortalBrowser(QWidget& pane)
    // A profile without a storage name is off the record.
    : profile_((drawWithoutOpenGL(), std::make_unique<QWebEngineProfile>())),
      cookies_(std::make_unique<SessionCookies>(*profile_->cookieStore())),
      view_(std::make_unique<QWebEngineView>()) {
  view_->setObjectName(QLatin1String(names::kBrowserView));
  QLayout* layout = pane.layout();
  if (layout == nullptr) {
    layout = new QVBoxLayout(&pane);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  layout->addWidget(view_.get());
  rendererEndedNotice_ = new QLabel(&pane);
  rendererEndedNotice_->setObjectName(QLatin1String(names::kRendererEndedNotice));
  rendererEndedNotice_->setAlignment(Qt::AlignCenter);
  rendererEndedNotice_->setWordWrap(true);
  rendererEndedNotice_->hide();
  layout->addWidget(rendererEndedNotice_);

  navigationWatch_.setSingleShot(true);
  QObject::connect(&navigationWatch_, &QTimer::timeout, [this] {
    if (*navigationAnswered_) return;
    // A capture waits for the page's answers, or a dialog of the page's
    // script waits further up the stack: the page goes once that is over.
    if (capture_->busy() || page_->dialogOpen()) {
      navigationWatch_.start(kBusyPageRetry);
      return;
    }
    replacePage();
    page_->load(watchedAddress_);
  });
  replacePage();
}

WebEnginePortalBrowser::~WebEnginePortalBrowser() = default;

void WebEnginePortalBrowser::replacePage() {
  QPointer<QWebEnginePage> old = page_;
  auto* page = new PortalPage(*profile_, *view_);
  page_ = page;
  capture_ = std::make_unique<WebPageCapture>(*page);
  QObject::connect(page, &QWebEnginePage::renderProcessTerminated, view_.get(),
                   [this](QWebEnginePage::RenderProcessTerminationStatus status) {
                     showRendererEnded(rendererEndedText(status));
                   });
  QObject::connect(page, &QWebEnginePage::loadFinished, view_.get(),
                   [this] { *navigationAnswered_ = true; });
  view_->setPage(page);
  if (old) {
    old->disconnect();
    delete old;  // its renderer goes with it
  }
}

void WebEnginePortalBrowser::navigate(const QUrl& address) {
  showPage();
  // The last capture went unanswered: the page is stuck and would not take
  // the navigation either.
  if (capture_->pageUnanswered()) replacePage();
  // A page that has shown nothing yet has no script that could be stuck.
  const bool showsDocument = !page_->url().isEmpty();
  if (showsDocument) {
    // A probe queued behind whatever the page's script runs now: a page
    // whose script never yields leaves it unanswered, and the navigation
    // with it.
    navigationAnswered_ = std::make_shared<bool>(false);
    watchedAddress_ = address;
    page_->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                         [answered = navigationAnswered_](const QVariant&) { *answered = true; });
  }
  page_->load(address);
  if (showsDocument) navigationWatch_.start(kNavigationAnswerWait);
}

void WebEnginePortalBrowser::capturePageText(std::function<void(PageCapture)> done) {
  capture_->capture(std::move(done));
}

void WebEnginePortalBrowser::readMemberPage(std::function<void(MemberPageReading)> done) {
  ui::readMemberPage(*page_, kMemberPageReadTimeout, std::move(done));
}

std::unique_ptr<GroupMemberRead> WebEnginePortalBrowser::readGroupMembers(GroupMemberRead::Callbacks callbacks) {
  auto read = std::make_unique<ApiMemberRead>(*page_, *cookies_, std::move(callbacks));
  read->start();
  return read;
}

void WebEnginePortalBrowser::showRendererEnded(const QString& what) {
  rendererEndedNotice_->setText(what);
  view_->hide();
  rendererEndedNotice_->show();
}

void WebEnginePortalBrowser::showPage() {
  rendererEndedNotice_->hide();
  view_->show();
}

}  // namespace kestrova::ui
