/*
 * Both functions are empty here, so calling them changes nothing.
 */
#include "app/termination_signals.h"

namespace kestrova::app {

void catchTerminationSignals() {}

void closeOnTerminationSignal(QWidget&) {}

}  // namespace kestrova::app
