// The embedded browser on Qt WebEngine: a web view filling its pane, on an
// off-the-record profile so that nothing of the user's sign-in (cookies,
// storage, cache) outlives the run, and the capture of its page's text.
// It is created on the first navigation, so until then there is no document.
#pragma once

#include <memory>

#include "ui/browser/portal_browser.h"

class QWebEngineProfile;
class QWebEngineView;
class QWidget;

namespace kestrova::ui {

class WebPageCapture;

class WebEnginePortalBrowser : public PortalBrowser {
 public:
  // The view fills `pane`, which must outlive this object.
  explicit WebEnginePortalBrowser(QWidget& pane);
  ~WebEnginePortalBrowser() override;

  void navigate(const QUrl& address) override;
  PageCapture capturePageText() override;

 private:
  // Declared in this order so that they go in the reverse one: the capture,
  // then the view with its page, then the profile the page runs on.
  std::unique_ptr<QWebEngineProfile> profile_;
  std::unique_ptr<QWebEngineView> view_;
  std::unique_ptr<WebPageCapture> capture_;
};

}  // namespace kestrova::ui
