/*
 * Builds the Qt WebEngine browser in the given pane and hands its ownership to the caller.
 */
#include "ui/browser/plugin/web_engine_browser_plugin.h"

#include "ui/browser/plugin/web_engine_portal_browser.h"

namespace kestrova::ui {

std::unique_ptr<PortalBrowser> WebEngineBrowserPlugin::createBrowser(QWidget& pane) {
  return std::make_unique<WebEnginePortalBrowser>(pane);
}

}  // namespace kestrova::ui
