#include "ui/main_window/tray_icon.h"

#include <QMenu>
#include <QTimer>

namespace kestrova::ui {

TrayIcon::TrayIcon(const QIcon& icon, const QString& tip, QMenu* menu, QObject* parent)
    : QSystemTrayIcon(icon, parent) {
  setToolTip(tip);
  setContextMenu(menu);
  // The platform reports a left click as Trigger and the second click of a
  // double click as DoubleClick only: taking Trigger alone runs a double
  // click once.
  connect(this, &QSystemTrayIcon::activated, this, [this](ActivationReason reason) {
    if (reason == Trigger) emit clicked();
  });

  areaPoll_ = new QTimer(this);
  areaPoll_->setInterval(kAreaPollMilliseconds);
  connect(areaPoll_, &QTimer::timeout, this, &TrayIcon::showOnceThereIsAnArea);
  showOnceThereIsAnArea();
}

// Polled only while there is no notification area: a desktop without one
// costs a cheap check every few seconds, one with it nothing.
void TrayIcon::showOnceThereIsAnArea() {
  if (isSystemTrayAvailable()) {
    areaPoll_->stop();
    show();
  } else if (!areaPoll_->isActive()) {
    areaPoll_->start();
  }
}

}  // namespace kestrova::ui
