// The signals that ask a program to end (SIGTERM from a logout, `kill` or
// systemd; SIGINT from Ctrl+C in the terminal; SIGHUP when the terminal
// goes) end it as closing its main window does: an export under way finishes
// or leaves the earlier file, the tray icon goes, and the run's own folders
// are removed, as they would not be if the signal killed the process.
// Windows sends a window program no such signal: there both calls do nothing.
#pragma once

class QWidget;

namespace kestrova::app {

// Catches the signals from now on and keeps them until the main window is
// there to close; a signal the process was started with ignored (nohup, a
// background job) stays ignored. Call it first in main(), before anything
// of the run is put on disk.
void catchTerminationSignals();

// From the event loop on, every caught signal (one caught before this call
// too) closes `window` as the window manager's close does, dialogs open on
// it or not.
void closeOnTerminationSignal(QWidget& window);

}  // namespace kestrova::app
