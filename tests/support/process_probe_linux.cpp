// Linux: /proc/<pid>/status tells the resident size (VmRSS) and its peak
// (VmHWM), and writing 5 to /proc/self/clear_refs resets the peak.
#include <signal.h>

#include <QFile>

#include "tests/support/process_probe.h"

namespace kestrova::testing {
namespace {

// The figure in KiB on the line of /proc/<pid>/status that starts with `field`.
std::optional<qint64> statusFigure(qint64 pid, const QByteArray& field) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (pid <= 0 || !status.open(QIODevice::ReadOnly)) return std::nullopt;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field)) {
      bool ok = false;
      const qint64 kib = line.mid(field.size()).trimmed().split(' ').value(0).toLongLong(&ok);
      if (ok) return kib;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<qint64> residentKib(qint64 pid) { return statusFigure(pid, "VmRSS:"); }

std::optional<qint64> peakResidentKib(qint64 pid) { return statusFigure(pid, "VmHWM:"); }

void resetOwnPeakResident() {
  QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
  if (clearRefs.open(QIODevice::WriteOnly)) clearRefs.write("5");
}

bool killProcess(qint64 pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), SIGKILL) == 0; }

}  // namespace kestrova::testing
