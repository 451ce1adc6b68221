// The window manager's frame around a top-level window, known before the
// window is first shown where the platform can tell it: an X11 window
// manager that follows the desktop conventions (EWMH) gives the frame it
// will draw when asked, so a window can be sized and centred by its outer
// size without a visible correction after it appears.
#pragma once

#include <QMargins>

class QWidget;

namespace kestrova::ui {

// The frame of `window`: on X11 what the window manager says it draws or
// will draw (asked once if need be, which takes a round trip to it); what
// the platform knows elsewhere; none before the native window is created
// and without a window manager.
QMargins windowFrameMargins(QWidget& window);

}  // namespace kestrova::ui
