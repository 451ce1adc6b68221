// POSIX: Chromium refuses to run its sandbox for the superuser and then ends
// the process, unless the sandbox was switched off from outside (only test
// harnesses do that; the programs never do).
#include <unistd.h>

#include <cstdlib>

#include "capture/engine_sandbox.h"

namespace kestrova {

bool engineRefusesToStart(const std::vector<std::string>& programArguments) {
  if (geteuid() != 0) return false;
  EngineSandboxSettings settings;
  settings.disableSandboxSet = std::getenv("QTWEBENGINE_DISABLE_SANDBOX") != nullptr;
  if (const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS")) settings.chromiumFlags = flags;
  settings.programArguments = programArguments;
  return !sandboxSwitchedOff(settings);
}

}  // namespace kestrova
