/*
 * Sizes and centres windows by their outer rectangle, frame included.
 */
#include "ui/common/desktop_placement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace kestrova::ui {

void resizeOuter(QWidget& window, QSize outerSize) {
  const QSize frame = window.frameGeometry().size() - window.geometry().size();
  window.resize(outerSize - frame);
}

void centreOnDesktop(QWidget& window) {
  const QRect desktop = window.screen()->virtualGeometry();
  const QSize outer = window.frameGeometry().size();
  // A window larger than the desktop starts at its edge: 1000 wide on 800 gives max(0, -100) = 0.
  window.move(desktop.x() + std::max(0, (desktop.width() - outer.width()) / 2),
              desktop.y() + std::max(0, (desktop.height() - outer.height()) / 2));
}

}  // namespace kestrova::ui
