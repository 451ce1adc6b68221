#include "app/application_setup.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QToolTip>

namespace kestrova::ui {
namespace {

const QColor kHintColour{0x00, 0xFF, 0x00};

}  // namespace

void setUpApplication() {
  // Tool tips take their background from both palettes: the application's
  // for tips drawn by widgets, QToolTip's own for its tip window.
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::ToolTipBase, kHintColour);
  QApplication::setPalette(palette);
  QPalette toolTips = QToolTip::palette();
  toolTips.setColor(QPalette::ToolTipBase, kHintColour);
  QToolTip::setPalette(toolTips);
}

}  // namespace kestrova::ui
