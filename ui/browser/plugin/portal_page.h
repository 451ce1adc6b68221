// The page the embedded browser shows: its script's dialogs go through
// PageDialogs, and a request for a new window that the user made (a link
// with target=_blank, window.open on a click, a middle click) opens its
// address in this page, the only one whose text can be captured. Requests
// for devices and permissions are denied.
#pragma once

#include <QWebEnginePage>

#include "ui/browser/plugin/page_dialogs.h"

namespace kestrova::ui {

class PortalPage : public QWebEnginePage {
  Q_OBJECT

 public:
  // `view` shows the page and is its parent.
  PortalPage(QWebEngineProfile& profile, QWidget& view);

  // Whether a dialog of the page's script waits for its answer: the page
  // must stay until it has it.
  bool dialogOpen() const { return dialogs_.isOpen(); }

 protected:
  void javaScriptAlert(const QUrl& securityOrigin, const QString& text) override;
  bool javaScriptConfirm(const QUrl& securityOrigin, const QString& text) override;
  bool javaScriptPrompt(const QUrl& securityOrigin, const QString& text,
                        const QString& defaultAnswer, QString* answer) override;

 private:
  PageDialogs dialogs_;
};

}  // namespace kestrova::ui
