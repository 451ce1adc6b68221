// The browser plugin's entry: Qt's plugin loader creates one of these, and
// the main window asks it for its browser.
#pragma once

#include <QObject>

#include "ui/browser/portal_browser_plugin.h"

namespace kestrova::ui {

class WebEngineBrowserPlugin : public QObject, public PortalBrowserPlugin {
  Q_OBJECT
  // moc reads the identifier as it stands: the same as in portal_browser_plugin.h.
  Q_PLUGIN_METADATA(IID "org.kestrova.PortalBrowserPlugin/2")
  Q_INTERFACES(kestrova::ui::PortalBrowserPlugin)

 public:
  std::unique_ptr<PortalBrowser> createBrowser(QWidget& pane) override;
};

}  // namespace kestrova::ui
