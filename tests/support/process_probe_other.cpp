// Platforms without /proc: no figures, and no process is ended.
#include "tests/support/process_probe.h"

namespace kestrova::testing {

std::optional<qint64> residentKib(qint64) { return std::nullopt; }
std::optional<qint64> peakResidentKib(qint64) { return std::nullopt; }
void resetOwnPeakResident() {}
bool killProcess(qint64) { return false; }

}  // namespace kestrova::testing
