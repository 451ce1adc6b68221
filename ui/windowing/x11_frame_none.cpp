// Without Qt's X11 platform there is no X11 window manager to ask.
#include "ui/windowing/x11_frame.h"

namespace kestrova::ui {

std::optional<QMargins> x11FrameMargins(QWidget&) { return std::nullopt; }

bool askX11WindowManager(QWidget&, std::function<void()>&) { return false; }

}  // namespace kestrova::ui
