#include "app/termination_signals.h"

namespace kestrova::ui {

void catchTerminationSignals() {}

void closeOnTerminationSignal(QWidget&) {}

}  // namespace kestrova::ui
