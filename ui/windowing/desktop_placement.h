// Sizing and placing top-level windows by their outer size, frame included,
// on the desktop taken as the whole area of all screens together.
#pragma once

#include <QSize>

class QWidget;

namespace kestrova::ui {

// Resizes `window` so that its outer size is `outerSize`, with the frame the
// window manager gives it (frame_margins.h); call it once the frame is
// known (afterFrameIsKnown), so that it is right before the window shows.
void resizeOuter(QWidget& window, QSize outerSize);

// Moves `window` so that its frame is centred on the desktop: left and top are
// half the room left over, rounded toward zero, and never less than the
// desktop's own left and top, so that a window larger than the desktop keeps
// its title bar on it.
void centreOnDesktop(QWidget& window);

}  // namespace kestrova::ui
