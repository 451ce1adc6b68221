// The fields of Qt's own file dialog that its user types into and chooses
// from, found as the user finds them: by the labels the dialog shows beside
// them (QFileDialog::labelText and QLabel::buddy), not by the object names
// Qt happens to give its own widgets.
#pragma once

class QComboBox;
class QFileDialog;
class QLineEdit;

namespace kestrova::testing {

// The "File name:" field. Fails the running test's assertion when the
// dialog has none (a platform's native dialog).
QLineEdit& fileNameField(QFileDialog& dialog);

// The "Files of type:" box.
QComboBox& fileTypeBox(QFileDialog& dialog);

}  // namespace kestrova::testing
