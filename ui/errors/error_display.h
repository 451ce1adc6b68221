// The application's default error display. A handler reports a failure by
// throwing; the handler guard (handler_guard.h) brings it here, and it is
// shown in a message box captioned with the application title, with a stop
// icon and an OK button. After the box is closed the program goes on
// normally. The sink is the one place where tests watch what is shown.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kestrova::ui {

// The message as the box shows it: a "." is added when the message is not
// empty and its last character sorts after "." (a letter, a digit, a Chinese
// character), so "Disk full" reads "Disk full." and "Failed!" stays as it is.
QString withFullStop(const QString& message);

// Shows an error message through the current sink (the message box unless
// replaced); never throws. Only the handler guard calls it.
void showError(const QString& message);

// Receives the text exactly as shown (full stop rule applied).
using ErrorSink = std::function<void(const QString& shownText)>;

// Replaces where showError sends its text and gives back the sink it
// replaced; an empty sink restores the message box. Tests record errors with
// this instead of answering modal boxes.
ErrorSink setErrorSink(ErrorSink sink);

// The window every error box belongs to (the main window): the box is
// modal to it alone, whatever has the focus and also while the window is
// hidden or minimised, so the tray icon still answers and closing the box
// never ends the program. Without one, a box belongs to the active window,
// or blocks the whole application when there is none.
void setErrorBoxOwner(QWidget* window);

// The message box itself: the default sink. It is shown and left open; this
// returns at once.
void showErrorBox(const QString& shownText);

}  // namespace kestrova::ui
