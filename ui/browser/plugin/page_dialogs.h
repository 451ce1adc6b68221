// The dialogs a page's script asks for (alert, confirm, prompt). They stand
// over the main window, which takes no input meanwhile, while the rest of
// the desktop (the tray icon too) goes on answering; closing the main
// window ends the dialog with it, so the program ends as usual. A page that
// brings dialog after dialog gets no more after a few (DialogAllowance):
// they are answered as cancelled, as browsers do.
#pragma once

#include <QElapsedTimer>
#include <QString>

#include "ui/browser/plugin/dialog_allowance.h"

class QDialog;
class QUrl;
class QWidget;

namespace kestrova::ui {

class PageDialogs {
 public:
  // The dialogs stand over `view`'s window, which must outlive this object.
  explicit PageDialogs(QWidget& view) : view_(view) { clock_.start(); }

  // Each asked for by a script of `origin` (the page's security origin).
  void alert(const QUrl& origin, const QString& text);
  bool confirm(const QUrl& origin, const QString& text);
  // True with the typed text in `answer` when the user pressed OK.
  bool prompt(const QUrl& origin, const QString& text, const QString& defaultAnswer, QString* answer);

  // A new document of the page: it may bring dialogs again.
  void forgetEarlierDialogs();

  // Whether one of the dialogs is open, its answer awaited.
  bool isOpen() const { return open_ > 0; }

 private:
  // Whether the page may have one more dialog of `origin` now.
  bool mayShowAnother(const QUrl& origin);
  // Shows `dialog` until it is answered or the main window closes (which
  // rejects it).
  void run(QDialog& dialog);

  DialogAllowance::Milliseconds now() const { return DialogAllowance::Milliseconds(clock_.elapsed()); }

  QWidget& view_;
  QElapsedTimer clock_;
  DialogAllowance allowance_;
  int open_ = 0;  // one frame's dialog may come while another's is open
};

}  // namespace kestrova::ui
