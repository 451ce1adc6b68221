// The frame as an X11 window manager tells it, over the X server connection.
#include "ui/windowing/x11_frame.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QHash>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include <xcb/xcb.h>

namespace kestrova::ui {
namespace {

// How long a window manager gets to answer; a conforming one answers at once.
constexpr auto kAnswerTime = std::chrono::milliseconds(200);

template <class Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
  ReplyPointer<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
                            nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The three atoms used here, looked up once per run.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
  static QHash<QByteArray, xcb_atom_t> known;
  auto found = known.find(name);
  if (found == known.end()) found = known.insert(name, internAtom(connection, name));
  return *found;
}

// Whether the running window manager lists `wanted` in _NET_SUPPORTED.
bool windowManagerSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t wanted) {
  ReplyPointer<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection,
                             xcb_get_property(connection, 0, root, atom(connection, "_NET_SUPPORTED"),
                                              XCB_ATOM_ATOM, 0, 4096),
                             nullptr),
      &std::free);
  if (!reply || reply->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  for (int i = 0; i < count; ++i) {
    if (atoms[i] == wanted) return true;
  }
  return false;
}

// _NET_FRAME_EXTENTS (left, right, top, bottom) as the window carries it.
bool readFrameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents,
                      QMargins& margins) {
  ReplyPointer<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection,
                             xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
                             nullptr),
      &std::free);
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) return false;
  const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  margins = QMargins(static_cast<int>(value[0]), static_cast<int>(value[2]), static_cast<int>(value[1]),
                     static_cast<int>(value[3]));
  return true;
}

// The X server connection, or null on any other platform. The offscreen
// platform answers the X11 interface too, but without a connection.
xcb_connection_t* x11Connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

// Until the window manager's answer arrives (a change of the window's
// frame property) or its time is up, whichever comes first; then runs `then`
// once, from the event loop. Goes with the window it waits for.
class FrameAnswerWait : public QObject, public QAbstractNativeEventFilter {
 public:
  FrameAnswerWait(QWidget& window, xcb_atom_t extents, std::function<void()> then)
      : QObject(&window),
        window_(static_cast<xcb_window_t>(window.winId())),
        extents_(extents),
        then_(std::move(then)) {
    qApp->installNativeEventFilter(this);
    QTimer::singleShot(kAnswerTime, this, [this] { finish(); });
  }
  ~FrameAnswerWait() override { qApp->removeNativeEventFilter(this); }
  FrameAnswerWait(const FrameAnswerWait&) = delete;
  FrameAnswerWait& operator=(const FrameAnswerWait&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
    const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (change->window == window_ && change->atom == extents_) {
      // After Qt has taken the event in as well.
      QMetaObject::invokeMethod(this, [this] { finish(); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  void finish() {
    if (!then_) return;
    qApp->removeNativeEventFilter(this);
    deleteLater();
    std::exchange(then_, nullptr)();
  }

  xcb_window_t window_;
  xcb_atom_t extents_;
  std::function<void()> then_;
};

}  // namespace

bool askX11WindowManager(QWidget& window, std::function<void()>& then) {
  xcb_connection_t* connection = x11Connection();
  if (connection == nullptr) return false;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
  QMargins known;
  if (readFrameExtents(connection, id, extents, known)) return false;

  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
  if (!windowManagerSupports(connection, root, request)) return false;
  new FrameAnswerWait(window, extents, std::move(then));  // before the answer can come
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = id;
  message.type = request;
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
  return true;
}

std::optional<QMargins> x11FrameMargins(QWidget& window) {
  xcb_connection_t* connection = x11Connection();
  if (connection == nullptr) return std::nullopt;
  QMargins margins;
  if (!readFrameExtents(connection, static_cast<xcb_window_t>(window.winId()), atom(connection, "_NET_FRAME_EXTENTS"),
                        margins)) {
    return std::nullopt;
  }
  return margins;
}

}  // namespace kestrova::ui
