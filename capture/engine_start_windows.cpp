// Windows: the engine's sandbox runs for every user.
#include "capture/engine_sandbox.h"

namespace kestrova {

bool engineRefusesToStart(const std::vector<std::string>&) { return false; }

}  // namespace kestrova
