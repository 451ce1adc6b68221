// A Qt plugin that a start-up measurement injects into a program that knows
// nothing of it (QT_QPA_GENERIC_PLUGINS=kestrova-first-frame, with its folder
// on QT_PLUGIN_PATH): it writes to the file descriptor named in
// KESTROVA_FIRST_FRAME_FD, once, the monotonic clock's time (nanoseconds) at
// which the program's first window has its first frame on the display
// server. KESTROVA_FIRST_FRAME_GRAB=FILE.png also keeps that frame as the
// server has it, to check that it already shows its text, and
// KESTROVA_FIRST_FRAME_EXIT=1 ends the program right after the report, so
// that a tool that counts instructions counts the start-up alone.
#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

// Returns once the display server has handled every request sent so far,
// the drawing of the frame among them.
void waitForDisplayServer() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  // The offscreen platform answers the X11 interface too, but without a connection.
  if (xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr) {
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  }
}

long long nowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A window of the program's own: not a tooltip, menu or the tray icon's
// window, which the window manager never frames.
bool isProgramWindow(const QWindow& window) {
  return window.type() == Qt::Window && !window.flags().testFlag(Qt::BypassWindowManagerHint);
}

// Qt paints and flushes a whole window while it handles the window's first
// expose: the frame is out once that event has been handled.
class FirstFrameWatch : public QObject {
 public:
  explicit FirstFrameWatch(int fd) : fd_(fd) { QCoreApplication::instance()->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Expose || !watched->isWindowType()) return false;
    auto* window = static_cast<QWindow*>(watched);
    if (!window->isExposed() || !isProgramWindow(*window)) return false;
    QCoreApplication::instance()->removeEventFilter(this);
    QTimer::singleShot(0, this, [this, window] { report(*window); });
    return false;
  }

 private:
  void report(QWindow& window) {
    waitForDisplayServer();
    const long long shown = nowNanoseconds();
    // What the server shows at that moment; before the report, since the
    // measurer ends the program on it.
    if (const QByteArray grabPath = qgetenv("KESTROVA_FIRST_FRAME_GRAB"); !grabPath.isEmpty()) {
      window.screen()->grabWindow(window.winId()).save(QString::fromLocal8Bit(grabPath));
    }
    const std::string line = std::to_string(shown) + '\n';
    if (write(fd_, line.data(), line.size()) >= 0) close(fd_);  // else the measurer is gone
    if (qEnvironmentVariableIntValue("KESTROVA_FIRST_FRAME_EXIT") == 1) _exit(0);
  }

  int fd_;
};

}  // namespace

class FirstFramePlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "first_frame.json")

 public:
  QObject* create(const QString& /*key*/, const QString& /*parameters*/) override {
    bool ok = false;
    const int fd = qEnvironmentVariableIntValue("KESTROVA_FIRST_FRAME_FD", &ok);
    return ok ? new FirstFrameWatch(fd) : nullptr;
  }
};

#include "first_frame_plugin.moc"
