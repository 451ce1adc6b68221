#include "app/termination_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace kestrova::app {
namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A signal handler may do next to nothing: it writes a byte into this pipe,
// and the event loop reads the other end (the self-pipe pattern).
int signalPipe[2] = {-1, -1};

extern "C" void noteTerminationSignal(int) {
  const int savedErrno = errno;
  const char byte = 1;
  // A full pipe already holds a request to close: the byte may go.
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
  errno = savedErrno;
}

}  // namespace

void catchTerminationSignals() {
  if (signalPipe[0] >= 0) return;
  // Where no pipe can be made, the signals keep ending the process at once.
  if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction catching = {};
  catching.sa_handler = noteTerminationSignal;
  sigemptyset(&catching.sa_mask);
  catching.sa_flags = SA_RESTART;
  for (const int number : kTerminationSignals) {
    struct sigaction previous = {};
    if (::sigaction(number, &catching, &previous) == 0 && previous.sa_handler == SIG_IGN) {
      ::sigaction(number, &previous, nullptr);
    }
  }
}

void closeOnTerminationSignal(QWidget& window) {
  if (signalPipe[0] < 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
    char bytes[16];
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    // Qt's quit closes the open dialogs, then every shown window, each as
    // the window manager's close does, and ends the event loop unless one
    // of them refuses. A window hidden in the tray gets its close first.
    if (!window.isVisible() && !window.close()) return;
    QCoreApplication::quit();
  });
}

}  // namespace kestrova::app
