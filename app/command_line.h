// The program's command line: --help and --version, answered before any
// window or display is needed, so that they work in a terminal without a
// desktop (help2man reads them at build time for the manual page). Every
// other argument is Qt's (-platform, -display, ...).
#pragma once

#include <optional>

namespace kestrova::app {

// Prints the help or the version when the arguments ask for it, and then
// gives the program's exit status (1 when standard output could not take
// it): the program has nothing more to do. Nothing otherwise.
std::optional<int> answerInformationRequest(int argc, char** argv);

}  // namespace kestrova::app
