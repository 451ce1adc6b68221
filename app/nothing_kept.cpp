#include "app/nothing_kept.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtGlobal>

#include "app/stale_settings_folders.h"

namespace kestrova::app {

void keepNothingBeyondTheRun() {
  // Removed with the process's static objects, after main() has returned
  // and every dialog has written its settings into it.
  removeStaleSettingsFolders(QDir::temp());
  static QTemporaryDir settingsFolder(QDir::temp().filePath(settingsFolderPattern()));
  if (settingsFolder.isValid()) {
    // The X11 native format is an INI file; on Windows and macOS Qt keeps
    // native settings in the registry or a property list, which no path
    // redirects.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
  }
  // Read when the driver first starts, on the first sign-in.
  if (!qEnvironmentVariableIsSet("MESA_SHADER_CACHE_DISABLE")) {
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");
  }
}

}  // namespace kestrova::app
