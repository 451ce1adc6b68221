// What an X11 window manager that follows the desktop conventions (EWMH)
// tells of the frame it draws, for frame_margins.cpp. Where Qt has no X11
// platform (x11_frame_none.cpp), or runs another one, there is nobody to ask.
#pragma once

#include <QMargins>

#include <functional>
#include <optional>

class QWidget;

namespace kestrova::ui {

// The frame the window manager has put on `window`'s native window
// (_NET_FRAME_EXTENTS); none before it has said, or without X11.
std::optional<QMargins> x11FrameMargins(QWidget& window);

// Asks the window manager for the frame it will give `window`
// (_NET_REQUEST_FRAME_EXTENTS) and runs `then` (taken from the caller) once
// it has answered or a fifth of a second has passed; false, and `then` is
// left with the caller, when there is nobody to ask or the answer is in
// already.
bool askX11WindowManager(QWidget& window, std::function<void()>& then);

}  // namespace kestrova::ui
