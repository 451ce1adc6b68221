// Asks a window to close as the window manager does when its user presses
// the title bar's close button or Alt+F4: on X11 a WM_DELETE_WINDOW message
// to the window, which the application may refuse (Qt refuses it for a
// window that a modal dialog blocks).
#pragma once

class QWidget;

namespace kestrova::testing {

// False where the platform is no X11 one, so the request could not be sent.
bool requestCloseAsWindowManager(const QWidget& window);

}  // namespace kestrova::testing
