// What the browser plugin offers the main window: embedded browsers. The
// plugin links the browser engine; the program does not, so the engine's
// libraries are loaded on the first "登陆QQ号" and not at start-up.
#pragma once

#include <QtPlugin>

#include <memory>

class QWidget;

namespace kestrova::ui {

class PortalBrowser;

class PortalBrowserPlugin {
 public:
  virtual ~PortalBrowserPlugin() = default;

  // A browser whose view fills `pane`, which must outlive it.
  virtual std::unique_ptr<PortalBrowser> createBrowser(QWidget& pane) = 0;
};

}  // namespace kestrova::ui

#define KESTROVA_PORTAL_BROWSER_PLUGIN_IID "org.kestrova.PortalBrowserPlugin/2"
Q_DECLARE_INTERFACE(kestrova::ui::PortalBrowserPlugin, KESTROVA_PORTAL_BROWSER_PLUGIN_IID)
