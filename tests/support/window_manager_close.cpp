/*
 * Builds an X11 client message by hand and sends it to the widget's own window over the connection
 * Qt already holds. Without such a connection, or in a build without xcb, nothing is sent and the
 * caller gets false. True says only that the message went out, so a caller still has to wait for
 * the window's reaction.
 */
#include "tests/support/window_manager_close.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <memory>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace kestrova::testing {

#if QT_CONFIG(xcb)

namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
  // The reply is malloc'ed memory that the caller owns, hence std::free as the deleter.
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(
          connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
          nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

bool requestCloseAsWindowManager(const QWidget& window) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  // The offscreen platform answers the X11 interface too, but without a connection.
  xcb_connection_t* const connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return false;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(window.winId());
  message.type = internAtom(connection, "WM_PROTOCOLS");
  message.data.data32[0] = internAtom(connection, "WM_DELETE_WINDOW");
  message.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&message));
  // xcb only queues the event; unflushed, it could sit in the buffer while a test waits.
  xcb_flush(connection);
  return true;
}

#else

bool requestCloseAsWindowManager(const QWidget&) { return false; }

#endif

}  // namespace kestrova::testing
