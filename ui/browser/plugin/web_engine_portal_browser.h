// The embedded browser on Qt WebEngine: a web view filling its pane, on an
// off-the-record profile so that nothing of the user's sign-in (cookies,
// storage, cache) outlives the run, and the capture of its page's text.
// It is created on the first navigation, so until then there is no document.
// A page that no longer answers is replaced by a fresh one (with a renderer
// of its own) on the next navigation, and a page whose renderer has ended
// gives way to a notice in the pane until then.
#pragma once

#include <QTimer>
#include <QUrl>

#include <chrono>

#include <memory>

#include "ui/browser/portal_browser.h"

class QLabel;
class QWebEngineProfile;
class QWebEngineView;
class QWidget;

namespace kestrova::ui {

class PortalPage;
class SessionCookies;
class WebPageCapture;

class WebEnginePortalBrowser : public PortalBrowser {
 public:
  // How long a page's renderer may leave a navigation unanswered before the
  // page is replaced.
  static constexpr std::chrono::milliseconds kNavigationAnswerWait{3000};
  // How often a page that is still waited on is looked at again, once the
  // navigation's wait has run out.
  static constexpr std::chrono::milliseconds kBusyPageRetry{100};

  // The view fills `pane`, which must outlive this object.
  explicit WebEnginePortalBrowser(QWidget& pane);
  ~WebEnginePortalBrowser() override;

  void navigate(const QUrl& address) override;
  void capturePageText(std::function<void(PageCapture)> done) override;
  void readMemberPage(std::function<void(MemberPageReading)> done) override;
  std::unique_ptr<GroupMemberRead> readGroupMembers(GroupMemberRead::Callbacks callbacks) override;

 private:
  // A new page in the view, and the old one gone with its renderer.
  void replacePage();
  void showRendererEnded(const QString& what);
  void showPage();

  // Declared in this order so that they go in the reverse one: the capture,
  // then the view with its page, then the watcher of the profile's cookies,
  // then the profile the page runs on.
  std::unique_ptr<QWebEngineProfile> profile_;
  std::unique_ptr<SessionCookies> cookies_;  // the profile's, watched from the start
  std::unique_ptr<QWebEngineView> view_;
  std::unique_ptr<WebPageCapture> capture_;
  PortalPage* page_ = nullptr;  // the view's, a child of it
  QLabel* rendererEndedNotice_ = nullptr;  // in the pane, shown instead of the view
  // Ends a navigation that the page's renderer leaves unanswered by
  // replacing the page and loading its address anew.
  QTimer navigationWatch_;
  std::shared_ptr<bool> navigationAnswered_ = std::make_shared<bool>(true);
  QUrl watchedAddress_;
};

}  // namespace kestrova::ui
