// What belongs to the application as a whole rather than to one window: the
// colour of its tool tips.
#pragma once

namespace kestrova::ui {

// Applies the application-wide settings; called once, after the
// application object is made and before any window.
void setUpApplication();

}  // namespace kestrova::ui
