// The dialogs a page's script asks for (alert, confirm, prompt). They stand
// over the main window, which takes no input meanwhile, while the rest of
// the desktop (the tray icon too) goes on answering; closing the main
// window ends the dialog with it, so the program ends as usual. A page that
// brings dialog after dialog gets no more after a few in quick succession:
// they are answered as cancelled, as browsers do.
#pragma once

#include <QElapsedTimer>
#include <QString>

class QDialog;
class QWidget;

namespace kestrova::ui {

class PageDialogs {
 public:
  // Dialogs in a row, each opened within kQuickSuccessionMs of the last one's
  // close, that a page may bring; the next one it asks for is cancelled.
  static constexpr int kDialogsInQuickSuccession = 3;
  static constexpr qint64 kQuickSuccessionMs = 1000;

  // The dialogs stand over `view`'s window, which must outlive this object.
  explicit PageDialogs(QWidget& view) : view_(view) {}

  void alert(const QString& text);
  bool confirm(const QString& text);
  // True with the typed text in `answer` when the user pressed OK.
  bool prompt(const QString& text, const QString& defaultAnswer, QString* answer);

  // A new document of the page: it may bring dialogs again.
  void forgetEarlierDialogs();

  // Whether one of the dialogs is open, its answer awaited.
  bool isOpen() const { return open_ > 0; }

 private:
  // Whether the page may have one more dialog now.
  bool mayShowAnother();
  // Shows `dialog` until it is answered or the main window closes (which
  // rejects it).
  void run(QDialog& dialog);

  QWidget& view_;
  QElapsedTimer sinceLastClosed_;
  int inQuickSuccession_ = 0;
  bool refused_ = false;
  int open_ = 0;  // one frame's dialog may come while another's is open
};

}  // namespace kestrova::ui
