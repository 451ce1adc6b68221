#include "ui/windowing/dialog_modality.h"

#include <QDialog>

namespace kestrova::ui {

void makeModalToItsWindow(QDialog& dialog) {
  // exec() keeps a modality set beforehand and makes an unset one
  // application-wide.
  dialog.setWindowModality(dialog.parentWidget() != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
}

}  // namespace kestrova::ui
