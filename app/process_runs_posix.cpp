#include <signal.h>

#include <cerrno>

#include "app/stale_settings_folders.h"

namespace kestrova::app {

bool processRuns(qint64 pid) {
  if (pid <= 0) return true;
  // EPERM: it runs, as another user's.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

}  // namespace kestrova::app
