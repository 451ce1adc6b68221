// What belongs to the application as a whole rather than to one window: its
// title (the caption of its message boxes and the start of the main window's
// caption) and the colour of its tool tips.
#pragma once

#include <QString>

namespace kestrova::ui {

QString applicationTitle();

// Applies the application-wide settings (the tool tips' colour, the
// browser engine's messages kept from the terminal unless asked for);
// called once, after the application object is made and before any window.
void setUpApplication();

}  // namespace kestrova::ui
