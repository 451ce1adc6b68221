#include "ui/about_box/hyperlink_label.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>

namespace kestrova::ui {
namespace {

// Room around the caption: 3 pixels left and right, 1 above and below.
constexpr QPoint kCaptionOffset{3, 1};

// The toolkit's default typeface and size, bold and underlined: a link does
// not take the font of the window it is on.
QFont linkFont() {
  QFont font = QApplication::font();
  // Set explicitly, typeface and size are not taken from the parent.
  font.setFamily(font.family());
  if (font.pixelSize() > 0) {
    font.setPixelSize(font.pixelSize());
  } else {
    font.setPointSizeF(font.pointSizeF());
  }
  font.setBold(true);
  font.setUnderline(true);
  return font;
}

}  // namespace

HyperlinkLabel::HyperlinkLabel(QWidget* parent) : QWidget(parent) {
  setFont(linkFont());
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  fitToCaption();
}

void HyperlinkLabel::setCaption(const QString& caption) {
  caption_ = caption;
  fitToCaption();
  update();
}

void HyperlinkLabel::fitToCaption() {
  const QFontMetrics metrics = fontMetrics();
  resize(metrics.horizontalAdvance(caption_) + 2 * kCaptionOffset.x(),
         metrics.height() + 2 * kCaptionOffset.y());
}

void HyperlinkLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().button());
  painter.setPen(textColour());
  painter.drawText(QRect(kCaptionOffset, size()), Qt::AlignLeft | Qt::AlignTop, caption_);
}

void HyperlinkLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) open();
}

// A double click's second press arrives here alone: the first press opened
// the address already.
void HyperlinkLabel::mouseDoubleClickEvent(QMouseEvent*) {}

void HyperlinkLabel::open() {
  QDesktopServices::openUrl(url_);  // fire and forget: a failure shows nothing
  normalColour_ = kVisitedColour;
  update();
}

void HyperlinkLabel::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
}

void HyperlinkLabel::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
}

void HyperlinkLabel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) fitToCaption();
}

}  // namespace kestrova::ui
