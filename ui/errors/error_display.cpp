#include "ui/errors/error_display.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include <utility>

#include "ui/windowing/application_title.h"
#include "ui/windowing/dialog_modality.h"

namespace kestrova::ui {
namespace {

ErrorSink& currentSink() {
  static ErrorSink sink = showErrorBox;
  return sink;
}

QPointer<QWidget>& errorBoxOwner() {
  static QPointer<QWidget> owner;
  return owner;
}

}  // namespace

QString withFullStop(const QString& message) {
  // UTF-16 order agrees with byte order against ".": every unit above 0x2E
  // begins a character whose first byte (in any of the program's encodings)
  // also sorts after ".".
  if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
  return message;
}

void showError(const QString& message) {
  try {
    currentSink()(withFullStop(message));
  } catch (...) {
    // The display is the last resort: there is nowhere further to report to.
  }
}

ErrorSink setErrorSink(ErrorSink sink) {
  if (!sink) sink = showErrorBox;
  return std::exchange(currentSink(), std::move(sink));
}

void setErrorBoxOwner(QWidget* window) { errorBoxOwner() = window; }

void showErrorBox(const QString& shownText) {
  QWidget* owner = errorBoxOwner() ? errorBoxOwner().data() : QApplication::activeWindow();
  auto* box = new QMessageBox(QMessageBox::Critical, applicationTitle(), shownText, QMessageBox::Ok, owner);
  box->setAttribute(Qt::WA_DeleteOnClose);
  // Closing a box is never closing the program.
  box->setAttribute(Qt::WA_QuitOnClose, false);
  makeModalToItsWindow(*box);
  box->show();
}

}  // namespace kestrova::ui
