// Whether the browser engine's sandbox is on, read as Qt WebEngine reads it.
// Chromium ends the whole process when it cannot set up its sandbox (as root
// on Linux, say), so the programs ask first and report an error the user can
// read instead.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// What the engine reads to decide on its sandbox.
struct EngineSandboxSettings {
  bool disableSandboxSet = false;            // QTWEBENGINE_DISABLE_SANDBOX is set, to anything
  std::optional<std::string> chromiumFlags;  // QTWEBENGINE_CHROMIUM_FLAGS, when set
  std::vector<std::string> programArguments;  // the program's own, after its name
};

// Whether these settings switch the sandbox off: QTWEBENGINE_DISABLE_SANDBOX
// set, or a "no-sandbox" switch among the engine's switches. Those are
// QTWEBENGINE_CHROMIUM_FLAGS when it is set, split at spaces with double
// quotes grouping (and the program's arguments are then ignored), else the
// program's arguments; a switch begins with "--" or "-", may carry a value
// after "=", and a lone "--" ends the switches.
bool sandboxSwitchedOff(const EngineSandboxSettings& settings);

// Whether the engine would end this process when it starts, given the
// program's own arguments (after its name): for the superuser, unless the
// sandbox is switched off. Never on Windows, where the sandbox runs for
// every user.
bool engineRefusesToStart(const std::vector<std::string>& programArguments);

}  // namespace kestrova
