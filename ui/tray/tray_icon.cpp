#include "ui/tray/tray_icon.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace kestrova::ui {
namespace {

// Qt's window for an icon in the X11 notification area, which the area
// embeds; it reports a press as the icon's activation.
bool isIconWindow(QObject* object) {
  return object->isWidgetType() && object->objectName() == QLatin1String("QSystemTrayIconSys");
}

}  // namespace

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
  // The icon's window is made and remade by Qt as notification areas come
  // and go: it is watched through the application.
  qApp->installEventFilter(this);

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

bool TrayIcon::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
      if (isIconWindow(watched)) {
        return iconWindowMouse(static_cast<QWidget&>(*watched), static_cast<QMouseEvent&>(*event));
      }
      break;
    case QEvent::Hide:
      // Qt hides the icon's window when the area that embedded it goes.
      if (isIconWindow(watched) && !isSystemTrayAvailable()) emit areaLost();
      break;
    default:
      break;
  }
  return false;
}

// A press only marks the button; its release on the icon clicks or opens the
// menu. The second press of a double click marks nothing, so its release
// does nothing.
bool TrayIcon::iconWindowMouse(QWidget& iconWindow, QMouseEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
      pressed_ = event.button();
      return true;
    case QEvent::MouseButtonDblClick:
      pressed_ = Qt::NoButton;
      return true;
    default: {  // the release
      const bool onIcon = iconWindow.rect().contains(event.position().toPoint());
      const Qt::MouseButton released = event.button();
      if (released != pressed_) return true;
      pressed_ = Qt::NoButton;
      if (!onIcon) return true;
      if (released == Qt::LeftButton) {
        emit clicked();
      } else if (released == Qt::RightButton && contextMenu() != nullptr) {
        contextMenu()->popup(event.globalPosition().toPoint());
      }
      return true;
    }
  }
}

}  // namespace kestrova::ui
