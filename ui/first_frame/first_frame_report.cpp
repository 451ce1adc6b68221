#include "ui/first_frame/first_frame_report.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdlib>
#include <string>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace kestrova::ui {
namespace {

// Returns once the display server has handled every request sent so far,
// the drawing of the frame among them.
void waitForDisplayServer() {
#if QT_CONFIG(xcb)
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  // The offscreen platform answers the X11 interface too, but without a connection.
  if (xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr) {
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  }
#endif
}

long long nowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void writeTime(int fd, long long nanoseconds) {
  const std::string line = std::to_string(nanoseconds) + '\n';
#ifdef Q_OS_UNIX
  if (write(fd, line.data(), line.size()) < 0) return;  // the measurer is gone: nothing to tell
  close(fd);
#else
  Q_UNUSED(fd);
  Q_UNUSED(line);
#endif
}

// Qt paints and flushes a whole window while it handles the window's first
// expose: the frame is out once that event has been handled.
class FirstFrameWatch : public QObject {
 public:
  FirstFrameWatch(QWidget& window, int fd) : QObject(&window), window_(window), fd_(fd) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WinIdChange || (event->type() == QEvent::Show && !watchingWindow_)) {
      if (QWindow* handle = window_.windowHandle(); handle != nullptr && !watchingWindow_) {
        handle->installEventFilter(this);
        watchingWindow_ = true;
      }
    } else if (event->type() == QEvent::Expose && watched == window_.windowHandle() &&
               window_.windowHandle()->isExposed()) {
      window_.windowHandle()->removeEventFilter(this);
      window_.removeEventFilter(this);
      QTimer::singleShot(0, this, [this] { report(); });
    }
    return false;
  }

 private:
  void report() {
    waitForDisplayServer();
    const long long shown = nowNanoseconds();
    // What the server shows at that moment, to check the frame has its text;
    // before the report, since the measurer ends the program on it.
    if (const QByteArray grabPath = qgetenv("KESTROVA_FIRST_FRAME_GRAB"); !grabPath.isEmpty()) {
      window_.screen()->grabWindow(window_.winId()).save(QString::fromLocal8Bit(grabPath));
    }
    writeTime(fd_, shown);
    deleteLater();
  }

  QWidget& window_;
  int fd_;
  bool watchingWindow_ = false;
};

}  // namespace

void reportFirstFrame(QWidget& window) {
  bool ok = false;
  const int fd = qEnvironmentVariableIntValue("KESTROVA_FIRST_FRAME_FD", &ok);
  if (ok) new FirstFrameWatch(window, fd);
}

}  // namespace kestrova::ui
