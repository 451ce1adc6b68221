// POSIX: Chromium refuses to run its sandbox for the superuser and then ends
// the process, unless the sandbox was switched off from outside (only test
// harnesses do that; the program never does).
#include "ui/browser/browser_start_check.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace kestrova::ui {
namespace {

// As Qt WebEngine reads them: the variable switches the sandbox off whatever its value.
bool sandboxSwitchedOff() {
  if (std::getenv("QTWEBENGINE_DISABLE_SANDBOX") != nullptr) return true;
  const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
  return flags != nullptr && std::string_view(flags).find("--no-sandbox") != std::string_view::npos;
}

}  // namespace

std::string browserStartProblem() {
  if (geteuid() == 0 && !sandboxSwitchedOff()) {
    return "The embedded browser cannot run as root; start Kestrova as a normal user to sign in";
  }
  return {};
}

}  // namespace kestrova::ui
