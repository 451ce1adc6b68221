// For start-up measurements: when the environment names a file descriptor in
// KESTROVA_FIRST_FRAME_FD, the program writes to it, once, the monotonic
// clock's time (nanoseconds) at which its main window's first frame has
// reached the display server. Without that variable it does nothing.
#pragma once

class QWidget;

namespace kestrova::ui {

// Watches `window`, which must be a top-level not shown yet.
void reportFirstFrame(QWidget& window);

}  // namespace kestrova::ui
