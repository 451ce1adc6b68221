// Windows: the engine's sandbox runs for every user.
#include "ui/browser/browser_start_check.h"

namespace kestrova::ui {

std::string browserStartProblem() { return {}; }

}  // namespace kestrova::ui
