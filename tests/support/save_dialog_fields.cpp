#include "tests/support/save_dialog_fields.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace kestrova::testing {
namespace {

// The widget right of `label` in the dialog's grid, if any.
QWidget* besideInItsGrid(QLabel& label) {
  auto* grid = label.parentWidget() != nullptr ? qobject_cast<QGridLayout*>(label.parentWidget()->layout()) : nullptr;
  const int index = grid != nullptr ? grid->indexOf(&label) : -1;
  if (index < 0) return nullptr;
  int row = 0, column = 0, rows = 0, columns = 0;
  grid->getItemPosition(index, &row, &column, &rows, &columns);
  QLayoutItem* next = grid->itemAtPosition(row, column + columns);
  return next != nullptr ? next->widget() : nullptr;
}

// The field the label reading `text` stands for: its buddy (the "File
// name:" label's, which its shortcut key goes to) or the field beside it.
template <class Field>
Field& labelledField(QFileDialog& dialog, const QString& text) {
  for (QLabel* label : dialog.findChildren<QLabel*>()) {
    if (label->text() != text) continue;
    if (auto* field = qobject_cast<Field*>(label->buddy())) return *field;
    if (auto* field = qobject_cast<Field*>(besideInItsGrid(*label))) return *field;
  }
  qFatal("The save dialog shows no field labelled \"%s\"", qPrintable(text));
}

}  // namespace

QLineEdit& fileNameField(QFileDialog& dialog) {
  return labelledField<QLineEdit>(dialog, dialog.labelText(QFileDialog::FileName));
}

QComboBox& fileTypeBox(QFileDialog& dialog) {
  return labelledField<QComboBox>(dialog, dialog.labelText(QFileDialog::FileType));
}

}  // namespace kestrova::testing
