// What belongs to the application as a whole rather than to one window: the
// colour of its tool tips, and what the browser engine may print.
#pragma once

namespace kestrova::app {

// Applies the application-wide settings (the tool tips' colour, the
// browser engine's messages kept from the terminal unless asked for);
// called once, after the application object is made and before any window.
void setUpApplication();

}  // namespace kestrova::app
