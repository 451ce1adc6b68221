// Records the web addresses the program hands to the desktop while it lives,
// instead of starting a browser: it takes over QDesktopServices' handling of
// http and https addresses, the one way the program opens them.
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace kestrova::testing {

class OpenedUrls : public QObject {
  Q_OBJECT

 public:
  OpenedUrls();
  ~OpenedUrls() override;

  QList<QUrl> urls;

 public slots:
  void open(const QUrl& url) { urls << url; }
};

}  // namespace kestrova::testing
