// Finds and loads the browser plugin, once per run: beside the program where
// the installation puts it, or in a "kestrova" folder on Qt's plugin paths
// (QT_PLUGIN_PATH, which the tests use, and Qt's own plugin folder).
#pragma once

namespace kestrova::ui {

class PortalBrowserPlugin;

// The loaded plugin, which stays loaded until the program ends. Throws
// std::runtime_error with a text for the user when it is missing or does not
// load.
PortalBrowserPlugin& portalBrowserPlugin();

}  // namespace kestrova::ui
