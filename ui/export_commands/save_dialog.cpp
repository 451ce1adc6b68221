#include "ui/export_commands/save_dialog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QScopeGuard>

#include "ui/windowing/dialog_modality.h"

namespace kestrova::ui {

SaveDialog::SaveDialog(QWidget* parent) : QFileDialog(parent) { makeModalToItsWindow(*this); }

void SaveDialog::accept() {
  const QStringList files = selectedFiles();
  if (files.isEmpty() || !wouldAskToReplace(files.first())) {
    QFileDialog::accept();
    return;
  }
  askToReplace(QFileInfo(files.first()).fileName());
}

void SaveDialog::done(int result) {
  if (replaceQuestion_ && replaceQuestion_->isVisible()) replaceQuestion_->reject();
  QFileDialog::done(result);
}

// Asked already: Qt's dialog accepts without asking again, this once.
void SaveDialog::acceptWithoutAsking() {
  const auto askAgainNextTime = qScopeGuard([this] { setOption(DontConfirmOverwrite, false); });
  setOption(DontConfirmOverwrite, true);
  QFileDialog::accept();
}

// As QFileDialog::accept() decides in Qt's own dialog: it asks about an
// existing file chosen to save as (a folder it opens instead), named as
// selectedFiles() names it, with the default suffix a bare name gets. A
// platform's native dialog asks on its own.
bool SaveDialog::wouldAskToReplace(const QString& fileName) const {
  if (!testOption(DontUseNativeDialog) || testOption(DontConfirmOverwrite)) return false;
  if (acceptMode() != AcceptSave || fileMode() != AnyFile) return false;
  const QFileInfo file(fileName);
  return file.exists() && !file.isDir();
}

// Qt's own question, in Qt's words and translations, made modal to this
// dialog's window alone.
void SaveDialog::askToReplace(const QString& fileName) {
  auto* question = new QMessageBox(
      QMessageBox::Warning, windowTitle(),
      QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?").arg(fileName),
      QMessageBox::Yes | QMessageBox::No, this);
  question->setDefaultButton(QMessageBox::No);
  question->setAttribute(Qt::WA_DeleteOnClose);
  question->setAttribute(Qt::WA_QuitOnClose, false);
  makeModalToItsWindow(*question);
  connect(question, &QDialog::finished, this, [this, question] {
    if (question->clickedButton() == question->button(QMessageBox::Yes)) acceptWithoutAsking();
  });
  replaceQuestion_ = question;
  question->show();
}

}  // namespace kestrova::ui
