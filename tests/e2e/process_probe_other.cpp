// Platforms without /proc: no figures, and no process is ended.
#include "process_probe.h"

namespace e2e {

std::optional<qint64> peakResidentKib(qint64) { return std::nullopt; }
void resetOwnPeakResident() {}
bool killProcess(qint64) { return false; }

}  // namespace e2e
