/*
 * Paints two nested one-pixel bevels, then the caption inside the margins the constructor reserves
 * for them; a new caption shows at the next repaint.
 */
#include "ui/widgets/bevel_panel.h"

#include <QPainter>
#include <qdrawutil.h>

namespace kestrova::ui {

BevelPanel::BevelPanel(QWidget* parent) : QWidget(parent) {
  setContentsMargins(kBevelWidth, kBevelWidth, kBevelWidth, kBevelWidth);
}

void BevelPanel::setCaption(const QString& caption) {
  caption_ = caption;
  update();
}

void BevelPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  qDrawShadePanel(&painter, rect(), palette(), /*sunken=*/true, 1);
  // Inset by the outer bevel's one pixel, so the two together fill kBevelWidth.
  qDrawShadePanel(&painter, rect().adjusted(1, 1, -1, -1), palette(), /*sunken=*/false, 1);
  if (!caption_.isEmpty()) {
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
  }
}

}  // namespace kestrova::ui
