// A saved HTML page, rendered only to take its text, is kept from the
// user's files and from the network: its own scripts do not run, and the
// engine fetches nothing but the page file itself (no other file, no image,
// style sheet, frame or WebSocket, no address of any network). The
// program's own scripts, run in the application's script world, still read
// the page. Permission requests (microphone, camera, location, ...) are
// denied.
#pragma once

#include <QString>
#include <QWebEngineUrlRequestInterceptor>

class QWebEnginePage;
class QWebEngineProfile;

namespace kestrova::cli {

// Refuses every request but those for the page file.
class OnlyThePageFile : public QWebEngineUrlRequestInterceptor {
 public:
  explicit OnlyThePageFile(const QString& pagePath) : pagePath_(pagePath) {}
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;

 private:
  QString pagePath_;
};

// Locks `page` of `profile` down to the page file `pagePath` (absolute) as
// above. `interceptor` must outlive the profile's use of it.
void lockDownSavedPage(QWebEngineProfile& profile, QWebEnginePage& page, OnlyThePageFile& interceptor);

}  // namespace kestrova::cli
