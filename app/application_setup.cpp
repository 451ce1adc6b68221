#include "app/application_setup.h"

#include <QApplication>
#include <QColor>
#include <QLoggingCategory>
#include <QPalette>
#include <QToolTip>

namespace kestrova::app {
namespace {

const QColor kHintColour{0x00, 0xFF, 0x00};

}  // namespace

void setUpApplication() {
  // The browser engine describes its start (graphics back-end, sandbox) and
  // passes the pages' console messages on, which a user at the terminal
  // takes for errors. QT_LOGGING_RULES (or QT_LOGGING_CONF) outranks these
  // rules: "qt.webenginecontext.info=true;js=true" brings them back.
  QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false\njs=false"));
  // Tool tips take their background from both palettes: the application's
  // for tips drawn by widgets, QToolTip's own for its tip window.
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::ToolTipBase, kHintColour);
  QApplication::setPalette(palette);
  QPalette toolTips = QToolTip::palette();
  toolTips.setColor(QPalette::ToolTipBase, kHintColour);
  QToolTip::setPalette(toolTips);
}

}  // namespace kestrova::app
