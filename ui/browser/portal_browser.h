// The main window's embedded browser, as the window sees it: a web view that
// fills its pane, goes where it is sent and gives the text of its page. The
// browser engine lives in a plugin (portal_browser_plugin.h), so the program
// loads the engine only when the user first asks for the portal, not at
// start-up.
#pragma once

#include <functional>

#include "capture/page_capture.h"

class QUrl;

namespace kestrova::ui {

class PortalBrowser {
 public:
  virtual ~PortalBrowser() = default;

  // Starts loading the address and returns at once.
  virtual void navigate(const QUrl& address) = 0;

  // Starts taking what the page shown now holds (its body's text, or why
  // there is none) and gives it to `done` once, at once or from the event
  // loop; never when the browser goes first.
  virtual void capturePageText(std::function<void(PageCapture)> done) = 0;

 protected:
  PortalBrowser() = default;
  PortalBrowser(const PortalBrowser&) = delete;
  PortalBrowser& operator=(const PortalBrowser&) = delete;
};

}  // namespace kestrova::ui
