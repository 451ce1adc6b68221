// The program's command line: --help and --version, answered before any
// window or display is needed, so that they work in a terminal without a
// desktop (help2man reads them at build time for the manual page). Every
// other argument is Qt's (-platform, -display, ...).
#pragma once

namespace kestrova::app {

// Prints the help or the version when the arguments ask for it, and then
// gives true: the program has nothing more to do.
bool answerInformationRequest(int argc, char** argv);

}  // namespace kestrova::app
