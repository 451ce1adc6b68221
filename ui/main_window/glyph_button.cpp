/*
 * Paints a tool button in two passes: the style draws the frame from an option emptied of text and
 * icon, then glyph and caption are placed by hand.
 */
#include "ui/main_window/glyph_button.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace kestrova::ui {

GlyphButton::GlyphButton(QWidget* parent) : QToolButton(parent) {
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  setAutoRaise(true);
  setFocusPolicy(Qt::NoFocus);
}

void GlyphButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);

  // The style draws the flat frame; the contents are laid out here.
  option.text.clear();
  option.icon = QIcon();
  painter.drawComplexControl(QStyle::CC_ToolButton, option);

  const QSize glyph = iconSize();
  const int captionWidth = fontMetrics().horizontalAdvance(text());
  const int pairWidth = glyph.width() + kGlyphCaptionGap + captionWidth;
  QPoint origin((width() - pairWidth) / 2, (height() - glyph.height()) / 2);
  if (isDown()) origin += QPoint(1, 1);

  const QRect glyphRect(origin, glyph);
  icon().paint(&painter, glyphRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
  // QRect::right() is the last pixel inside, hence the 1: a 24-wide glyph at x 12 ends at 35, so
  // the caption starts at 40.
  const QRect captionRect(glyphRect.right() + 1 + kGlyphCaptionGap, 0, captionWidth, height());
  // The pressed shift in x already came through glyphRect; only y is still missing.
  painter.drawItemText(captionRect.translated(0, isDown() ? 1 : 0), Qt::AlignLeft | Qt::AlignVCenter,
                       palette(), isEnabled(), text(), QPalette::ButtonText);
}

}  // namespace kestrova::ui
