/*
 * Shows a page script's alert, confirm and prompt as Qt dialogs and returns to the script only
 * once they are answered. Each first asks allowance_ through mayShowAnother(), and a refusal
 * returns at once, as if cancelled. Otherwise run() waits in a nested event loop with the window's
 * content disabled, then records the closing time, from which the next check measures quick
 * succession.
 */
#include "ui/browser/plugin/page_dialogs.h"

#include <QEvent>
#include <QEventLoop>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <vector>

#include "kestrova/build_texts.h"

namespace kestrova::ui {
namespace {

QString dialogTitle() { return QString::fromUtf8(build_texts::kApplicationTitle); }

// The main window's controls take no input while a page dialog is open. The
// window itself is left unblocked (a modal dialog would block it), so that
// the window manager's close still reaches it.
class DisabledWindowContent {
 public:
  explicit DisabledWindowContent(QWidget& window) {
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      // Child windows, the dialog among them, must keep taking input. A child already disabled is
      // not recorded, so the end of a nested dialog leaves it disabled for the outer one.
      if (child->isWindow() || !child->isEnabled()) continue;
      child->setEnabled(false);
      disabled_.emplace_back(child);
    }
  }
  ~DisabledWindowContent() {
    for (const QPointer<QWidget>& child : disabled_) {
      // Null when the child was deleted while the dialog was open.
      if (child) child->setEnabled(true);
    }
  }
  DisabledWindowContent(const DisabledWindowContent&) = delete;
  DisabledWindowContent& operator=(const DisabledWindowContent&) = delete;

 private:
  std::vector<QPointer<QWidget>> disabled_;
};

// Ends `dialog` as cancelled once the window it stands over has been closed.
class EndsWithWindow : public QObject {
 public:
  EndsWithWindow(QWidget& window, QDialog& dialog) : window_(window), dialog_(dialog) {
    window.installEventFilter(this);
  }
  ~EndsWithWindow() override { window_.removeEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // Whether the close was accepted shows once it has run.
    if (event->type() == QEvent::Close) {
      // With this object as context, the check is dropped if the dialog ends first.
      QTimer::singleShot(0, this, [this] {
        if (!window_.isVisible()) dialog_.reject();
      });
    }
    return false;
  }

 private:
  QWidget& window_;
  QDialog& dialog_;
};

}  // namespace

bool PageDialogs::mayShowAnother(const QUrl& origin) {
  // Keeps scheme, host and port, so pages of one origin share a count.
  return allowance_.allows(origin.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                                           QUrl::RemoveFragment | QUrl::StripTrailingSlash)
                               .toStdString(),
                           now());
}

void PageDialogs::forgetEarlierDialogs() { allowance_.newDocument(); }

void PageDialogs::run(QDialog& dialog) {
  QWidget& window = *view_.window();
  const DisabledWindowContent disabled(window);
  const EndsWithWindow endsWithWindow(window, dialog);
  QEventLoop loop;
  QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
  dialog.setWindowModality(Qt::NonModal);
  dialog.show();
  // Another frame's dialog may run its own loop inside this one; this exec() then returns only
  // after the inner one has.
  ++open_;
  loop.exec();
  --open_;
  allowance_.closed(now());
}

void PageDialogs::alert(const QUrl& origin, const QString& text) {
  if (!mayShowAnother(origin)) return;
  QMessageBox box(QMessageBox::Information, dialogTitle(), text, QMessageBox::Ok,
                  view_.window());
  run(box);
}

bool PageDialogs::confirm(const QUrl& origin, const QString& text) {
  if (!mayShowAnother(origin)) return false;
  QMessageBox box(QMessageBox::Question, dialogTitle(), text,
                  QMessageBox::Ok | QMessageBox::Cancel, view_.window());
  run(box);
  // A box rejected because the window closed has no OK click, so it counts as cancelled.
  return box.clickedButton() == box.button(QMessageBox::Ok);
}

bool PageDialogs::prompt(const QUrl& origin, const QString& text, const QString& defaultAnswer,
                         QString* answer) {
  if (!mayShowAnother(origin)) return false;
  QInputDialog dialog(view_.window());
  dialog.setWindowTitle(dialogTitle());
  dialog.setLabelText(text);
  dialog.setTextValue(defaultAnswer);
  run(dialog);
  // A refused or cancelled prompt leaves the caller's answer untouched.
  if (dialog.result() != QDialog::Accepted) return false;
  if (answer != nullptr) *answer = dialog.textValue();
  return true;
}

}  // namespace kestrova::ui
