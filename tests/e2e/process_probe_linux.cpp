// Linux: /proc/<pid>/status tells the peak (VmHWM), and writing 5 to
// /proc/self/clear_refs resets it.
#include <signal.h>

#include <QFile>

#include "process_probe.h"

namespace e2e {

std::optional<qint64> peakResidentKib(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (pid <= 0 || !status.open(QIODevice::ReadOnly)) return std::nullopt;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) {
      bool ok = false;
      // Drops the label's six characters, then the padding and the unit: "VmHWM:    5120 kB" gives
      // 5120.
      const qint64 kib = line.mid(6).trimmed().split(' ').value(0).toLongLong(&ok);
      if (ok) return kib;
    }
  }
  return std::nullopt;
}

void resetOwnPeakResident() {
  QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
  if (clearRefs.open(QIODevice::WriteOnly)) clearRefs.write("5");
}

// A pid of 0 or below would make kill signal a whole process group or, with -1, nearly all
// processes within reach, so those are turned away first.
bool killProcess(qint64 pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), SIGKILL) == 0; }

}  // namespace e2e
