// The application's default error display. A handler reports a failure by
// throwing; the handler guard (handler_guard.h) brings it here, and it is
// shown in a message box captioned with the application title, with a stop
// icon and an OK button. After the box is closed the program goes on
// normally. The sink is the one place where tests watch what is shown.
#pragma once

#include <QString>

#include <functional>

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

// The message box itself: the default sink.
void showErrorBox(const QString& shownText);

}  // namespace kestrova::ui
