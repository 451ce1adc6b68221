#include "ui/browser/plugin/portal_page.h"

#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>
#include <QWidget>

namespace kestrova::ui {

PortalPage::PortalPage(QWebEngineProfile& profile, QWidget& view)
    : QWebEnginePage(&profile, &view), dialogs_(view) {
  // Only a window the user asked for (a click) is followed: a script that
  // opens windows on its own, in a loop perhaps, gets none, so it can
  // neither stall the page nor pile up pages that are never shown.
  settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
    if (request.isUserInitiated()) load(request.requestedUrl());
  });
  // The portal needs no microphone, camera, location, notifications or
  // screen: such requests are denied, before the engine opens any device.
  connect(this, &QWebEnginePage::featurePermissionRequested, this,
          [this](const QUrl& origin, Feature feature) {
            setFeaturePermission(origin, feature, PermissionDeniedByUser);
          });
  // Each new document starts with no dialogs held against it.
  connect(this, &QWebEnginePage::loadStarted, this, [this] { dialogs_.forgetEarlierDialogs(); });
}

void PortalPage::javaScriptAlert(const QUrl& securityOrigin, const QString& text) {
  dialogs_.alert(securityOrigin, text);
}

bool PortalPage::javaScriptConfirm(const QUrl& securityOrigin, const QString& text) {
  return dialogs_.confirm(securityOrigin, text);
}

bool PortalPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& text, const QString& defaultAnswer,
                                  QString* answer) {
  return dialogs_.prompt(securityOrigin, text, defaultAnswer, answer);
}

}  // namespace kestrova::ui
