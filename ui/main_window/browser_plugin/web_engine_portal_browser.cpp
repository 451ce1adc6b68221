/*
 * Puts a web view into a pane supplied by the caller: loads go through the view, while text is
 * read by a capture object bound to the view's one page.
 */
#include "ui/main_window/browser_plugin/web_engine_portal_browser.h"

#include <QLayout>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "ui/web_engine/web_page_capture.h"

namespace kestrova::ui {

WebEnginePortalBrowser::WebEnginePortalBrowser(QWidget& pane)
    // A profile without a storage name is off the record.
    : profile_(std::make_unique<QWebEngineProfile>()),
      view_(std::make_unique<QWebEngineView>()) {
  // The page must not outlive its profile; as the view's child it is destroyed with the view.
  auto* page = new QWebEnginePage(profile_.get(), view_.get());
  view_->setPage(page);
  capture_ = std::make_unique<WebPageCapture>(*page);

  QLayout* layout = pane.layout();
  // A pane's existing layout is kept, margins included.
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
