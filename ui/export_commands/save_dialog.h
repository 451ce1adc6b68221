// The exports' save dialog: Qt's own file dialog, whose question before it
// replaces an existing file blocks the dialog and its window alone, as the
// dialog does, instead of the whole program (Qt's own question would block
// the notification-area icon too).
#pragma once

#include <QFileDialog>
#include <QPointer>

class QMessageBox;

namespace kestrova::ui {

// Without a meta-object of its own: it adds no signals, slots or
// properties, and to everything else it is the QFileDialog it extends.
class SaveDialog : public QFileDialog {
 public:
  explicit SaveDialog(QWidget* parent);

 protected:
  // An existing file chosen: asks before it is replaced, with Qt's own
  // question and texts; everything else as QFileDialog does it.
  void accept() override;
  // The dialog closed, however (a cancelled command rejects it): an open
  // question about replacing a file goes with it, so that it cannot accept
  // the dialog later.
  void done(int result) override;

 private:
  // Whether QFileDialog::accept() would ask before it replaces `fileName`.
  bool wouldAskToReplace(const QString& fileName) const;
  // Opens the question; a Yes accepts the dialog without asking again, a No
  // leaves it open.
  void askToReplace(const QString& fileName);
  void acceptWithoutAsking();

  QPointer<QMessageBox> replaceQuestion_;
};

}  // namespace kestrova::ui
