#include "ui/browser/plugin/web_engine_portal_browser.h"

#include <QLayout>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "ui/browser/web_page_capture.h"
#include "ui/common/object_names.h"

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

}  // namespace

WebEnginePortalBrowser::WebEnginePortalBrowser(QWidget& pane)
    // A profile without a storage name is off the record.
    : profile_((drawWithoutOpenGL(), std::make_unique<QWebEngineProfile>())),
      view_(std::make_unique<QWebEngineView>()) {
  auto* page = new QWebEnginePage(profile_.get(), view_.get());
  view_->setPage(page);
  view_->setObjectName(QLatin1String(names::kBrowserView));
  capture_ = std::make_unique<WebPageCapture>(*page);

  QLayout* layout = pane.layout();
  if (layout == nullptr) {
    layout = new QVBoxLayout(&pane);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  layout->addWidget(view_.get());
}

WebEnginePortalBrowser::~WebEnginePortalBrowser() = default;

void WebEnginePortalBrowser::navigate(const QUrl& address) { view_->load(address); }

PageCapture WebEnginePortalBrowser::capturePageText() { return capture_->capture(); }

}  // namespace kestrova::ui
