#include "tests/support/dialog_answers.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "tests/support/save_dialog_fields.h"

namespace kestrova::testing {

DialogAnswers::DialogAnswers(std::deque<Answer> answers) : answers_(std::move(answers)) {
  qApp->installEventFilter(this);
}

DialogAnswers::~DialogAnswers() { qApp->removeEventFilter(this); }

DialogAnswers::Answer DialogAnswers::saveAs(const QString& path,
                                            std::function<void()> beforeSaving) {
  return {&QFileDialog::staticMetaObject, [path, beforeSaving](QDialog& dialog) {
            if (beforeSaving) beforeSaving();
            fileNameField(static_cast<QFileDialog&>(dialog)).setText(path);
            dialog.accept();  // QFileDialog's own accept(), as its Save button runs it
          }};
}

DialogAnswers::Answer DialogAnswers::confirmReplace() {
  return {&QMessageBox::staticMetaObject, [](QDialog& dialog) {
            static_cast<QMessageBox&>(dialog).button(QMessageBox::Yes)->click();
          }};
}

// Every showing of a dialog is one event, however quickly the same dialog
// object comes back for the next export.
bool DialogAnswers::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog != nullptr && dialog->isWindow()) answer(*dialog);
  }
  return false;
}

void DialogAnswers::answer(QDialog& dialog) {
  const QString kind = QString::fromLatin1(dialog.metaObject()->className());
  std::function<void(QDialog&)> act = [](QDialog& unexpected) { unexpected.reject(); };
  if (answers_.empty() || !dialog.inherits(answers_.front().kind->className())) {
    seen_ << kind + QStringLiteral(" (unexpected, rejected)");
  } else {
    seen_ << kind;
    act = std::move(answers_.front().act);
    answers_.pop_front();
  }
  // Given once the dialog waits in its own event loop, from an event of its
  // own: an answer may open the next dialog (Save opens the replace prompt)
  // and wait in that one.
  QMetaObject::invokeMethod(
      this,
      [act = std::move(act), target = QPointer<QDialog>(&dialog)] {
        if (target) act(*target);
      },
      Qt::QueuedConnection);
}

}  // namespace kestrova::testing
