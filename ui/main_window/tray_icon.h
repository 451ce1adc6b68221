// The program's icon in the notification area: its tip and menu, and a left
// click reported as `clicked` once (a double click is one click, not two).
// Where the desktop has no notification area yet, the icon waits for one and
// appears as soon as there is one.
#pragma once

#include <QSystemTrayIcon>

class QMenu;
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

 private:
  void showOnceThereIsAnArea();

  QTimer* areaPoll_ = nullptr;
};

}  // namespace kestrova::ui
