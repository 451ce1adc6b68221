// How the program's dialogs block input: a dialog that belongs to a window
// blocks that window alone (and the dialog's own owners), so that the
// program's other top-level windows go on taking input: above all the
// notification-area icon's own window, which must bring the program back
// and open its menu whatever dialog is open.
#pragma once

class QDialog;

namespace kestrova::ui {

// Makes `dialog` modal to the window it belongs to (its parent's window);
// a dialog without one blocks the whole application, as nothing else would
// keep the user from the windows it stands for. Call it before the dialog
// is shown.
void makeModalToItsWindow(QDialog& dialog);

}  // namespace kestrova::ui
