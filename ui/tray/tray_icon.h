// The program's icon in the notification area: its tip and menu, and a left
// click reported as `clicked` once (a double click is one click, not two).
// Where the platform lets the program see the icon's mouse input (the X11
// notification area, which embeds a window of the program), the click and
// the menu come on the button's release, as a notification area's icons do;
// elsewhere they come when the platform reports them.
// Where the desktop has no notification area yet, the icon waits for one and
// appears as soon as there is one; when the area goes away, `areaLost` says so.
#pragma once

#include <QSystemTrayIcon>

class QMenu;
class QMouseEvent;
class QTimer;

namespace kestrova::ui {

class TrayIcon : public QSystemTrayIcon {
  Q_OBJECT

 public:
  // How often the icon looks for a notification area while there is none.
  static constexpr int kAreaPollMilliseconds = 2000;

  TrayIcon(const QIcon& icon, const QString& tip, QMenu* menu, QObject* parent = nullptr);

 signals:
  void clicked();
  // The notification area has gone: nothing shows the icon until one comes.
  void areaLost();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showOnceThereIsAnArea();
  // The icon's own window's mouse input; true when taken here.
  bool iconWindowMouse(QWidget& iconWindow, QMouseEvent& event);

  QTimer* areaPoll_ = nullptr;
  Qt::MouseButton pressed_ = Qt::NoButton;  // pressed on the icon and not yet released
};

}  // namespace kestrova::ui
