// Whether the browser engine can start in this process. Chromium ends the
// whole process when it cannot set up its sandbox (as root on Linux, say);
// asking first turns that into an error the user can read.
#pragma once

#include <string>

namespace kestrova::ui {

// Why the browser engine would refuse to start here; empty when it can start.
std::string browserStartProblem();

}  // namespace kestrova::ui
