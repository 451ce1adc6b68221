#include "ui/browser/browser_plugin_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QStringList>

#include <stdexcept>
#include <string>

#include "ui/browser/opengl_sharing.h"
#include "ui/browser/portal_browser_plugin.h"

// Set by the build: the plugin's file name, and its folder relative to the
// program's once installed.
#ifndef KESTROVA_BROWSER_PLUGIN_FILE
#error "KESTROVA_BROWSER_PLUGIN_FILE must name the browser plugin's file"
#endif
#ifndef KESTROVA_BROWSER_PLUGIN_DIR
#error "KESTROVA_BROWSER_PLUGIN_DIR must give the plugin's folder relative to the program"
#endif

namespace kestrova::ui {
namespace {

QStringList candidatePaths() {
  const QString file = QStringLiteral(KESTROVA_BROWSER_PLUGIN_FILE);
  QStringList paths{QDir(QCoreApplication::applicationDirPath())
                        .filePath(QStringLiteral(KESTROVA_BROWSER_PLUGIN_DIR "/") + file)};
  for (const QString& pluginPath : QCoreApplication::libraryPaths()) {
    paths << QDir(pluginPath).filePath(QStringLiteral("kestrova/") + file);
  }
  return paths;
}

PortalBrowserPlugin& loadPlugin() {
  for (const QString& path : candidatePaths()) {
    if (!QFileInfo::exists(path)) continue;
    shareOpenGLContexts();  // before the engine's libraries load and look for it
    QPluginLoader loader(path);  // the library stays loaded when the loader goes
    auto* plugin = qobject_cast<PortalBrowserPlugin*>(loader.instance());
    if (plugin == nullptr) {
      throw std::runtime_error("The embedded browser could not be loaded: " +
                               loader.errorString().toStdString());
    }
    return *plugin;
  }
  throw std::runtime_error(std::string("The embedded browser is not installed (") +
                           KESTROVA_BROWSER_PLUGIN_FILE + " is missing); reinstall Kestrova");
}

}  // namespace

PortalBrowserPlugin& portalBrowserPlugin() {
  // A failed load is tried again on the next press.
  static PortalBrowserPlugin* plugin = nullptr;
  if (plugin == nullptr) plugin = &loadPlugin();
  return *plugin;
}

}  // namespace kestrova::ui
