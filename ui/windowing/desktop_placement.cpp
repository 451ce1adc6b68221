#include "ui/windowing/desktop_placement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "ui/windowing/frame_margins.h"

namespace kestrova::ui {

void resizeOuter(QWidget& window, QSize outerSize) {
  window.resize(outerSize.shrunkBy(windowFrameMargins(window)));
}

// Placed by its client area, which the window manager frames where it
// stands: exact once the frame is known, whatever the platform makes of a
// frame position before it is.
void centreOnDesktop(QWidget& window) {
  const QRect desktop = window.screen()->virtualGeometry();
  const QMargins frame = windowFrameMargins(window);
  const QSize outer = window.size().grownBy(frame);
  const QPoint outerTopLeft(desktop.x() + std::max(0, (desktop.width() - outer.width()) / 2),
                            desktop.y() + std::max(0, (desktop.height() - outer.height()) / 2));
  window.setGeometry(QRect(outerTopLeft + QPoint(frame.left(), frame.top()), window.size()));
}

}  // namespace kestrova::ui
