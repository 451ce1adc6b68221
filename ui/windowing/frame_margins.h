// The window manager's frame around a top-level window, known before the
// window is first shown where the platform can tell it: an X11 window
// manager that follows the desktop conventions (EWMH) gives the frame it
// will draw when asked, so a window can be sized and centred by its outer
// size without a visible correction after it appears.
#pragma once

#include <QMargins>

#include <functional>

class QWidget;

namespace kestrova::ui {

// The frame of `window` as known now: on X11 what the window manager has
// said it draws or will draw; what the platform knows elsewhere; none before
// the native window is created and without a window manager.
QMargins windowFrameMargins(QWidget& window);

// Creates the native window of `window` if need be and runs `then` once its
// frame is known: on X11 with a window manager that follows the desktop
// conventions, after it has answered the question for the frame it will
// draw, awaited through the event loop for at most a fifth of a second;
// elsewhere, and when the answer is in already, at once. Nothing runs if
// the window goes first.
void afterFrameIsKnown(QWidget& window, std::function<void()> then);

}  // namespace kestrova::ui
