#include "ui/main_window/panel_status_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QSizeGrip>

namespace kestrova::ui {

PanelStatusBar::PanelStatusBar(QWidget* parent)
    : QWidget(parent), layout_(new QHBoxLayout(this)), sizeGrip_(new QSizeGrip(this)) {
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
}

// The grip is no part of the row of panels: it lies over the right end of
// the last one, in the bar's bottom-right corner.
void PanelStatusBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const QSize grip = sizeGrip_->sizeHint().boundedTo(size());
  sizeGrip_->setGeometry(QRect(QPoint(width() - grip.width(), height() - grip.height()), grip));
  sizeGrip_->raise();
}

void PanelStatusBar::addPanel(int width, Qt::Alignment alignment, const QString& text) {
  auto* panel = new QLabel(text, this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setAlignment(alignment | Qt::AlignVCenter);
  panel->setIndent(2);
  int stretch = 0;
  if (width == kRestOfBar) {
    // A long text is cut at the panel's edge instead of widening the bar.
    panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    stretch = 1;
  } else {
    panel->setFixedWidth(width);
  }
  layout_->addWidget(panel, stretch);
  panels_.push_back(panel);
}

void PanelStatusBar::setPanelText(int index, const QString& text) {
  panels_.at(static_cast<std::size_t>(index))->setText(text);
}

QString PanelStatusBar::panelText(int index) const {
  return panels_.at(static_cast<std::size_t>(index))->text();
}

QRect PanelStatusBar::panelGeometry(int index) const {
  return panels_.at(static_cast<std::size_t>(index))->geometry();
}

}  // namespace kestrova::ui
