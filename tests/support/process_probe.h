// What the tests and the window benchmark read of a process, and how a test
// ends one: resident memory now and at its peak (the figures they print),
// and killing a renderer the way the system's out-of-memory handling does.
#pragma once

#include <QtGlobal>

#include <optional>

namespace kestrova::testing {

// The resident set size of the process in KiB now; nothing where the
// platform does not say.
std::optional<qint64> residentKib(qint64 pid);
// The peak resident set size of the process in KiB, since it started or
// since its peak was reset; nothing where the platform does not say.
std::optional<qint64> peakResidentKib(qint64 pid);
// Starts this process's peak anew, so that one case's figure is its own.
void resetOwnPeakResident();
// Ends the process at once, giving it no chance to clean up.
bool killProcess(qint64 pid);

}  // namespace kestrova::testing
