// Each run keeps Qt's user settings in a folder of its own under the
// temporary folder, named with the run's process id, and removes it at exit.
// A run that was killed cannot: the next run removes such folders of its
// own user whose process has ended, and never another live run's.
#pragma once

#include <QString>

class QDir;

namespace kestrova::app {

// The name pattern for QTemporaryDir of this run's settings folder.
QString settingsFolderPattern();

// Removes from `temporaryFolder` the settings folders of this user whose
// run has ended.
void removeStaleSettingsFolders(const QDir& temporaryFolder);

// Whether the process `pid` still runs (or may: when that cannot be told,
// it counts as running).
bool processRuns(qint64 pid);

}  // namespace kestrova::app
