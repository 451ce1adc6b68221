#include "ui/browser/plugin/portal_page.h"

#include <QWebEngineNewWindowRequest>
#include <QWidget>

namespace kestrova::ui {

PortalPage::PortalPage(QWebEngineProfile& profile, QWidget& view)
    : QWebEnginePage(&profile, &view), dialogs_(view) {
  connect(this, &QWebEnginePage::newWindowRequested, this,
          [this](QWebEngineNewWindowRequest& request) { load(request.requestedUrl()); });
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
