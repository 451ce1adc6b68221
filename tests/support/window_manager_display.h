// The display a windows test runs on: the test's own ($DISPLAY, no window
// manager), or the one with a window manager ($KESTROVA_WM_DISPLAY, openbox
// in scripts/test), where a test runs when its ctest entry sets
// KESTROVA_ON_WM_DISPLAY=1. A test with an entry for each runs its checks on
// both and expects the window manager's own ways only under one.
#pragma once

#include <QRect>

class QWidget;

namespace kestrova::testing {

// Moves the process to the window manager's display when its entry asks.
// Call before the application connects to a display: from main() or the
// test's static initMain().
void chooseTestDisplay();

// Whether the process runs under the window manager.
bool underWindowManager();

// Whether the entry asked for the window manager's display and none is
// named: the test has nothing to run on and skips.
bool windowManagerDisplayMissing();

// Asks the window manager to minimise `window`, as its title bar's button
// does: the program learns of it only from the window manager's report.
// False where xdotool could not send the request.
bool minimiseThroughWindowManager(const QWidget& window);

// Whether the window manager has let go of the hidden `window`: it takes the
// window's state (WM_STATE) away once it has dealt with the unmap, in its
// own time. A window shown again before then can meet the window manager's
// late clean-up of its earlier showing. True without a window manager.
bool releasedByWindowManager(const QWidget& window);

// The place of `window` with the frame the window manager draws now, as
// the window manager tells it: Qt's frame geometry can miss a change of the
// frame that comes with a change of state (a maximised window has none at
// its sides).
QRect outerPlace(QWidget& window);

}  // namespace kestrova::testing
